/*
 * Builds the battle HUD and feeds it from notifications. awake() makes the message banner, and
 * onAppInitialized() makes the other panels, places the minimap, subscribes and starts the search
 * for tanks. BindTank() gives each tank but the player's own a health bar, an edge marker and a
 * minimap icon. Damage messages set timers or start routines that draw the indicators, and
 * update() fades the screen effects and shows queued messages one by one. Most feedback follows
 * the tank the camera follows, so it also serves a spectator. Widgets and controls are optional: a
 * missing one is skipped.
 */
#include "ui/battle/hud/GameScreen.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/damage/PlayerTankDamageHandler.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/PathTankController.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/ProgressBar.h"
#include "framework/util/MathExt.h"
#include "match/BaseGameMode.h"
#include "match/CapturePoints.h"
#include "match/MatchInterfaces.h"
#include "ui/battle/hud/EnemyHealthWidget.h"
#include "ui/battle/hud/EnemyMarker.h"
#include "ui/battle/hud/FlyDamage.h"
#include "ui/battle/hud/MiniMapPanel.h"
#include "ui/battle/hud/PlayerAnimatedNotification.h"
#include "ui/battle/hud/PointCaptureWidget.h"
#include "ui/battle/hud/PointIndicatorWidget.h"
#include "ui/battle/hud/TankParam.h"
#include "ui/battle/hud/UniversalNotification.h"

#include <cmath>
#include <numbers>

namespace ui {

TL_COMPONENT(GameScreen);

namespace {

constexpr engine::Color kCrosshairOutlined{1, 0, 0, 0.8f};
constexpr engine::Color kCrosshairPlain{1, 1, 1, 0.8f};
// Scale given to the minimap when it moves into this screen's container.
constexpr float kMiniMapScale = 2.7f;
// World units between a capture point and its badge.
constexpr float kIndicatorHeight = 10;
/// Alpha of a part that is there but all but invisible.
constexpr float kHiddenAlpha = 0.01f;

// A list that is too short gives null, so callers need no size test of their own for this value.
engine::GameObject* ObjectAt(const std::vector<std::any>& values, std::size_t at) {
    return at < values.size() ? TankOf(values[at]) : nullptr;
}

}  // namespace

void GameScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("getDamageIndicatorTime", getDamageIndicatorTime);
    fields.add("hitIndicatorTime", hitIndicatorTime);
    fields.add("_battleTextShowTime", _battleTextShowTime);
    fields.add("_battleTextHideDuration", _battleTextHideDuration);
    fields.add("_decoratorsLayer", _decoratorsLayer);
    fields.add("_uiLayer", _uiLayer);
    fields.add("_messagesLayer", _messagesLayer);
    fields.add("_miniMapContainer", _miniMapContainer);
    fields.add("crosshairCamera", crosshairCamera);
    fields.add("damageBackImage", damageBackImage);
    fields.add("getDamageIndicatorCanvasGroup", getDamageIndicatorCanvasGroup);
    fields.add("hitToEnemyIndicatorCanvasGroup", hitToEnemyIndicatorCanvasGroup);
    fields.add("zoomHiderCanvasGroup", zoomHiderCanvasGroup);
    fields.add("_stunCanvasGroup", _stunCanvasGroup);
    fields.add("_battleTextCanvasGroup", _battleTextCanvasGroup);
    fields.add("_mobileControlCanvasGroup", _mobileControlCanvasGroup);
    fields.add("mobileControllerJoystick", mobileControllerJoystick);
    fields.add("mobileControllerRotateTank", mobileControllerRotateTank);
    fields.add("mobileControllerFire", mobileControllerFire);
    fields.add("mobileControllerAbilityWidget", mobileControllerAbilityWidget);
    fields.add("mobileControllerZoom", mobileControllerZoom);
    fields.add("_nextAllyButton", _nextAllyButton);
    fields.add("_prevAllyButton", _prevAllyButton);
    fields.add("_leaveSpectatorButton", _leaveSpectatorButton);
    fields.add("_optionsButton", _optionsButton);
    // From here the keys name the widget, while the members hold the templates that the widgets
    // are made from.
    fields.add("enemyHealthWidget", _enemyHealthWidgetPrefab);
    fields.add("enemyMarker", _enemyMarkerPrefab);
    fields.add("flyDamage", _flyDamagePrefab);
    fields.add("playerHealthWidget", _playerHealthWidgetPrefab);
    fields.add("pointCaptureWidget", _pointCaptureWidgetPrefab);
    fields.add("universalNotification", _universalNotificationPrefab);
    fields.add("pointIndicator", _pointIndicatorPrefab);
}

