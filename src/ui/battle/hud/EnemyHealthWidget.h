/*
 * Holds what ties one widget to one tank: the parts set up through describe(), with defaults for
 * the numbers, and the state filled in by SetTarget() and renewed each frame. The two must stay
 * apart, as an empty target means "not bound yet" or "tank gone" depending on _inited.
 */
#pragma once

#include "data/DataContext.h"
#include "data/settings/GameSettings.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "match/GameService.h"
#include "services/tutorial/ITutorialService.h"
#include "ui/battle/hud/StateIndicatorHost.h"

#include <string>

namespace combat {
class BaseDamageHandler;
class BaseTankAnimation;
class Bulwark_MainCamera;
}  // namespace combat
namespace engine {
class CanvasGroup;
class ClipPlayer;
class Image;
class Label;
}  // namespace engine
namespace framework {
class ProgressBar;
}

namespace ui {

/// The health bar with the player's name that floats above every tank but the player's own, with an aim marker
/// while the view's aim assist holds an enemy, and the tank's timed state icons.
class EnemyHealthWidget final : public StateIndicatorHost {
public:
    TL_OWN_FRAME_STEPS(EnemyHealthWidget)

    void describe(engine::Fields& fields) override;

    // Binds the widget to its tank; null is ignored.
    void SetTarget(engine::GameObject* target);
    /// The tank's side; negative until the tank is known.
    int Team();
    // Null when the part is not assigned, as with Bar().
    engine::CanvasGroup* Body() const { return bodyCanvasGroup.getOrNull(); }
    framework::ProgressBar* Bar() const { return progressBar.getOrNull(); }

    void onMessage(std::string_view message, const std::any& argument) override;

protected:
    void onAppInitialized() override;
    void update() override;
    void lateUpdate() override;

private:
    void Show(int current, int maximum);
    void OnHealthPointsChange(framework::NotificationType, const framework::NotificationParams& params);
    engine::Routine Naming();
    combat::Bulwark_MainCamera* MainCamera();
    bool InFirstTutorialBattle() const;

    // World units above the tank's position at which the bar is placed.
    float height = 4;
    // How far the arrow swings to each side of its rest position.
    float arrowDelta = 20;
    // Radians a second inside the sine, not a duration: a larger value bobs faster.
    float arrowPeriod = 4;
    // Alpha a second, so 1 takes a full second from clear to solid.
    float showSpeed = 1, hideSpeed = 1;
    engine::Ref<engine::CanvasGroup> bodyCanvasGroup, aimIndicatorCanvasGroup;
    engine::Ref<framework::ProgressBar> progressBar;
    engine::Ref<engine::Label> playerName;
    engine::Ref<engine::Image> arrow;
    engine::Ref<engine::GameObject> arrowTutorial;
    engine::Ref<engine::ClipPlayer> aimAnimation;
    std::string ourHealthBarTexture;

    int _team = -1;
    // Set by the first real target and never cleared.
    bool _inited = false;
    // Emptied at zero health, which makes the next update() destroy the widget.
    engine::Ref<engine::GameObject> _targetTransform;
    // Still places the bar in a frame where the tank is already gone.
    engine::vec3 _lastPosition{0};
    engine::Ref<combat::BaseDamageHandler> _baseDamageHandler;
    engine::Ref<combat::BaseTankAnimation> _baseTankAnimation;
    int _lastCurrentHitPoints = 0, _lastMaxHitPoints = 0;
    // Last frame's aim target, 0 or 1, used to notice the moment the aim takes hold.
    float _lastAimAlpha = 0;
    engine::Ref<combat::Bulwark_MainCamera> mainCamera;

    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<services::ITutorialService> _tutorial{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui
