#pragma once

#include "combat/tank/Bulwark_UIMobileButtons.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "services/tutorial/ITutorialService.h"

#include <optional>

namespace engine {
class CanvasGroup;
class GameObject;
struct Finger;
}  // namespace engine

namespace ui {

/// The floating drive stick of the battle screen: a touch in its corner grabs it, the base jumps under the finger
/// and the knob's offset within `range` becomes the drive input. Released, the knob recentres, the base glides home
/// and the idle stick fades. W, A, S and D move the knob as a finger would.
class JoystickPositionController final : public framework::DIBehaviour, public combat::IMovementJoystick {
public:
    TL_OWN_FRAME_STEPS(JoystickPositionController)

    void describe(engine::Fields& fields) override;

    /// The first call keeps the base's present position as its home; later calls do nothing.
    void SaveOriginalPosition();

    float VerticalInput() const override { return verticalInput; }
    float HorizontalInput() const override { return horizontalInput; }
    bool DisableForward() const override { return disableForward; }
    bool DisableBackward() const override { return disableBackward; }
    bool DisableLeft() const override { return disableLeft; }
    bool DisableRight() const override { return disableRight; }
    bool HoldsFinger() const { return _finger.has_value(); }
    /// The visible stick, which slides and fades.
    engine::GameObject* Base() const;

    float verticalInput = 0;
    float horizontalInput = 0;
    bool disableHideAlpha = false;
    bool disableMoveToOriginalPosition = false;
    bool disableInput = false;
    bool disableJoystickMoveOnFirstTouch = false;
    bool disableLeft = false;
    bool disableRight = false;
    bool disableForward = false;
    bool disableBackward = false;

protected:
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;

private:
    void OnFingerDown(const engine::Finger& finger);
    void OnFingerUp(const engine::Finger& finger);
    std::optional<engine::vec2> HeldFingerPosition() const;
    void Rest();

    engine::Ref<engine::CanvasGroup> joystickCanvasGroup;
    engine::Ref<engine::GameObject> stick;
    engine::Ref<engine::GameObject> topRightCorner;
    float hideAlpha = 0.3f;
    float changeStateSpeed = 2;
    float range = 35;
    float deadZoneHorizontal = 0.1f;
    float deadZoneVerticalTop = 0.2f;
    float deadZoneVerticalBottom = 0.4f;
    float returnToOriginalSpeed = 10;

    std::optional<int> _finger;
    engine::vec3 _originalPosition{0};
    bool _savedOriginalPosition = false;
    framework::Inject<services::ITutorialService> _tutorial{this};
    int _downListener = 0;
    int _upListener = 0;
};

}  // namespace ui