void GameScreen::SetShown(const engine::Ref<engine::GameObject>& control, bool shown) {
    if (control) control->setActive(shown);
}

// Searches only while no camera is kept. The result can still be null, early in a battle for
// instance, so callers test it.
combat::Bulwark_MainCamera* GameScreen::MainCamera() {
    if (!mainCamera) mainCamera = combat::Bulwark_MainCamera::Of(world());
    return mainCamera.getOrNull();
}

// Makes a copy of the template under the given layer. Null when either is missing, which is how an
// unassigned widget drops out.
engine::GameObject* GameScreen::Instantiate(const std::shared_ptr<engine::Template>& prefab, engine::GameObject* layer) {
    if (!prefab || !layer) return nullptr;
    return &prefab->instantiate(world(), layer);
}

// The banner is created inactive because update() takes an inactive banner to be free for the next
// message.
void GameScreen::awake() {
    BaseDialogController::awake();
    if (engine::GameObject* banner = Instantiate(_universalNotificationPrefab, _messagesLayer.getOrNull())) {
        _universalNotification = banner->getComponent<UniversalNotification>();
        banner->setActive(false);
    }
    if (_mobileControlCanvasGroup) _mobileControlCanvasGroup->setAlpha(kHiddenAlpha);
    startRoutine(FadeInControls(), "FadeInControls");
}

// Lets two frames pass, then raises the alpha by 2 a second, so the controls are solid after about
// half a second. The group is tested again after each wait, as it may be gone by then.
engine::Routine GameScreen::FadeInControls() {
    co_await engine::nextFrame();
    co_await engine::nextFrame();
    while (_mobileControlCanvasGroup && _mobileControlCanvasGroup->alpha() < 1) {
        _mobileControlCanvasGroup->setAlpha(std::min(1.0f, _mobileControlCanvasGroup->alpha() + 2 * world().time().deltaTime()));
        co_await engine::nextFrame();
    }
}

// The order matters. The capture panel exists before badges are asked for, since each badge takes
// an object from its banner; the minimap is found before tanks are bound, since they register with
// it; and the subscriptions come before the request that they answer.
void GameScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (engine::GameObject* bar = Instantiate(_playerHealthWidgetPrefab, _uiLayer.getOrNull())) _playerHealthWidget = bar;
    // The tutorial's first battle hides the controls and the score; its steps show the controls one at a time.
    const bool tutorial = _tutorial && _tutorial->IsTutorialRun();
    // Missing user data counts as an ordinary battle, so the controls and the score then show.
    const bool firstTutorialBattle =
        tutorial && _data && _data->user && _data->user->user && _data->user->user->Current().tutorialBattleCount == 0;
    if (!firstTutorialBattle)
        if (engine::GameObject* panel = Instantiate(_pointCaptureWidgetPrefab, _uiLayer.getOrNull()))
            _pointCaptureWidget = panel->getComponent<PointCaptureWidget>();
    // The tutorial's own bubbles open its battles in place of the opening text.
    if (!tutorial) startRoutine(BattleText(), "BattleText");
    if (firstTutorialBattle)
        for (auto* control : {&mobileControllerJoystick, &mobileControllerRotateTank, &mobileControllerFire,
                              &mobileControllerAbilityWidget, &mobileControllerZoom})
            SetShown(*control, false);
    PlaceMiniMap(firstTutorialBattle);

    subscribe(Type::ObjectOutlined, &GameScreen::OnObjectOutlined);
    subscribe(Type::ObjectOutlinedAbort, &GameScreen::OnObjectOutlinedAbort);
    subscribe(Type::DamageHandlerCreated, &GameScreen::OnDamageHandlerCreated);
    subscribe(Type::DamageTarget, &GameScreen::OnDamageTarget);
    subscribe(Type::UniversalNotification, &GameScreen::OnUniversalNotification);
    subscribe(Type::AttachCapturePointIndicator, &GameScreen::OnAttachCapturePointIndicator);
    subscribe(Type::SpectatorMode, &GameScreen::OnSpectatorMode);
    // The first tutorial battle has no points to capture, so it asks for no badges.
    if (!firstTutorialBattle) dispatch(Type::RequestAttachCapturePointIndicator);
    // Started after the subscription, so a tank is met either by this scan or by its notification.
    // One met by both is sorted out in BindTank().
    startRoutine(ScanTanks(), "ScanTanks");

    if (_optionsButton) _optionsButton->onClick.add(*this, [this] { OnOptionsClick(); });
    if (_nextAllyButton) _nextAllyButton->onClick.add(*this, [this] { OnNextAllyClicked(); });
    if (_prevAllyButton) _prevAllyButton->onClick.add(*this, [this] { OnPrevAllyClicked(); });
    if (_leaveSpectatorButton) _leaveSpectatorButton->onClick.add(*this, [this] { OnLeaveClicked(); });
    if (tutorial) dispatch(Type::ShowNextStepMainMenuTutorial);
}

