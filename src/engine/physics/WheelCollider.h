#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <memory>

namespace engine {

class PhysicsWorld;

/// Grip of a tyre in one direction: the most force it passes is the wheel's load times `grip` times `stiffness`.
/// Ground materials rewrite the stiffness as the wheel rolls from one to the next.
struct WheelFrictionCurve {
    float grip = 1;
    float stiffness = 1;
};

/// Where a wheel touches the ground. `point` is (0, 0, 0) while the wheel is in the air.
struct WheelHit {
    Ref<Collider> collider;
    std::shared_ptr<PhysicMaterial> material;
    vec3 point{0};
    vec3 normal{0};
    float force = 0;  ///< Suspension load, newtons.
};

/// A wheel as a suspension ray under the nearest rigid body above it. It pushes the body up with spring and damper,
/// drives with motor torque, holds with brake torque and grips sideways; it ignores its own body and triggers,
/// and no cast ever hits it. Torques are newton metres per wheel and stay until set again.
class WheelCollider final : public Component {
public:
    TL_OWN_FRAME_STEPS(WheelCollider)

    ~WheelCollider() override;

    vec3 center() const { return _center; }
    void setCenter(vec3 local) { _center = local; }
    float radius() const { return _radius; }
    void setRadius(float metres) { _radius = metres; }
    float mass() const { return _mass; }
    void setMass(float kilograms) { _mass = kilograms; }
    /// Travel of the suspension below the centre, metres.
    float suspensionDistance() const { return _suspensionDistance; }
    void setSuspensionDistance(float metres) { _suspensionDistance = metres; }
    float spring() const { return _spring; }
    void setSpring(float newtonsPerMetre) { _spring = newtonsPerMetre; }
    float damper() const { return _damper; }
    void setDamper(float newtonSecondsPerMetre) { _damper = newtonSecondsPerMetre; }
    /// Rolling drag.
    float wheelDampingRate() const { return _wheelDampingRate; }
    void setWheelDampingRate(float rate) { _wheelDampingRate = rate; }

    WheelFrictionCurve forwardFriction() const { return _forwardFriction; }
    void setForwardFriction(const WheelFrictionCurve& curve) { _forwardFriction = curve; }
    WheelFrictionCurve sidewaysFriction() const { return _sidewaysFriction; }
    void setSidewaysFriction(const WheelFrictionCurve& curve) { _sidewaysFriction = curve; }

    float motorTorque() const { return _motorTorque; }
    void setMotorTorque(float newtonMetres) { _motorTorque = newtonMetres; }
    float brakeTorque() const { return _brakeTorque; }
    void setBrakeTorque(float newtonMetres) { _brakeTorque = newtonMetres < 0 ? 0 : newtonMetres; }
    /// Tracked vehicles steer by their tracks: this stays 0.
    float steerAngle() const { return 0; }

    bool isGrounded() const { return _grounded; }
    /// Turns a minute, positive when rolling forward.
    float rpm() const { return _rpm; }
    /// The ground under the wheel after the last step; false in the air.
    bool getGroundHit(WheelHit& hit) const;
    /// The ground under the wheel after the last step, without copying it; all zero in the air.
    const WheelHit& groundHit() const { return _hit; }
    /// The wheel's centre and rotation in the world, for placing its model.
    void getWorldPose(vec3& position, quat& rotation) const;
    /// How far the wheel's centre hangs below `center` along the wheel's up, in world metres: the suspension's
    /// travel where the ground holds it, all of it in the air.
    float suspensionDrop() const { return _grounded ? std::max(0.0f, _hitDistance - _radius) : _suspensionDistance; }

    Rigidbody* attachedRigidbody() const;

    void describe(Fields& fields) override;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;

    /// Pushes `body`, this wheel's (attachedRigidbody), after the suspension ray was cast; called by the physics
    /// world before each step.
    void step(PhysicsWorld& physics, float deltaTime, int groundedWheels, Rigidbody& body);
    void spinInTheAir(float deltaTime);
    /// Casts the suspension ray aimed in this step for `body`, this wheel's, or leaves the wheel in the air when
    /// there is none.
    bool castGround(PhysicsWorld& physics, const Rigidbody* body);
    /// Where the suspension ray starts and ends in the world. The start and the wheel's up are kept for the cast and
    /// the push of the same step: nothing moves the wheel's transform in between.
    void aimGroundRay(vec3& from, vec3& to);

    vec3 _center{0};
    float _radius = 0.5f;
    float _mass = 20;
    float _suspensionDistance = 0.3f;
    float _spring = 35000;
    float _damper = 4500;
    float _wheelDampingRate = 0.25f;
    WheelFrictionCurve _forwardFriction;
    WheelFrictionCurve _sidewaysFriction;
    float _motorTorque = 0;
    float _brakeTorque = 0;

    PhysicsWorld* _physics = nullptr;
    mutable Ref<Rigidbody> _body;  ///< Found on first use and kept.
    bool _grounded = false;
    float _rpm = 0;
    float _hitDistance = 0;
    vec3 _rayFrom{0};   ///< The suspension ray's start in the world, from aimGroundRay.
    vec3 _up{0, 1, 0};  ///< The wheel's up in the world, from aimGroundRay.
    WheelHit _hit;
};

}  // namespace engine
