#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

class btRigidBody;
class btCompoundShape;
class btCollisionObject;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Makes its object move under forces. The colliders on the object and below it (down to another body) form one
/// compound. A body never sleeps; writing its object's transform moves it at once.
class Rigidbody final : public Component {
public:
    TL_OWN_FRAME_STEPS(Rigidbody)

    Rigidbody();
    ~Rigidbody() override;

    float mass() const { return _mass; }
    void setMass(float kilograms);
    /// In the object's space.
    vec3 centerOfMass() const { return _centerOfMass; }
    void setCenterOfMass(vec3 local);

    bool isKinematic() const { return _isKinematic; }
    /// A kinematic body follows its transform, still blocks others and is still hit by casts.
    void setKinematic(bool kinematic);
    bool useGravity() const { return _useGravity; }
    void setUseGravity(bool use);
    /// Whether the drawn pose is interpolated between physics steps.
    bool interpolate() const { return _interpolate; }
    void setInterpolate(bool on) { _interpolate = on; }

    float drag() const { return _drag; }
    void setDrag(float drag);
    float angularDrag() const { return _angularDrag; }
    void setAngularDrag(float drag);
    /// Radians per second.
    float maxAngularVelocity() const { return _maxAngularVelocity; }
    void setMaxAngularVelocity(float radiansPerSecond);

    /// The body's own pose, which the drawn transform may trail by a fraction of a step.
    vec3 position() const;
    quat rotation() const;
    vec3 worldCenterOfMass() const;

    vec3 velocity() const;
    void setVelocity(vec3 metresPerSecond);
    /// Radians per second about the world's axes; positive y turns right.
    vec3 angularVelocity() const;
    void setAngularVelocity(vec3 radiansPerSecond);
    vec3 pointVelocity(vec3 worldPoint) const;

    void addForce(vec3 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(vec3 force, vec3 worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(vec3 torque, ForceMode mode = ForceMode::Force);

    void describe(Fields& fields) override;

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    friend class PhysicsWorld;
    friend struct PhysicsBinder;
    friend struct PhysicsInternals;

    void applyMassProperties();
    bool poseWritten() const;
    void ensureBody();
    btRigidBody* bodyOrNull() const { return _body.get(); }

    float _mass = 1;
    vec3 _centerOfMass{0};
    bool _isKinematic = false;
    bool _useGravity = true;
    bool _interpolate = true;
    float _drag = 0;
    float _angularDrag = 0.05f;
    float _maxAngularVelocity = 7;

    // Kept by the physics world.
    PhysicsWorld* _physics = nullptr;
    std::unique_ptr<btRigidBody> _body;
    std::unique_ptr<btCompoundShape> _compound;
    std::vector<Collider*> _children;  ///< By child index of the compound.
    vec3 _childrenScale{0};            ///< The body's scale when its children were last placed on it.
    /// The newest local version below the body's transform when its children were last placed on it: none of them
    /// moved on it while that stays.
    std::uint64_t _childrenPlacedBelow = ~std::uint64_t{0};
    /// The parts on a layer that touches nothing, which only casts meet: a compound of their own, laid out about the
    /// centre of mass as `_compound` is, in the world that only casts see.
    std::unique_ptr<btCompoundShape> _castCompound;
    std::unique_ptr<btCollisionObject> _castObject;
    std::vector<Collider*> _castChildren;  ///< By child index of the cast compound; the compound goes when it is cleared.
    std::uint64_t _castPlacedVersion = ~std::uint64_t{0};
    std::uint64_t _syncedVersion = ~std::uint64_t{0};
    bool _inWorld = false;
    bool _layoutDirty = false;
    vec3 _previousPosition{0};
    quat _previousRotation{1, 0, 0, 0};
};

}  // namespace engine