// Moves the minimap's UI object out of its panel and into this screen's container. It keeps the
// panel even when there is no map object, as BindTank() still registers tanks with it.
void GameScreen::PlaceMiniMap(bool firstTutorialBattle) {
    _miniMapPanel = world().findObjectOfType<MiniMapPanel>();
    engine::GameObject* map = _miniMapPanel ? _miniMapPanel->MiniMapUIObject() : nullptr;
    if (!map || !_miniMapContainer) return;
    map->setParent(_miniMapContainer.getOrNull());
    map->transform().setLocalScale({kMiniMapScale, kMiniMapScale, 1});
    // The first tutorial battle keeps the map all but invisible: there is nothing on it to find yet.
    if (firstTutorialBattle) {
        if (auto* group = _miniMapContainer->getComponentInChildren<engine::CanvasGroup>(true)) group->setAlpha(kHiddenAlpha);
        // Leaves before the fade below, which would end at full alpha.
        return;
    }
    if (engine::CanvasGroup* group = _miniMapPanel->MiniMapUIGroup()) {
        engine::Ref<engine::CanvasGroup> fading(group);
        // The lambda captures nothing and takes what it needs as parameters. Parameters are kept
        // with the routine between frames, while captures would vanish with the temporary lambda
        // at the end of this statement.
        startRoutine([](GameScreen& self, engine::Ref<engine::CanvasGroup> fading) -> engine::Routine {
            for (float t = 0; t < 0.33f && fading; t += self.world().time().deltaTime()) {
                fading->setAlpha(t / 0.33f);
                co_await engine::nextFrame();
            }
            // The loop stops short of 1, as its last step has t below 0.33, so the final alpha is
            // set here.
            if (fading) fading->setAlpha(1);
        }(*this, fading));
    }
}

// Fades the opening text in and out, both over _battleTextHideDuration, with the fade out starting
// at _battleTextShowTime. With 3 and 0.5 seconds the alpha is 0.5 at 0.25 s, 1 from 0.5 s to 3 s,
// 0.5 again at 3.25 s, and the text goes off at 3.5 s.
engine::Routine GameScreen::BattleText() {
    if (!_battleTextCanvasGroup) co_return;
    engine::CanvasGroup& text = *_battleTextCanvasGroup;
    text.gameObject().setActive(true);
    text.setAlpha(0);
    const double start = world().time().time();
    // The member is tested before each use of `text`, since the plain reference cannot tell that
    // its group was destroyed during a wait.
    while (_battleTextCanvasGroup && world().time().time() - start < _battleTextShowTime + _battleTextHideDuration) {
        const float t = static_cast<float>(world().time().time() - start);
        const float in = std::min(1.0f, t / _battleTextHideDuration);
        const float out = t < _battleTextShowTime ? 1 : 1 - (t - _battleTextShowTime) / _battleTextHideDuration;
        // The smaller of the two ramps wins, so a show time shorter than the fade still gives a
        // smooth rise and fall.
        text.setAlpha(std::clamp(std::min(in, out), 0.0f, 1.0f));
        co_await engine::nextFrame();
    }
    if (_battleTextCanvasGroup) text.gameObject().setActive(false);
}

engine::Routine GameScreen::ScanTanks() {
    while (!_gameService || !_gameService->gameMode()) co_await engine::nextFrame();
    // Tanks that registered before the screen existed; the own tank binds through its own notification.
    for (combat::TankDamageHandler* handler : world().findObjectsOfType<combat::TankDamageHandler>()) {
        if (handler->isOurPlayer() || handler->healthWidgetCreated) continue;
        // Passed as a Ref because the tank may be destroyed while the routine waits.
        startRoutine(BindTank(engine::Ref<combat::TankDamageHandler>(handler)));
    }
}

