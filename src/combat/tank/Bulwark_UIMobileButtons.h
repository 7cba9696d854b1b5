#pragma once

#include "engine/core/KeptWhileShapeHolds.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"

#include <cstdint>
#include <vector>

namespace combat {

class AbilityController;
class Bulwark_MainCamera;
class Bulwark_TankController;
class Bulwark_TankGunController;
class Bulwark_UIDragController;
class PathTankController;

/// The on-screen movement stick, as the battle screen provides it.
class IMovementJoystick {
public:
    virtual ~IMovementJoystick() = default;
    virtual float VerticalInput() const = 0;
    virtual float HorizontalInput() const = 0;
    virtual bool DisableForward() const { return false; }
    virtual bool DisableBackward() const { return false; }
    virtual bool DisableLeft() const { return false; }
    virtual bool DisableRight() const { return false; }
};

/// Merges the stick, the aiming drag and the keyboard into the one input record that the drive, the gun and the
/// camera read. On a keyboard W, A, S, D drive, Space fires, 1 to 3 use the abilities, Z zooms and the mouse
/// drags the view.
class Bulwark_UIMobileButtons final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(Bulwark_UIMobileButtons)

    struct MobileInput {
        float controllingVertical = 0;    ///< -1 back to 1 forward
        float controllingHorizontal = 0;  ///< -1 left to 1 right
        float aimingVertical = 0;         ///< this step's aiming movement, within [-3, 3]
        float aimingHorizontal = 0;
    };

    /// The scene's one merger, found on first use; none when the scene has none.
    static Bulwark_UIMobileButtons* Instance();

    void describe(engine::Fields& fields) override;

    MobileInput GetValues();
    float GetVerticalInput(const Bulwark_UIDragController* drag) const;
    float GetHorizontalInput(const Bulwark_UIDragController* drag) const;

    /// The drive and gun of the tank that the battle camera follows.
    PathTankController* CurrenTankController();
    Bulwark_TankGunController* TankGunController();
    /// The abilities of the tank that the battle camera follows.
    AbilityController* CurrentAbilities();

    /// The object that carries the battle screen's stick (a component implementing IMovementJoystick).
    void SetJoystick(engine::GameObject* joystick) {
        joystickPositionController = joystick;
        _joystick = {};
    }
    const IMovementJoystick* Joystick() const;
    void SetAimingDrag(Bulwark_UIDragController* drag);
    const std::vector<engine::Ref<Bulwark_TankController>>& TankControllers() const { return tankControllers; }

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void onDestroy() override;

private:
    void HandleActions();
    Bulwark_MainCamera* MainCamera();

    static Bulwark_UIMobileButtons* instance;

    engine::Ref<engine::GameObject> mobileControllers;
    engine::Ref<Bulwark_UIDragController> aimingDrag;
    engine::Ref<Bulwark_MainCamera> mainCamera;
    engine::Ref<engine::GameObject> joystickPositionController;
    /// The stick on `joystickPositionController`, found again only when the world's tree changes shape or another
    /// holder is set: the player's drive asks for it every physics step and the camera every frame.
    mutable engine::KeptWhileShapeHolds<const IMovementJoystick*> _joystick;
    std::vector<engine::Ref<Bulwark_TankController>> tankControllers;
    MobileInput mobileInput;
    std::int64_t _actionsFrame = -1;
    int _spawnedListener = 0;
};

}  // namespace combat
