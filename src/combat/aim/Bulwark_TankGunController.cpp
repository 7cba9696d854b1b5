#include "combat/aim/Bulwark_TankGunController.h"

#include "combat/aim/Bulwark_Ammunation.h"

#include "engine/core/TypeRegistry.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/aim/ITankWeapons.h"
#include "combat/tank/Bulwark_Settings.h"
#include "combat/tank/Bulwark_TankController.h"
#include "combat/tank/Bulwark_UIMobileButtons.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace combat {

void Bulwark_TankGunController::ChangeAmmunation() {
    const auto kinds = static_cast<int>(Bulwark_Ammunation::Instance()->ammunations.size());
    selectedAmmunation = selectedAmmunation + 1 < kinds ? selectedAmmunation + 1 : 0;
}

TL_COMPONENT(Bulwark_TankGunController);

namespace {
constexpr float kSteerGain = 80;           // input at which the turret turns at full speed
constexpr float kBarrelDegreesAStep = 12;  // at full elevator input
constexpr float kMobileSteerDamping = 3;
constexpr float kMinimumSteer = 0.01f;
constexpr float kBarrelCone = 0.35f;  // cos of about 69.5 degrees
constexpr float kUnbounded = std::numeric_limits<float>::infinity();

/// `step` cut short so that it goes no further than `left` and never the other way; `left` keeps what remains.
float StepToward(float step, float& left) {
    step = std::clamp(step, std::min(0.0f, left), std::max(0.0f, left));
    left -= step;
    return step;
}

engine::GameObject* FindDescendant(engine::GameObject& root, const std::string& name) {
    for (engine::GameObject* child : root.children()) {
        if (child->name() == name) return child;
        if (engine::GameObject* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}
}  // namespace

void Bulwark_TankGunController::describe(engine::Fields& fields) {
    fields.add("mainGun", mainGun);
    fields.add("mainGunName", mainGunName);
    fields.add("barrelName", barrelName);
    fields.add("barrelOutName", barrelOutName);
    fields.add("rotationTorque", rotationTorque);
    fields.add("minimumElevationLimit", minimumElevationLimit);
    fields.add("maximumElevationLimit", maximumElevationLimit);
    fields.add("horizontalSensitivity", horizontalSensitivity);
    fields.add("verticalSensitivity", verticalSensitivity);
    // A target placed on a range holds its fire.
    fields.add("canControl", canControl);
}

const Bulwark_Settings& Bulwark_TankGunController::BulwarkSettings() {
    if (!_settings) _settings = Bulwark_Settings::Instance();
    return *_settings;
}

void Bulwark_TankGunController::FindParts() {
    if (!mainGun) mainGun = FindDescendant(gameObject(), mainGunName);
    if (!barrel && mainGun) {
        engine::GameObject* gun = FindDescendant(*mainGun, barrelName);
        SetBarrel(gun, gun ? FindDescendant(*gun, barrelOutName) : nullptr);
    }
}

void Bulwark_TankGunController::SetBarrel(engine::GameObject* newBarrel, engine::GameObject* muzzle) {
    barrel = newBarrel;
    barrelOut = muzzle;
}

void Bulwark_TankGunController::Inputs() {
    if (!barrel || !locatedTarget) return;
    if (tankCamera) aimType = AimType::Orbit;  // the battle camera orbits in every match
    const engine::vec3 target = locatedTarget->transform().position();
    const engine::vec3 g = mainGun ? mainGun->transform().inverseTransformPoint(target) : engine::vec3(0);
    const engine::vec3 b = barrel->transform().inverseTransformPoint(target);
    const float gLength = glm::length(g);
    const float bLength = glm::length(b);
    const Bulwark_Settings& settings = BulwarkSettings();
    const float dt = world().time().deltaTime();
    // The inputs are read once a frame, but the barrel steps on every physics step and a slow frame holds many of
    // them: what each reading of the aim may still move the turret and barrel, so that they stop on it.
    _yawToAim = kUnbounded;
    _pitchToAim = kUnbounded;
    const float yawToAim = glm::degrees(std::atan2(g.x, g.z));
    const float pitchToAim = glm::degrees(std::atan2(-b.y, b.z));
    if (aimType == AimType::Orbit) {
        if (settings.controllerType == ControllerType::Mobile) {
            steerInput = gLength > 0 ? g.x / (kMobileSteerDamping * gLength) : 0;
            if (std::abs(steerInput * kSteerGain) < kMinimumSteer) steerInput = 0;
            if (gLength > 0) _yawToAim = yawToAim;
            const engine::vec3 toTarget = target - barrel->transform().position();
            const bool ahead =
                glm::length(toTarget) > 0 && glm::dot(glm::normalize(toTarget), barrel->transform().forward()) > kBarrelCone;
            if (ahead && bLength > 0) {
                elevatorInput = -b.y / bLength;
                _pitchToAim = pitchToAim;
            }
        } else if (settings.controllerType == ControllerType::Keyboard) {
            steerInput = gLength > 0 ? g.x / gLength : 0;
            elevatorInput = bLength > 0 ? -b.y / bLength : 0;
            if (gLength > 0) _yawToAim = yawToAim;
            if (bLength > 0) _pitchToAim = pitchToAim;
        }
    } else if (settings.controllerType != ControllerType::Custom) {
        Bulwark_UIMobileButtons* merger = Bulwark_UIMobileButtons::Instance();
        const auto values = merger ? merger->GetValues() : Bulwark_UIMobileButtons::MobileInput{};
        const float factor = std::clamp(dt * (settings.controllerType == ControllerType::Mobile ? 100 : 10), 0.0f, 1.0f);
        steerInput += (values.aimingHorizontal * horizontalSensitivity - steerInput) * factor;
        elevatorInput += (-values.aimingVertical * verticalSensitivity - elevatorInput) * factor;
    }
}

void Bulwark_TankGunController::UpdateTowerRotation(float dt) {
    if (!mainGun) return;
    const float s = std::clamp(steerInput * kSteerGain, -1.0f, 1.0f);
    engine::Transform& turret = mainGun->transform();
    turret.setLocalRotation(turret.localRotation() * engine::HeadingRotation(StepToward(s * rotationTorque * dt, _yawToAim)));
}

void Bulwark_TankGunController::fixedUpdate() {
    if (!tank || !tank->canControl || !canControl || !barrel) return;
    engine::Transform& t = barrel->transform();
    const engine::quat stepped =
        t.localRotation() *
        glm::angleAxis(glm::radians(StepToward(elevatorInput * kBarrelDegreesAStep, _pitchToAim)), engine::kRight);
    // The pitch of the stepped rotation as the transform would keep it, normalised; the barrel is written once, with
    // the stepped rotation or with the limited pitch alone, which nearly every step comes to.
    const float x = engine::EulerPitch(glm::normalize(stepped));
    if (x > 0 && x < 180)
        t.setLocalRotation(engine::PitchRotation(std::min(x, minimumElevationLimit)));
    else if (x > 180 && x < 360)
        t.setLocalRotation(engine::PitchRotation(std::max(x - 360, -maximumElevationLimit)));
    else
        t.setLocalRotation(stepped);
}

}  // namespace combat