// Only tanks get widgets; handlers of other objects fail the cast and are left alone.
void GameScreen::OnDamageHandlerCreated(Type, const Params& params) {
    const auto* handler = std::any_cast<combat::BaseDamageHandler*>(&params);
    auto* tank = handler ? dynamic_cast<combat::TankDamageHandler*>(*handler) : nullptr;
    if (!tank) return;
    startRoutine(BindTank(engine::Ref<combat::TankDamageHandler>(tank)));
}

// Waits until the match has the player's own tank, or until the camera is in spectator mode, where
// there may be none. Only then can own, allied and enemy tanks be told apart.
engine::Routine GameScreen::BindTank(engine::Ref<combat::TankDamageHandler> handler) {
    while (true) {
        match::BaseGameMode* mode = _gameService ? _gameService->gameMode() : nullptr;
        combat::Bulwark_MainCamera* camera = MainCamera();
        const bool spectating = camera && camera->TrackerMode() == combat::TrackerModes::Spectator;
        if (mode && (mode->OurPlayerDamageHandler() || spectating)) break;
        co_await engine::nextFrame();
    }
    // Checked after the wait, not just before it: the scan and the notification may each have
    // started a routine for this tank, and the first to get here sets the flag. The tank may also
    // be gone by now.
    if (!handler || handler->healthWidgetCreated) co_return;
    engine::Ref<engine::GameObject> tank(&handler->gameObject());
    // No wait lies between the loop's last test and this line, so the service and the mode it
    // found are still there.
    match::BaseGameMode& mode = *_gameService->gameMode();
    // The player's own tank gets no floating bar or edge marker. It goes to the minimap as the
    // player, with the camera as its gun direction.
    if (handler->isOurPlayer() &&
        handler.getOrNull() == dynamic_cast<combat::TankDamageHandler*>(mode.OurPlayerDamageHandler())) {
        if (_miniMapPanel) {
            _miniMapPanel->SetPlayerTarget(tank.getOrNull());
            if (combat::Bulwark_MainCamera* camera = MainCamera()) _miniMapPanel->SetPlayerGunTarget(&camera->gameObject());
        }
        co_return;
    }
    if (engine::GameObject* bar = Instantiate(_enemyHealthWidgetPrefab, _decoratorsLayer.getOrNull())) {
        bar->setActive(true);
        if (auto* widget = bar->getComponent<EnemyHealthWidget>()) widget->SetTarget(tank.getOrNull());
        // Set only when a bar was really made, so without one the tank stays open to a later
        // attempt.
        handler->healthWidgetCreated = true;
    }
    if (engine::GameObject* marker = Instantiate(_enemyMarkerPrefab, _decoratorsLayer.getOrNull())) {
        marker->setActive(true);
        if (auto* arrow = marker->getComponent<EnemyMarker>()) arrow->SetTarget(tank.getOrNull());
    }
    if (_miniMapPanel) {
        // Tanks with the same path index are on the same side.
        if (handler->pathIndex() == mode.OurPlayerPathIndex())
            _miniMapPanel->SetAlliasTarget(tank.getOrNull());
        else
            _miniMapPanel->SetEnemyTarget(tank.getOrNull());
    }
}

