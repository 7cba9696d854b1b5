/*
 * Places, scales and fills the crosshair in lateUpdate() from the state of the local player's gun.
 * MainCamera() and FindPlayerTank() first refresh the references it works with, so a respawned
 * tank is picked up without any event. The ring's position comes from the gun's directed target,
 * its visibility from the angle between barrel and located target, and its size from the spread
 * edge measured on the canvas. Spectator mode hides the crosshair and skips the rest.
 */
#include "ui/battle/hud/Bulwark_UIDashboard.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/aim/Bulwark_TankGunController.h"
#include "combat/damage/BaseDamageHandler.h"
#include "combat/tank/Bulwark_Settings.h"
#include "combat/weapons/BaseWeaponController.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/RememberedCast.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "match/BaseGameMode.h"
#include "ui/battle/hud/SpreadCrosshair.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace ui {

TL_COMPONENT(Bulwark_UIDashboard);

namespace {
/// Below this cosine between the barrel and the way to the view's target the ring is hidden: the barrel still
/// turns towards it.
constexpr float kRingShownCosine = 0.35f;
// Share of the remaining gap closed at each measurement: from scale 1 towards 2 the steps are
// 1.07, then 1.1351.
constexpr float kScaleSmoothing = 0.07f;
constexpr float kSmallestScale = 0.5f;
}  // namespace

void Bulwark_UIDashboard::describe(engine::Fields& fields) {
    fields.add("_spreadCrosshair", _spreadCrosshair);
    fields.add("crosshair", crosshair);
    fields.add("crosshairRadius", crosshairRadius);
    fields.add("crosshairReloading", crosshairReloading);
    fields.add("spreadPoint", spreadPoint);
    fields.add("mobileControllers", mobileControllers);
}

void Bulwark_UIDashboard::awake() {
    DIBehaviour::awake();
    // The latest dashboard to awake becomes the shared instance.
    _instance = this;
    if (mobileControllers)
        mobileControllers->setActive(combat::Bulwark_Settings::Instance()->controllerType == combat::ControllerType::Mobile);
}

void Bulwark_UIDashboard::onDestroy() {
    // Clears the pointer only if it is this object's own, so a dashboard destroyed late does not
    // wipe out its successor.
    if (_instance == this) _instance = nullptr;
    DIBehaviour::onDestroy();
}

combat::Bulwark_MainCamera* Bulwark_UIDashboard::MainCamera() {
    if (!mainCamera) mainCamera = combat::Bulwark_MainCamera::Of(world());
    return mainCamera.getOrNull();
}

void Bulwark_UIDashboard::FindPlayerTank() {
    match::BaseGameMode* mode = _gameService ? _gameService->gameMode() : nullptr;
    // Asked every frame: the cast is remembered for the handler's type, where a plain one compared type names.
    auto* handler = mode ? engine::RememberedCast<combat::BaseDamageHandler>(mode->OurPlayerDamageHandler()) : nullptr;
    engine::GameObject* tank = handler ? &handler->gameObject() : nullptr;
    // The early exit also needs a live gun: a tank found before its gun exists is searched again
    // on the next frame. Without a player tank the code goes on and clears all three references.
    if (tank == _playerTank.getOrNull() && currentGunController) return;
    _playerTank = tank;
    currentGunController = tank ? tank->getComponentInChildren<combat::Bulwark_TankGunController>() : nullptr;
    baseWeaponController = tank ? tank->getComponentInChildren<combat::BaseWeaponController>() : nullptr;
}

void Bulwark_UIDashboard::ShowRing(bool shown) {
    // Compares first, so the active state is touched only when it really changes.
    if (_spreadCrosshair && _spreadCrosshair->gameObject().activeSelf() != shown) _spreadCrosshair->gameObject().setActive(shown);
}

void Bulwark_UIDashboard::lateUpdate() {
    combat::Bulwark_MainCamera* camera = MainCamera();
    if (camera && camera->TrackerMode() == combat::TrackerModes::Spectator) {
        ShowRing(false);
        if (crosshair) crosshair->gameObject().setActive(false);
        return;
    }
    FindPlayerTank();
    combat::Bulwark_TankGunController* gun = currentGunController.getOrNull();
    engine::GameObject* located = gun ? gun->LocatedTarget() : nullptr;
    engine::GameObject* directed = gun ? gun->DirectedTarget() : nullptr;
    engine::GameObject* muzzle = gun ? gun->BarrelOut() : nullptr;
    // Without a complete gun or a crosshair nothing is updated in this frame, and the ring keeps
    // its last state.
    if (!located || !directed || !muzzle || !crosshair) return;
    engine::Camera* cam = camera ? camera->Cam() : nullptr;
    if (!cam) return;

    const engine::vec3 toTarget = located->transform().position() - muzzle->transform().position();
    const engine::vec3 barrel = muzzle->transform().forward();
    // The length tests come first because a zero vector cannot be normalised. The limit of 0.35
    // corresponds to an angle of about 69.5 degrees.
    const bool aligned = glm::length(toTarget) > 0 && glm::length(barrel) > 0 &&
                         glm::dot(glm::normalize(toTarget), glm::normalize(barrel)) >= kRingShownCosine;
    ShowRing(aligned);
    if (aligned && _spreadCrosshair) {
        engine::Transform& ring = _spreadCrosshair->transform();
        ring.setPosition(cam->worldToScreenPoint(directed->transform().position()));
        // A radius of 0 or less would spoil the division below; the last scale is then kept.
        if (spreadPoint && crosshairRadius > 0) {
            engine::Transform& edge = spreadPoint->transform();
            // The gun gives the edge of its spread circle already on the screen.
            edge.setPosition(gun->spreadRadiusPoint);
            // Both points have been placed in screen coordinates, and the difference of their
            // local positions turns the distance into canvas units. This relies on both having the
            // same parent space.
            const engine::vec3 apart = edge.localPosition() - ring.localPosition();
            // With a radius of 50, a distance of 75 gives 1.5, while 10 gives 0.2 and is raised to
            // 0.5. Depth is dropped by the cast to two components.
            const float target = std::max(glm::length(engine::vec2(apart)) / crosshairRadius, kSmallestScale);
            _crosshairScale += (target - _crosshairScale) * kScaleSmoothing;
        }
        _spreadCrosshair->SetScale(_crosshairScale);
    }
    // Without a weapon the progress counts as 0, which empties the reload images and fills the
    // ring.
    const float reloading =
        baseWeaponController ? baseWeaponController->GetReloadingProgress(combat::WeaponActivationTypes::Primary) : 0;
    for (const auto& image : crosshairReloading)
        if (image) image->setFillAmount(reloading);
    // The ring runs opposite to the reload images: at a progress of 0.25 they are filled to 0.25
    // and the ring to 0.75.
    if (_spreadCrosshair) _spreadCrosshair->SetFillAmount(1 - reloading);
}

}  // namespace ui
