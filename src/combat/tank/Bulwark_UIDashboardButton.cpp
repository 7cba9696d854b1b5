/*
 * Turns clicks and holds on a battle screen button into calls on the tank the camera follows or on
 * a listed set of drives. A click runs OnClicked, which picks the action from _buttonType; a hold
 * sets _pointerDown, and update then fires on each frame until release. IsContinuousFire decides
 * which path a press takes. A missing camera, tank or component makes the action do nothing.
 */
#include "combat/tank/Bulwark_UIDashboardButton.h"

#include "engine/core/TypeRegistry.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/aim/Bulwark_TankGunController.h"
#include "combat/tank/PathTankController.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace combat {

TL_COMPONENT(Bulwark_UIDashboardButton);

void Bulwark_UIDashboardButton::describe(engine::Fields& fields) {
    fields.add("_buttonType", _buttonType);
    fields.add("IsContinuousFire", IsContinuousFire);
    fields.add("tankControllers", tankControllers);
}

void Bulwark_UIDashboardButton::start() {
    if (auto* button = gameObject().getComponent<engine::Button>()) button->onClick.add(*this, [this] { OnClicked(); });
}

void Bulwark_UIDashboardButton::onDestroy() {
    mainCamera = nullptr;
    framework::DIBehaviour::onDestroy();
}

Bulwark_MainCamera* Bulwark_UIDashboardButton::MainCamera() {
    // Looked up while the Ref is empty, so a camera that appears after this button is still found.
    if (!mainCamera) mainCamera = Bulwark_MainCamera::Of(world());
    return mainCamera.getOrNull();
}

PathTankController* Bulwark_UIDashboardButton::CurrenTankController() {
    Bulwark_MainCamera* camera = MainCamera();
    engine::GameObject* tank = camera ? camera->CurrentTank() : nullptr;
    return tank ? tank->getComponent<PathTankController>() : nullptr;
}

void Bulwark_UIDashboardButton::FireOnce() {
    Bulwark_MainCamera* camera = MainCamera();
    engine::GameObject* tank = camera ? camera->CurrentTank() : nullptr;
    if (auto* gun = tank ? tank->getComponent<Bulwark_TankGunController>() : nullptr) gun->Fire();
}

void Bulwark_UIDashboardButton::OnClicked() {
    // The hold has already fired through update, so the click that ends it must not act again.
    if (IsContinuousFire) return;
    std::vector<PathTankController*> drives;
    // Empty Refs are skipped, and the followed tank's drive steps in only when none is left: two
    // live entries out of three give two drives, without the player's own.
    for (const auto& drive : tankControllers)
        if (drive) drives.push_back(drive.getOrNull());
    if (drives.empty())
        if (PathTankController* own = CurrenTankController()) drives.push_back(own);
    switch (_buttonType) {
        case ButtonType::Fire: FireOnce(); break;
        case ButtonType::Start:
            // Each drive is asked for the opposite of its own engine state, so with one running
            // and one stopped the two swap over.
            for (PathTankController* drive : drives)
                if (drive->canControl && !drive->externalController) drive->SetEngine(!drive->engineRunning);
            break;
        case ButtonType::Headlights:
            for (PathTankController* drive : drives) drive->headLightsOn = !drive->headLightsOn;
            break;
        case ButtonType::ChangeCamera:
            if (Bulwark_MainCamera* camera = MainCamera()) camera->ChangeCamera();
            break;
        case ButtonType::ChangeAmmunation:
            for (PathTankController* drive : drives)
                if (drive->canControl && !drive->externalController)
                    if (auto* gun = drive->gameObject().getComponent<Bulwark_TankGunController>()) gun->ChangeAmmunation();
            break;
        case ButtonType::ChangeDirection:
            // Works on the followed tank alone, whatever tankControllers holds.
            if (PathTankController* own = CurrenTankController()) own->ChangeDirection();
            break;
    }
}

void Bulwark_UIDashboardButton::onPointerDown(const engine::PointerEvent&) {
    if (IsContinuousFire) _pointerDown = true;
}

void Bulwark_UIDashboardButton::onPointerUp(const engine::PointerEvent&) { _pointerDown = false; }

void Bulwark_UIDashboardButton::update() {
    // The gun keeps its own reload: holding the button fires each time it is ready.
    if (_pointerDown) FireOnce();
}

}  // namespace combat