// Takes two shapes of message. Three values (shooter, tank hit, damage) report damage taken; four
// or more add the hit's position and the critical and reduced flags, and report damage dealt.
// Either counts only when it concerns the tank the camera follows, which for a spectator is an
// ally's.
void GameScreen::OnDamageTarget(Type, const Params& params) {
    if (!params.has_value()) return;
    const auto& values = framework::ParamAs<std::vector<std::any>>(params);
    if (values.size() < 3) return;
    engine::GameObject* shooter = ObjectAt(values, 0);
    engine::GameObject* hit = ObjectAt(values, 1);
    // The damage must be stored as a std::int32_t; any other number type gives null here and the
    // message is dropped.
    const auto* damage = std::any_cast<std::int32_t>(&values[2]);
    combat::Bulwark_MainCamera* camera = MainCamera();
    engine::GameObject* current = camera ? camera->CurrentTank() : nullptr;
    if (!damage || !current) return;
    if (values.size() <= 3) {
        if (*damage <= 0 || !shooter || hit != current || !getDamageIndicatorCanvasGroup || !crosshairCamera) return;
        // Keeps the screen-edge image lit; UpdateDamageEdge() counts it down.
        _getDamageIndicatorTime = getDamageIndicatorTime;
        // Each hit gets its own copy, so several shooters can be shown at once, each with its own
        // direction and time.
        engine::GameObject& indicator = engine::Clone(*getDamageIndicatorCanvasGroup, &crosshairCamera->gameObject());
        indicator.setActive(true);
        // The shooter's position is passed by value, so the indicator keeps pointing to where the
        // shot came from even if the shooter drives on.
        startRoutine(DirectionIndicator(engine::Ref<engine::GameObject>(&indicator), engine::Ref<engine::GameObject>(shooter),
                                        shooter->transform().position()));
        return;
    }
    if (shooter != current || !hit || !hit->getComponent<combat::TankDamageHandler>()) return;
    // A hit without damage shows no number but still sets off the hit marker below.
    if (*damage > 0) {
        const auto* position = std::any_cast<glm::vec3>(&values[3]);
        // The pointer form tests that the value is there as a bool, so the second cast cannot
        // throw. A missing or differently typed flag counts as false.
        const bool critical = values.size() > 4 && std::any_cast<bool>(&values[4]) && std::any_cast<bool>(values[4]);
        const bool reduced = values.size() > 5 && std::any_cast<bool>(&values[5]) && std::any_cast<bool>(values[5]);
        if (engine::GameObject* number = Instantiate(_flyDamagePrefab, _decoratorsLayer.getOrNull())) {
            number->setActive(true);
            // Without a position in the message the number rises from the tank's own.
            if (auto* fly = number->getComponent<FlyDamage>())
                fly->SetTarget(position ? *position : hit->transform().position(), *damage, critical, reduced);
        }
    }
    // A new hit refills the timer of a marker that is still running. A second routine is not
    // started, as the two would count down the same timer and write the same alpha.
    _hitIndicatorTime = hitIndicatorTime;
    if (!_hitIndicatorTracker.running()) _hitIndicatorTracker = startRoutine(HitMarker(), "HitMarker");
}

// Turns one direction indicator against the camera's yaw until its time is up or the shooter is
// gone, then destroys it.
engine::Routine GameScreen::DirectionIndicator(engine::Ref<engine::GameObject> indicator, engine::Ref<engine::GameObject> shooter,
                                               engine::vec3 shooterPosition) {
    float timer = getDamageIndicatorTime;
    // Length of the closing fade: half the time, but at most a second. A time of 3 gives 1, a time
    // of 1 gives 0.5.
    const float border = std::min(1.0f, timer * 0.5f);
    combat::Bulwark_MainCamera* camera = MainCamera();
    // Measured once, from the camera's place at the time of the hit. In the loop only the camera's
    // turning changes the indicator.
    const float angle =
        camera ? framework::MathExt::CalculateHorizontalAngle(camera->transform().position(), shooterPosition) : 0;
    auto* group = indicator ? indicator->getComponent<engine::CanvasGroup>() : nullptr;
    while (timer > 0 && shooter && indicator) {
        timer -= world().time().deltaTime();
        if (engine::Camera* cam = camera ? camera->Cam() : nullptr)
            indicator->transform().setLocalRotation(engine::RollRotation(cam->transform().eulerAngles().y - angle));
        // With a border of 0.5 and 0.25 seconds left the alpha is 0.5.
        if (group) group->setAlpha(timer > border ? 1 : std::max(0.0f, timer / border));
        co_await engine::nextFrame();
    }
    if (indicator) {
        if (group) group->setAlpha(0);
        indicator->destroy();
    }
}

// Runs until the timer that OnDamageTarget() refills is used up, then clears the marker.
engine::Routine GameScreen::HitMarker() {
    while (true) {
        if (_hitIndicatorTime <= 0) {
            if (hitToEnemyIndicatorCanvasGroup) hitToEnemyIndicatorCanvasGroup->setAlpha(0);
            co_return;
        }
        _hitIndicatorTime -= world().time().deltaTime();
        const float left = std::max(0.0f, _hitIndicatorTime);
        // Follows half a sine wave: clear at the start, full at half time, clear again at the end.
        // The square root makes it rise faster and stay bright longer, so a quarter of the way in
        // it is about 0.84 instead of 0.71. Rounding can take the sine just below 0 at the end,
        // where the root would give NaN, hence the lower bound.
        if (hitToEnemyIndicatorCanvasGroup)
            hitToEnemyIndicatorCanvasGroup->setAlpha(
                std::sqrt(std::max(0.0f, std::sin(std::numbers::pi_v<float> * (1 - left / hitIndicatorTime)))));
        co_await engine::nextFrame();
    }
}

