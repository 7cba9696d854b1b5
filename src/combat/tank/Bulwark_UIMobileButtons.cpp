/*
 * Merges stick, keyboard and finger drag into one MobileInput record, and runs the fire, ability
 * and zoom keys on the way. GetValues does this on request: stick first, keys over it, then a step
 * of the drag, the actions and finally the aiming values. The followed tank is reached through the
 * camera at each request rather than stored, so a switch of tank takes effect at the next call. A
 * listener also gathers player tanks as they spawn.
 */
#include "combat/tank/Bulwark_UIMobileButtons.h"

#include "engine/core/TypeRegistry.h"

#include "combat/abilities/AbilityController.h"
#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/aim/Bulwark_TankGunController.h"
#include "combat/tank/Bulwark_Settings.h"
#include "combat/tank/Bulwark_UIDragController.h"
#include "combat/tank/PathTankController.h"
#include "combat/tank/PlayerPathTankController.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <algorithm>

namespace combat {

TL_COMPONENT(Bulwark_UIMobileButtons);

Bulwark_UIMobileButtons* Bulwark_UIMobileButtons::instance = nullptr;

Bulwark_UIMobileButtons* Bulwark_UIMobileButtons::Instance() {
    // A failed search is not remembered: with no world, or no merger in it, the next call looks
    // again.
    if (!instance)
        if (engine::World* world = engine::World::current()) instance = world->findObjectOfType<Bulwark_UIMobileButtons>();
    return instance;
}

void Bulwark_UIMobileButtons::describe(engine::Fields& fields) {
    fields.add("mobileControllers", mobileControllers);
    fields.add("aimingDrag", aimingDrag);
    fields.add("mainCamera", mainCamera);
    fields.add("joystickPositionController", joystickPositionController);
}

const IMovementJoystick* Bulwark_UIMobileButtons::Joystick() const {
    // Null when no holder is set or it carries no stick; GetValues then reads both axes as 0 and
    // blocks no key.
    return _joystick.get(world().hierarchyVersion(), [this]() -> const IMovementJoystick* {
        const engine::GameObject* holder = joystickPositionController.getOrNull();
        return holder ? holder->getComponent<IMovementJoystick>() : nullptr;
    });
}

void Bulwark_UIMobileButtons::SetAimingDrag(Bulwark_UIDragController* drag) { aimingDrag = drag; }

void Bulwark_UIMobileButtons::awake() {
    framework::DIBehaviour::awake();
    // The battle screen's merger, made after the scene's, takes over from it.
    instance = this;
}

void Bulwark_UIMobileButtons::onDestroy() {
    // A newer merger may have taken the slot in awake, and the older one's end must not clear it.
    if (instance == this) instance = nullptr;
    framework::DIBehaviour::onDestroy();
}

void Bulwark_UIMobileButtons::onEnable() {
    _spawnedListener = Bulwark_TankController::AddSpawnedListener([this](Bulwark_TankController& tank) {
        // Only PlayerPathTankController tanks are kept, and a tank announced twice is listed once.
        if (!dynamic_cast<PlayerPathTankController*>(&tank)) return;
        const bool known = std::any_of(tankControllers.begin(), tankControllers.end(),
                                       [&tank](const auto& listed) { return listed.getOrNull() == &tank; });
        if (!known) tankControllers.emplace_back(&tank);
    });
}

// The listener captures this object, so it must not outlive the enabled state; a later onEnable
// registers anew.
void Bulwark_UIMobileButtons::onDisable() { Bulwark_TankController::RemoveSpawnedListener(_spawnedListener); }

void Bulwark_UIMobileButtons::start() {
    if (mobileControllers) mobileControllers->setActive(Bulwark_Settings::Instance()->controllerType == ControllerType::Mobile);
    // Fills mainCamera early: GetVerticalInput and GetHorizontalInput do not look it up themselves
    // and return 0 while it is empty.
    MainCamera();
}

Bulwark_MainCamera* Bulwark_UIMobileButtons::MainCamera() {
    if (!mainCamera) mainCamera = Bulwark_MainCamera::Of(world());
    return mainCamera.getOrNull();
}

PathTankController* Bulwark_UIMobileButtons::CurrenTankController() {
    Bulwark_MainCamera* camera = MainCamera();
    engine::GameObject* tank = camera ? camera->CurrentTank() : nullptr;
    return tank ? tank->getComponent<PathTankController>() : nullptr;
}

Bulwark_TankGunController* Bulwark_UIMobileButtons::TankGunController() {
    Bulwark_MainCamera* camera = MainCamera();
    engine::GameObject* tank = camera ? camera->CurrentTank() : nullptr;
    return tank ? tank->getComponent<Bulwark_TankGunController>() : nullptr;
}

AbilityController* Bulwark_UIMobileButtons::CurrentAbilities() {
    Bulwark_MainCamera* camera = MainCamera();
    engine::GameObject* tank = camera ? camera->CurrentTank() : nullptr;
    return tank ? tank->getComponent<AbilityController>() : nullptr;
}

Bulwark_UIMobileButtons::MobileInput Bulwark_UIMobileButtons::GetValues() {
    using engine::Input;
    using engine::Key;
    const IMovementJoystick* stick = Joystick();
    mobileInput.controllingVertical = stick ? stick->VerticalInput() : 0;
    mobileInput.controllingHorizontal = stick ? stick->HorizontalInput() : 0;
    // A held key overrides the stick at full deflection: W with the stick at 0.4 gives 1. W wins
    // over S, but when the stick disables forward, a held S still counts. With neither key the
    // stick's value stands.
    if (Input::key(Key::W) && !(stick && stick->DisableForward()))
        mobileInput.controllingVertical = 1;
    else if (Input::key(Key::S) && !(stick && stick->DisableBackward()))
        mobileInput.controllingVertical = -1;
    if (Input::key(Key::D) && !(stick && stick->DisableRight()))
        mobileInput.controllingHorizontal = 1;
    else if (Input::key(Key::A) && !(stick && stick->DisableLeft()))
        mobileInput.controllingHorizontal = -1;
    // Stepped before the aiming is read below, so the values returned include the finger's
    // movement as of this call.
    if (aimingDrag) aimingDrag->Step();
    HandleActions();
    mobileInput.aimingVertical = GetVerticalInput(aimingDrag.getOrNull());
    mobileInput.aimingHorizontal = GetHorizontalInput(aimingDrag.getOrNull());
    return mobileInput;
}

// The drive, the gun and the camera each read the merged input, several times a frame; a key press must act once.
void Bulwark_UIMobileButtons::HandleActions() {
    const std::int64_t frame = world().time().frameCount();
    if (frame == _actionsFrame) return;
    // Stored before acting, so a call that comes back here from one of the actions returns at
    // once. The initial -1 lets frame 0 through.
    _actionsFrame = frame;
    using engine::Input;
    // Asks the gun again on each frame that reads the input while held; the abilities and the zoom
    // act on the press alone.
    if (Input::mouseButton(engine::MouseButton::Middle) || Input::key(engine::Key::Space))
        if (Bulwark_TankGunController* gun = TankGunController()) gun->Fire();
    // Keys 1 to 3 use the followed tank's abilities, as its ability buttons do.
    static constexpr engine::Key kAbilityKeys[] = {engine::Key::Alpha1, engine::Key::Alpha2, engine::Key::Alpha3};
    // Key 1 asks for ability 0; a tank without abilities, or a null ability, is passed over.
    for (std::size_t i = 0; i < std::size(kAbilityKeys); ++i)
        if (Input::keyDown(kAbilityKeys[i]))
            if (AbilityController* abilities = CurrentAbilities())
                if (BaseActiveAbility* ability = abilities->Ability(i)) ability->ActivateAbility();
    if (Input::keyDown(engine::Key::Z))
        if (Bulwark_MainCamera* camera = MainCamera()) camera->ChangeCamera();
}

float Bulwark_UIMobileButtons::GetVerticalInput(const Bulwark_UIDragController* drag) const {
    if (!drag || !mainCamera) return 0;
    return drag->GetVerticalMovement(mainCamera->ZoomState());
}

float Bulwark_UIMobileButtons::GetHorizontalInput(const Bulwark_UIDragController* drag) const {
    if (!drag || !mainCamera) return 0;
    return drag->GetHorizontalMovement(mainCamera->ZoomState());
}

}  // namespace combat
