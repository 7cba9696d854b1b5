#pragma once

#include "data/DataContext.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/ui/BaseDialogController.h"
#include "match/GameService.h"
#include "match/TandemMultiplayerService.h"
#include "services/tutorial/ITutorialService.h"

#include <deque>
#include <memory>
#include <string>

namespace combat {
class Bulwark_MainCamera;
class TankDamageHandler;
}  // namespace combat
namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Template;
}  // namespace engine

namespace ui {

class MiniMapPanel;
class PointCaptureWidget;
class UniversalNotification;

/// The head-up display of a running match. It fills its layers: the player's bar and the score panel, a bar and a
/// marker for every other tank, a badge for every capture point, damage numbers and a hit marker for the hits the
/// own tank deals, an arrow towards every hit it takes, the queued battle messages and the arena's minimap. It also
/// colours the crosshair, shows the stun text, hides the view behind the zoom, fades the touch controls in, shows
/// the opening text, and turns into the spectator's view once the player has no lives left.
class GameScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(GameScreen)

    void describe(engine::Fields& fields) override;

    // The tutorial reveals the controls one at a time with these.
    void SetJoystick(bool shown) { SetShown(mobileControllerJoystick, shown); }
    void SetRotateTankButton(bool shown) { SetShown(mobileControllerRotateTank, shown); }
    void SetFireButton(bool shown) { SetShown(mobileControllerFire, shown); }
    void SetAbilityButtons(bool shown) { SetShown(mobileControllerAbilityWidget, shown); }
    void SetZoomButton(bool shown) { SetShown(mobileControllerZoom, shown); }
    engine::GameObject* JoystickControl() const { return mobileControllerJoystick.getOrNull(); }
    engine::GameObject* FireControl() const { return mobileControllerFire.getOrNull(); }
    engine::GameObject* ZoomControl() const { return mobileControllerZoom.getOrNull(); }
    engine::GameObject* AbilityControls() const { return mobileControllerAbilityWidget.getOrNull(); }

    void OnOptionsClick();
    void OnNextAllyClicked();
    void OnPrevAllyClicked();
    void OnLeaveClicked();

    PointCaptureWidget* CaptureWidget() const { return _pointCaptureWidget.getOrNull(); }
    std::size_t QueuedMessages() const { return _notifications.size(); }
    bool InSpectatorMode() const { return _spectator; }

protected:
    void awake() override;
    void onAppInitialized() override;
    void update() override;
    void onDestroy() override;

private:
    using Params = framework::NotificationParams;
    using Type = framework::NotificationType;

    static void SetShown(const engine::Ref<engine::GameObject>& control, bool shown);
    combat::Bulwark_MainCamera* MainCamera();
    engine::GameObject* Instantiate(const std::shared_ptr<engine::Template>& prefab, engine::GameObject* layer);
    void PlaceMiniMap(bool firstTutorialBattle);

    void OnObjectOutlined(Type, const Params& params);
    void OnObjectOutlinedAbort(Type, const Params& params);
    void OnDamageHandlerCreated(Type, const Params& params);
    void OnDamageTarget(Type, const Params& params);
    void OnUniversalNotification(Type, const Params& params);
    void OnAttachCapturePointIndicator(Type, const Params& params);
    void OnSpectatorMode(Type, const Params& params);

    engine::Routine FadeInControls();
    engine::Routine BattleText();
    engine::Routine ScanTanks();
    engine::Routine BindTank(engine::Ref<combat::TankDamageHandler> handler);
    engine::Routine DirectionIndicator(engine::Ref<engine::GameObject> indicator, engine::Ref<engine::GameObject> shooter,
                                       engine::vec3 shooterPosition);
    engine::Routine HitMarker();
    engine::Routine WatchOwnBar();

    void UpdateDamageEdge(float dt);
    void UpdateStun(float dt);

    // Timings.
    float getDamageIndicatorTime = 3;
    float hitIndicatorTime = 0.7f;
    float _battleTextShowTime = 2;
    float _battleTextHideDuration = 0.5f;

    // Layers and graphics of the template.
    engine::Ref<engine::GameObject> _decoratorsLayer, _uiLayer, _messagesLayer, _miniMapContainer;
    engine::Ref<engine::Image> crosshairCamera, damageBackImage;
    engine::Ref<engine::GameObject> getDamageIndicatorCanvasGroup;  ///< inactive template of one direction arrow
    engine::Ref<engine::CanvasGroup> hitToEnemyIndicatorCanvasGroup, zoomHiderCanvasGroup, _stunCanvasGroup,
        _battleTextCanvasGroup, _mobileControlCanvasGroup;
    engine::Ref<engine::GameObject> mobileControllerJoystick, mobileControllerRotateTank, mobileControllerFire,
        mobileControllerAbilityWidget, mobileControllerZoom;
    engine::Ref<engine::Button> _nextAllyButton, _prevAllyButton, _leaveSpectatorButton, _optionsButton;
    std::shared_ptr<engine::Template> _enemyHealthWidgetPrefab, _enemyMarkerPrefab, _flyDamagePrefab, _playerHealthWidgetPrefab,
        _pointCaptureWidgetPrefab, _universalNotificationPrefab, _pointIndicatorPrefab;

    // State.
    float _getDamageIndicatorTime = 0;
    float _hitIndicatorTime = 0;
    engine::RoutineHandle _hitIndicatorTracker;
    float _stunKf = 0;
    std::deque<std::string> _notifications;
    engine::Ref<engine::GameObject> _outlinedObject;
    bool _leavButtonPressed = false;
    bool _spectator = false;
    engine::Ref<PointCaptureWidget> _pointCaptureWidget;
    engine::Ref<engine::GameObject> _playerHealthWidget;
    engine::Ref<UniversalNotification> _universalNotification;
    engine::Ref<MiniMapPanel> _miniMapPanel;
    engine::Ref<combat::Bulwark_MainCamera> mainCamera;

    framework::Inject<match::IGameService> _gameService{this};
    framework::Inject<match::ITandemMultiplayerService> _tandemMultiplayerService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<services::ITutorialService> _tutorial{this};
};

}  // namespace ui
