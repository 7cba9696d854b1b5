#pragma once

#include "engine/canvas/PointerHandlers.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"

#include <array>
#include <vector>

namespace combat {

class Bulwark_MainCamera;
class PathTankController;

enum class ButtonType { Fire = 0, Start = 1, Headlights = 2, ChangeCamera = 3, ChangeAmmunation = 4, ChangeDirection = 5 };
constexpr auto EnumTable(ButtonType) {
    using enum ButtonType;
    return std::array{std::pair{Fire, "Fire"},
                      std::pair{Start, "Start"},
                      std::pair{Headlights, "Headlights"},
                      std::pair{ChangeCamera, "ChangeCamera"},
                      std::pair{ChangeAmmunation, "ChangeAmmunation"},
                      std::pair{ChangeDirection, "ChangeDirection"}};
}

/// One button of the battle screen: a tap fires the followed tank's gun, zooms the camera, turns the tank round or
/// works the engine, lights and ammunition; a continuous fire button fires for as long as it is held.
class Bulwark_UIDashboardButton final : public framework::DIBehaviour,
                                        public engine::PointerDownHandler,
                                        public engine::PointerUpHandler {
public:
    TL_OWN_FRAME_STEPS(Bulwark_UIDashboardButton)

    void describe(engine::Fields& fields) override;

    /// What a tap does; bound to the button's click.
    void OnClicked();
    void onPointerDown(const engine::PointerEvent& event) override;
    void onPointerUp(const engine::PointerEvent& event) override;

    ButtonType buttonType() const { return _buttonType; }
    bool IsContinuousFire = false;

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    Bulwark_MainCamera* MainCamera();
    /// The drive of the tank the camera follows, or none.
    PathTankController* CurrenTankController();
    void FireOnce();

    ButtonType _buttonType = ButtonType::Fire;
    bool _pointerDown = false;
    engine::Ref<Bulwark_MainCamera> mainCamera;
    /// Drives that the engine, light and ammunition buttons work; the player's own when none are set.
    std::vector<engine::Ref<PathTankController>> tankControllers;
};

}  // namespace combat
