/*
 * Keeps a tank's turret on its heading and runs the gun's frame. Each frame first takes the hull's
 * turn back out of the turret. A gun that may be controlled then places its targets, reports its
 * turning and, while the match is being played, rotates the tower. Derived classes supply the
 * targets and the scatter of a shot, which Fire settles before it calls on the weapons.
 */
#include "combat/aim/PathTankGunController.h"

#include "combat/aim/ITankWeapons.h"
#include "combat/tank/IBattlePhase.h"
#include "combat/tank/PathTankController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"

#include <cmath>

namespace combat {

void PathTankGunController::onAppInitialized() {
    tankRigid = gameObject().getComponent<engine::Rigidbody>();
    tank = gameObject().getComponent<Bulwark_TankController>();
    weaponController = gameObject().getComponent<ITankWeapons>();
    if (auto* drive = gameObject().getComponent<PathTankController>()) rotationTorque = drive->Stats().towerRotationSpeed;
    FindParts();
}

void PathTankGunController::UpdateTowerAfterTankRotation() {
    if (!mainGun) return;
    const float yaw = engine::EulerYaw(transform().localRotation());
    // An all-zero record stands for no earlier heading, so the first pass only stores one.
    if (_lastBodyRotation != engine::vec3(0)) {
        // The difference is wrapped to the short way round. A hull that turns from 350 to 10 gives
        // 340, which becomes -20, and the turret turns back by 20.
        float d = _lastBodyRotation.y - yaw;
        if (d > 180)
            d -= 360;
        else if (d < -180)
            d += 360;
        if (d != 0) {
            engine::Transform& turret = mainGun->transform();
            turret.setLocalRotation(turret.localRotation() * engine::HeadingRotation(d));
        }
    }
    // Only the heading is read back. The other two angles decide only whether the hull's angles were all zero, which
    // a heading other than zero already denies: they are worked out for a hull that faces straight ahead alone.
    _lastBodyRotation = yaw != 0 ? engine::vec3(0, yaw, 0) : transform().localEulerAngles();
}

void PathTankGunController::lateUpdate() {
    // This comes before the guard so that guns nobody controls here hold their heading too.
    UpdateTowerAfterTankRotation();
    if (!tank || !tank->canControl || !canControl || !barrel || !tankCamera) return;
    UpdateTargets();
    Inputs();
    if (IBattlePhase::Playing(_gameService.getOrNull(), false)) UpdateTowerRotation(world().time().deltaTime());
}

void PathTankGunController::Inputs() {
    if (!barrel || (tank && !tank->IsMine())) return;
    Bulwark_TankGunController::Inputs();
    const float steerAngle = mainGun ? engine::EulerYaw(mainGun->transform().localRotation()) : 0;
    const float elevatorAngle = engine::EulerPitch(barrel->transform().localRotation());
    // Both notices carry the size of the change since the last frame, so the stored angles may be
    // replaced only after the two calls.
    dispatchKept(framework::NotificationType::UpdateSteerInput, _steerParams, std::abs(steerAngle - _steerAngle));
    dispatchKept(framework::NotificationType::UpdateElevatorInput, _elevatorParams, std::abs(elevatorAngle - _elevatorAngle));
    _steerAngle = steerAngle;
    _elevatorAngle = elevatorAngle;
}

bool PathTankGunController::Fire() {
    // The weapons may have been absent at set-up, so they are looked up again when a shot is asked
    // for.
    if (!weaponController) weaponController = gameObject().getComponent<ITankWeapons>();
    if ((tank && !tank->IsMine()) || !weaponController || weaponController->IsPrimaryReloading()) return false;
    GetRandomTargetPoint();
    weaponController->FirePrimary();
    return true;
}

}  // namespace combat
