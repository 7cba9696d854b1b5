#include "combat/tank/Bulwark_WheelCollider.h"

#include "engine/core/TypeRegistry.h"

#include "combat/tank/Bulwark_GroundMaterials.h"
#include "combat/tank/Bulwark_TankController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>

namespace combat {

TL_COMPONENT(Bulwark_WheelCollider);

namespace {
// Turns a minute times the radius, over this, gives km/h closely enough (2.65 would be exact); the track and
// wheel animation use the same figure both ways, so the wheels still turn at the track's speed.
constexpr float kRpmRadiusToKmh = 2.9f;
}  // namespace

void Bulwark_WheelCollider::describe(engine::Fields& fields) { fields.add("wheelModel", wheelModel); }

void Bulwark_WheelCollider::awake() {
    wheelCollider = gameObject().getComponent<engine::WheelCollider>();
    rigid = gameObject().getComponentInParent<engine::Rigidbody>();
    tankController = gameObject().getComponentInParent<Bulwark_TankController>();
    if (!wheelCollider) return;
    if (rigid && tankController) {
        const auto wheels = tankController->gameObject().getComponentsInChildren<Bulwark_WheelCollider>(true);
        wheelCollider->setMass(rigid->mass() / 10 / static_cast<float>(std::max<std::size_t>(wheels.size(), 1)));
    }
    orgForwardStiffness = wheelCollider->forwardFriction().stiffness;
    orgSidewaysStiffness = wheelCollider->sidewaysFriction().stiffness;
}

void Bulwark_WheelCollider::ApplyMotorTorque(float torque) {
    if (!wheelCollider) return;
    const bool tooFast = tankController && tankController->Speed() > tankController->MaxSpeed();
    wheelCollider->setMotorTorque(tooFast || !wheelCollider->isGrounded() ? 0 : torque);
}

void Bulwark_WheelCollider::ApplyBrakeTorque(float torque) {
    if (wheelCollider) wheelCollider->setBrakeTorque(torque);
}

void Bulwark_WheelCollider::fixedUpdate() {
    if (!wheelCollider) return;
    const float verticalScale = tankController ? tankController->transform().localScale().y : 1;
    wheelRPMToSpeed = wheelCollider->rpm() * wheelCollider->radius() / kRpmRadiusToKmh * verticalScale;
    ApplyGroundFriction();
}

// The ground under the wheel sets its grip, and the gas its rolling drag; ground that no entry names gives the
// wheel the grip it was authored with and the drag of entry 0.
void Bulwark_WheelCollider::ApplyGroundFriction() {
    if (!_grounds) _grounds = Bulwark_GroundMaterials::Instance();
    const engine::WheelHit& hit = wheelCollider->groundHit();
    const bool touching = wheelCollider->isGrounded() && hit.point != engine::vec3(0);
    const GroundMaterialFrictions* entry = touching && hit.material ? _grounds->For(hit.material->name) : nullptr;
    engine::WheelFrictionCurve forward = wheelCollider->forwardFriction();
    engine::WheelFrictionCurve sideways = wheelCollider->sidewaysFriction();
    forward.stiffness = entry ? entry->forwardStiffness : orgForwardStiffness;
    sideways.stiffness = entry ? entry->sidewaysStiffness : orgSidewaysStiffness;
    wheelCollider->setForwardFriction(forward);
    wheelCollider->setSidewaysFriction(sideways);
    if (!entry && !_grounds->frictions.empty()) entry = &_grounds->frictions.front();
    if (!entry) return;
    const float gas = tankController ? std::clamp(tankController->gasInput, 0.0f, 1.0f) : 0;
    wheelCollider->setWheelDampingRate(entry->maximumDamp + (entry->minimumDamp - entry->maximumDamp) * gas);
}

// The wheel's parent sits on the one cache line of its transform that nothing else here reads, while its local
// version and scale share another: the parent is read again only when the version says it may have changed.
inline float Bulwark_WheelCollider::WheelScaleY(const engine::Transform& wheel) {
    if (wheel.localVersion() != _wheelVersion) {
        _wheelParent = wheel.parent();
        _wheelVersion = wheel.localVersion();
    }
    const float local = wheel.localScale().y;
    return _wheelParent ? _wheelParent->lossyScaleFromLocals().y * local : local;
}

void Bulwark_WheelCollider::update() {
    if (!tankController || !wheelCollider) return;
    engine::GameObject* modelObject = wheelModel.getOrNull();
    if (!modelObject) {
        engine::Log::error("{} wheel of the {} is missing wheel model. This wheel is disabled", gameObject().name(),
                           tankController->gameObject().name());
        setEnabled(false);
        return;
    }
    const float verticalScale = tankController->transform().localScale().y;
    // The drive sorts its wheels into tracks once, when it wakes; a wheel looks its own up on its first frame.
    if (!_sideKnown) {
        const auto& lefts = tankController->LeftWheels();
        _isLeftWheel = std::find(lefts.begin(), lefts.end(), this) != lefts.end();
        _sideKnown = true;
    }
    const float trackSpeed =
        _isLeftWheel ? tankController->averageWheelColliderRPM_L() : tankController->averageWheelColliderRPM_R();
    // The frame time asked of the drive's world, which is this wheel's: every wheel of the tank reads the drive's
    // object in turn, where the wheel's own would be one more cache miss a wheel.
    const float dt = tankController->world().time().deltaTime();
    wheelRotation += trackSpeed * 6 * kRpmRadiusToKmh * dt / (wheelCollider->radius() * verticalScale);
    const engine::quat spin = glm::angleAxis(glm::radians(wheelRotation), engine::kRight);
    engine::Transform& model = modelObject->transform();
    // The collider sits on this wheel's own object: read through the collider, the transform often cost one more
    // cache miss a wheel.
    const engine::Transform& wheel = transform();
    const float wheelScale = WheelScaleY(wheel);
    if (!ModelHangsUnder(model, wheel) || wheelScale == 0) {
        engine::vec3 position;
        engine::quat rotation;
        wheelCollider->getWorldPose(position, rotation);
        model.setPositionAndRotation(position, rotation * spin);
        _posedModelVersion = kUnknownVersion;
        return;
    }
    // The model hangs under the wheel's own object: in the wheel's frame it sits straight below the collider's
    // centre by the suspension's drop, and turns only by its spin. So it is posed from its local pose alone, and the
    // wheel's world matrix, stale after every physics step, is left for the next step's ground cast to bring up to
    // date. A pose that has not changed is left alone.
    const engine::vec3 local = wheelCollider->center() - engine::kUp * (wheelCollider->suspensionDrop() / wheelScale);
    if (model.localPosition() != local) model.setLocalPosition(local);
    const engine::quat turned = glm::normalize(spin);  // as the transform keeps it
    if (model.localRotation() != turned) model.setLocalRotation(turned);
    _posedModelVersion = model.localVersion();
}

// Asking the model for its parent every frame costs two cache misses a wheel; a model whose local pose nobody has
// written since this wheel posed it under the wheel has not changed its parent either, as that also moves the version.
bool Bulwark_WheelCollider::ModelHangsUnder(const engine::Transform& model, const engine::Transform& wheel) const {
    return model.localVersion() == _posedModelVersion || model.parent() == &wheel;
}

}  // namespace combat
