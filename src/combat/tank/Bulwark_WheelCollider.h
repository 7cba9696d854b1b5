#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/WheelCollider.h"

#include <cstdint>
#include <memory>

namespace engine {
class Rigidbody;
}

namespace combat {

class Bulwark_GroundMaterials;
class Bulwark_TankController;

/// One road wheel of a tank: applies the drive's torques to the wheel collider on its object, measures the wheel's
/// speed, sets its grip from the ground and turns the visible wheel.
///
/// Laid out on whole cache lines: the component's own fields fill the first, the physics step's the second, and the
/// frame's update reads the third besides. Placed anywhere on the heap, the step's fields often straddled two lines
/// and the update's up to three, for every wheel of every tank.
class alignas(64) Bulwark_WheelCollider final : public engine::Component {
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
    static constexpr std::uint64_t kUnknownVersion = ~std::uint64_t{0};

    void ApplyGroundFriction();
    /// Whether the model hangs straight under the wheel's own object, as it did when this wheel last posed it.
    bool ModelHangsUnder(const engine::Transform& model, const engine::Transform& wheel) const;
    /// The height of the wheel's world scale from the local scales up the tree, multiplied as
    /// Transform::lossyScaleFromLocals does.
    float WheelScaleY(const engine::Transform& wheel);

    // Kept in the order the physics step and then the frame's update read them: the second line holds what the step
    // reads (with the two public figures above) and the track side, the third the rest of what the update reads.
    Bulwark_TankController* tankController = nullptr;
    engine::WheelCollider* wheelCollider = nullptr;
    float orgForwardStiffness = 1;
    float orgSidewaysStiffness = 1;
    std::shared_ptr<Bulwark_GroundMaterials> _grounds;
    bool _isLeftWheel = false;
    bool _sideKnown = false;
    /// The model's local version just after this wheel posed it under the wheel: while it stays so, the model has
    /// kept its parent. kUnknownVersion until then and whenever the model hangs elsewhere.
    std::uint64_t _posedModelVersion = kUnknownVersion;
    engine::Ref<engine::GameObject> wheelModel;
    /// The parent of the wheel's own transform, kept while that transform's local version stays `_wheelVersion`: a
    /// new parent moves the version too.
    const engine::Transform* _wheelParent = nullptr;
    std::uint64_t _wheelVersion = kUnknownVersion;
    engine::Rigidbody* rigid = nullptr;
};

}  // namespace combat