// Only queues the text; update() shows it when the banner is free, so messages that arrive
// together appear in order.
void GameScreen::OnUniversalNotification(Type, const Params& params) {
    if (!params.has_value()) return;
    _notifications.push_back(framework::ParamAs<std::string>(params));
}

// Expects a place, a capture point and a letter. The place is either an object or a plain
// position, and a letter of another type is replaced by the point's own. Without a place or a
// point no badge is made.
void GameScreen::OnAttachCapturePointIndicator(Type, const Params& params) {
    const auto* values = std::any_cast<std::vector<std::any>>(&params);
    if (!values || values->size() < 3) return;
    std::optional<engine::vec3> position;
    if (engine::GameObject* trigger = ObjectAt(*values, 0))
        position = trigger->transform().position();
    else if (const auto* at = std::any_cast<glm::vec3>(&(*values)[0]))
        position = *at;
    const auto* point = std::any_cast<match::CapturePoint*>(&(*values)[1]);
    const auto* letter = std::any_cast<std::string>(&(*values)[2]);
    if (!position || !point || !*point) return;
    engine::GameObject* badge = Instantiate(_pointIndicatorPrefab, _decoratorsLayer.getOrNull());
    auto* indicator = badge ? badge->getComponent<PointIndicatorWidget>() : nullptr;
    if (!indicator) return;
    badge->setActive(true);
    indicator->SetKeepClearOf(_miniMapContainer.getOrNull());
    // Null in the first tutorial battle, which has no capture panel; the badge is then made
    // without a centre object.
    PlayerAnimatedNotification* banner = _pointCaptureWidget ? _pointCaptureWidget->CaptureNotification() : nullptr;
    indicator->Init(*position + engine::vec3(0, kIndicatorHeight, 0), letter ? *letter : (*point)->letter(), *point,
                    banner ? banner->centerObject() : nullptr);
}

// A message without a tank sets the crosshair back to plain.
void GameScreen::OnObjectOutlined(Type, const Params& params) {
    engine::GameObject* outlined = TankOf(params);
    _outlinedObject = outlined;
    if (crosshairCamera) crosshairCamera->setColor(outlined ? kCrosshairOutlined : kCrosshairPlain);
}

// The end of an older outline may arrive after a newer one has begun. The colour is reset only if
// the ended tank is the remembered one, or if none is remembered any more.
void GameScreen::OnObjectOutlinedAbort(Type, const Params& params) {
    engine::GameObject* ended = TankOf(params);
    if (!_outlinedObject || _outlinedObject.getOrNull() == ended)
        if (crosshairCamera) crosshairCamera->setColor(kCrosshairPlain);
}

// Swaps the driving controls and the crosshair for the buttons that change the watched ally or
// leave.
void GameScreen::OnSpectatorMode(Type, const Params&) {
    _spectator = true;
    for (auto* control :
         {&mobileControllerAbilityWidget, &mobileControllerFire, &mobileControllerJoystick, &mobileControllerZoom})
        SetShown(*control, false);
    if (crosshairCamera) crosshairCamera->gameObject().setActive(false);
    for (auto* button : {&_nextAllyButton, &_prevAllyButton, &_leaveSpectatorButton})
        if (*button) (*button)->gameObject().setActive(true);
    startRoutine(WatchOwnBar(), "WatchOwnBar");
}

// Lets the player's own bar run down before hiding it, as its value may still be above zero when
// spectating begins. A widget without a bar is hidden at once.
engine::Routine GameScreen::WatchOwnBar() {
    while (_playerHealthWidget) {
        auto* bar = _playerHealthWidget->getComponentInChildren<framework::ProgressBar>(true);
        if (!bar || bar->GetValue() <= 0) {
            _playerHealthWidget->setActive(false);
            co_return;
        }
        co_await engine::nextFrame();
    }
}

