#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelCollider.h"

#include <memory>

namespace engine {
class Rigidbody;
}

namespace combat {

class Bulwark_GroundMaterials;
class Bulwark_TankController;

/// One road wheel of a tank: applies the drive's torques to the wheel collider on its object, measures the wheel's
/// speed, sets its grip from the ground and turns the visible wheel.
class Bulwark_WheelCollider final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(Bulwark_WheelCollider)

    void describe(engine::Fields& fields) override;

    /// No drive above the top speed, nor in the air.
    void ApplyMotorTorque(float torque);
    void ApplyBrakeTorque(float torque);
    bool IsGrounded() const { return wheelCollider && wheelCollider->isGrounded(); }
    float Rpm() const { return wheelCollider ? wheelCollider->rpm() : 0; }
    engine::WheelCollider* Collider() const { return wheelCollider; }

    float wheelRotation = 0;    ///< degrees, the model's spin
    float wheelRPMToSpeed = 0;  ///< the wheel's speed, km/h

protected:
    void awake() override;
    void fixedUpdate() override;
    void update() override;

private:
    void ApplyGroundFriction();

    engine::Rigidbody* rigid = nullptr;
    Bulwark_TankController* tankController = nullptr;
    engine::WheelCollider* wheelCollider = nullptr;
    engine::Ref<engine::GameObject> wheelModel;
    float orgForwardStiffness = 1;
    float orgSidewaysStiffness = 1;
    bool _isLeftWheel = false;
    bool _sideKnown = false;
    std::shared_ptr<Bulwark_GroundMaterials> _grounds;
};

}  // namespace combat