void GameScreen::update() {
    const float dt = world().time().deltaTime();
    // These two come before the return below, so the damage edge and the stun effect still fade
    // out when there is no tank to follow.
    UpdateDamageEdge(dt);
    UpdateStun(dt);
    combat::Bulwark_MainCamera* camera = MainCamera();
    engine::Camera* cam = camera ? camera->Cam() : nullptr;
    if (!cam || !camera->CurrentTank()) return;
    if (zoomHiderCanvasGroup) {
        // The alpha is 1 at the full zoom's field of view and 0 at the normal one. With 60 for
        // normal and 20 for zoomed, a current 30 gives 1 - 10 / 40 = 0.75. Equal fields of view
        // would divide by zero, so they give 0.
        const float span = camera->orbitCameraFOV - camera->orbitZoomCameraFOV;
        zoomHiderCanvasGroup->setAlpha(span != 0 ? engine::Clamp01(1 - (cam->fieldOfView - camera->orbitZoomCameraFOV) / span)
                                                 : 0);
    }
    // One message at a time: the next waits until the banner has gone inactive. The text is set
    // before the banner is switched on, so the old message does not reappear.
    if (!_notifications.empty() && _universalNotification && !_universalNotification->gameObject().activeSelf()) {
        if (engine::Label* text = _universalNotification->text()) text->setText(_notifications.front());
        _universalNotification->gameObject().setActive(true);
        _notifications.pop_front();
    }
}

void GameScreen::UpdateDamageEdge(float dt) {
    combat::Bulwark_MainCamera* camera = MainCamera();
    if (_getDamageIndicatorTime > 0) _getDamageIndicatorTime -= dt;
    // Without a tank to follow, the time left is dropped and the image begins to fade at once.
    if (!camera || !camera->CurrentTank()) _getDamageIndicatorTime = 0;
    if (!damageBackImage) return;
    const engine::Color colour = damageBackImage->color();
    // Goes toward full while time is left and toward clear after it, taking half a second for the
    // whole way.
    damageBackImage->setColor(colour.withAlpha(engine::MoveTowards(colour.a, _getDamageIndicatorTime > 0 ? 1 : 0, 2 * dt)));
}

// Shows the stun effect while the followed tank's drive reports a positive block value, and fades
// it out otherwise.
void GameScreen::UpdateStun(float dt) {
    combat::Bulwark_MainCamera* camera = MainCamera();
    engine::GameObject* tank = camera ? camera->CurrentTank() : nullptr;
    const auto* drive = tank ? tank->getComponent<combat::PathTankController>() : nullptr;
    if (!_stunCanvasGroup) return;
    const float block = drive ? drive->BlockController() : 0;
    if (block <= 0) {
        // Makes the next stun ease in from nothing again.
        _stunKf = 0;
        _stunCanvasGroup->setAlpha(engine::MoveTowards(_stunCanvasGroup->alpha(), 0, 2 * dt));
        return;
    }
    _stunKf = engine::MoveTowards(_stunKf, 1, 2 * dt);
    // The sine is shifted and halved into 0 to 1, so the effect pulses as the block value changes.
    // _stunKf scales it up over the first half second: at 0.5 the pulse reaches half its height.
    _stunCanvasGroup->setAlpha(std::min(1.0f, _stunKf * (std::sin(3 * block) + 1) / 2));
}

void GameScreen::OnOptionsClick() {
    dispatch(Type::ShowDialog, framework::ShowDialogNotificationParams::Get(framework::ViewName::GameOptionsDialog));
}

// The camera makes the switch; the rest of the screen follows because it asks for the camera's
// current tank each time.
void GameScreen::OnNextAllyClicked() {
    if (combat::Bulwark_MainCamera* camera = MainCamera()) camera->NextAllyTank();
}

void GameScreen::OnPrevAllyClicked() {
    if (combat::Bulwark_MainCamera* camera = MainCamera()) camera->PrevAllyTank();
}

void GameScreen::OnLeaveClicked() {
    // A second press must neither settle the stake nor leave the room again.
    if (_leavButtonPressed) return;
    _leavButtonPressed = true;
    // Leaving settles the open rating stake as lost.
    if (data::DataContext* context = _data.getOrNull(); context && context->user && context->user->user) {
        context->user->user->LiquidateBet(0);
        // Saved before the room is left, so the settled stake is already stored by then.
        context->user->user->Current().Save();
    }
    if (_tandemMultiplayerService) _tandemMultiplayerService->LeaveRoom(true);
}

void GameScreen::onDestroy() {
    _miniMapPanel.reset();
    mainCamera.reset();
    BaseDialogController::onDestroy();
}

}  // namespace ui
