/*
 * Keeps a bar over one tank from the moment SetTarget() binds it until that tank is gone.
 * SetTarget() fills the shared target references and starts Naming(), a routine that waits for the
 * match data and then sets colour and name. Health notifications go through Show(), which redraws
 * only on a change. Each frame update() destroys the widget once its target is lost, while
 * lateUpdate() projects the tank's position to the screen, works the aim marker and fades the
 * body. Nothing is moved or destroyed before SetTarget() has run.
 */
#include "ui/battle/hud/EnemyHealthWidget.h"

#include "combat/aim/BaseTankAnimation.h"
#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/damage/BaseDamageHandler.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/PathTankController.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "framework/ui/ProgressBar.h"
#include "match/BaseGameMode.h"
#include "match/PlayerGameInfo.h"

#include <cmath>

namespace ui {

TL_COMPONENT(EnemyHealthWidget);

void EnemyHealthWidget::describe(engine::Fields& fields) {
    StateIndicatorHost::describe(fields);
    fields.add("height", height);
    fields.add("arrowDelta", arrowDelta);
    fields.add("arrowPeriod", arrowPeriod);
    fields.add("showSpeed", showSpeed);
    fields.add("hideSpeed", hideSpeed);
    fields.add("bodyCanvasGroup", bodyCanvasGroup);
    fields.add("progressBar", progressBar);
    fields.add("playerName", playerName);
    fields.add("arrow", arrow);
    fields.add("arrowTutorial", arrowTutorial);
    fields.add("aimIndicatorCanvasGroup", aimIndicatorCanvasGroup);
    fields.add("aimAnimation", aimAnimation);
    fields.add("ourHealthBarTexture", ourHealthBarTexture);
}

// Both groups start clear, so the bar appears through the fade in lateUpdate() once it has a tank
// and a place.
void EnemyHealthWidget::onAppInitialized() {
    if (bodyCanvasGroup) bodyCanvasGroup->setAlpha(0);
    if (aimIndicatorCanvasGroup) aimIndicatorCanvasGroup->setAlpha(0);
    subscribe(framework::NotificationType::HealthPointsChange, &EnemyHealthWidget::OnHealthPointsChange);
    // The tutorial's arrow points the new player at the first battle's enemy.
    if (arrowTutorial) arrowTutorial->setActive(InFirstTutorialBattle());
}

// The same binding as SetTarget(), for a sender that reaches the widget by message. The argument
// must hold exactly an engine::Ref<engine::GameObject>; a std::any with a raw pointer fails the
// cast and is ignored.
void EnemyHealthWidget::onMessage(std::string_view message, const std::any& argument) {
    if (message != "SetTarget") return;
    if (const auto* target = std::any_cast<engine::Ref<engine::GameObject>>(&argument)) SetTarget(target->getOrNull());
}

// True only while the tutorial runs and the user's count of tutorial battles is still 0. Each link
// to the user's record is tested, so data that is not there yet counts as "no".
bool EnemyHealthWidget::InFirstTutorialBattle() const {
    const data::DataContext* context = _data.getOrNull();
    return _tutorial && _tutorial->IsTutorialRun() && context && context->user && context->user->user &&
           context->user->user->Current().tutorialBattleCount == 0;
}

// Reads the side from the tank's drive and keeps it from then on, so it still answers after the
// tank is gone. While the result is negative, each call asks the drive again.
int EnemyHealthWidget::Team() {
    if (_team >= 0 || !_targetTransform) return _team;
    if (const auto* drive = _targetTransform->getComponent<combat::PathTankController>()) _team = drive->pathIndex;
    return _team;
}

combat::Bulwark_MainCamera* EnemyHealthWidget::MainCamera() {
    if (!mainCamera) mainCamera = combat::Bulwark_MainCamera::Of(world());
    return mainCamera.getOrNull();
}

// A null target changes nothing: _inited stays false and the widget goes on waiting instead of
// destroying itself.
void EnemyHealthWidget::SetTarget(engine::GameObject* target) {
    if (!target) return;
    _inited = true;
    _targetTransform = target;
    _lastPosition = target->transform().position();
    _baseTankAnimation = target->getComponent<combat::BaseTankAnimation>();
    _baseDamageHandler = target->getComponent<combat::BaseDamageHandler>();
    // The tank's stun and fire show under this bar.
    if (_baseDamageHandler) _baseDamageHandler->stateIndicators = engine::Ref<engine::Component>(this);
    // Later values come by notification, which tells of changes only, so the starting health is
    // read here.
    if (_baseDamageHandler) Show(_baseDamageHandler->HitPoints(), _baseDamageHandler->StartHitPoints());
    startRoutine(Naming(), "Naming");
}

// Works in two stages, each waiting a frame at a time. The colours need the game mode and the
// player's own side; the name needs the tank's entry in the match, which may come later.
engine::Routine EnemyHealthWidget::Naming() {
    match::BaseGameMode* mode = nullptr;
    while (!(mode = _gameService ? _gameService->gameMode() : nullptr) || mode->OurPlayerPathIndex() < 0)
        co_await engine::nextFrame();
    // Allies take the player's HUD colour on name, arrow and bar. An enemy keeps the colours the
    // widget was built with.
    if (Team() == mode->OurPlayerPathIndex() && _gameSettings) {
        const data::Color& c = _gameSettings->HUDPlayerColor;
        const engine::Color own{c.r, c.g, c.b, c.a};
        if (playerName) playerName->setColor(own);
        if (arrow) arrow->setColor(own);
        if (engine::Image* fill = progressBar ? progressBar->ForegroundImage() : nullptr) {
            fill->setColor(own);
            if (!ourHealthBarTexture.empty()) fill->setSprite(ourHealthBarTexture);
        }
    }
    // Ends without a name if the tank goes before its entry is found.
    while (_targetTransform) {
        const auto* tank = _targetTransform->getComponent<match::IMatchTank>();
        // Read again after each wait, since the mode found in an earlier frame may no longer be
        // the running one.
        mode = _gameService ? _gameService->gameMode() : nullptr;
        if (const match::PlayerGameInfo* info = tank && mode ? mode->GetGameInfoById(tank->playerGameInfoId()) : nullptr) {
            if (playerName) {
                // Switched off before the text is set, so that tags inside a player's name show as
                // plain characters and do not style the label.
                playerName->setRichText(false);
                playerName->setText(info->name);
            }
            co_return;
        }
        co_await engine::nextFrame();
    }
}

// Skips the redraw when both numbers are the ones last shown. The remembered pair starts as 0 and
// 0, so the first real values get through.
void EnemyHealthWidget::Show(int current, int maximum) {
    if (current == _lastCurrentHitPoints && maximum == _lastMaxHitPoints) return;
    _lastCurrentHitPoints = current;
    _lastMaxHitPoints = maximum;
    if (!progressBar) return;
    // Divided as floats, because 75 / 300 in integers would be 0 where the bar needs 0.25. A
    // maximum of 0 gives an empty bar in place of a division by zero.
    progressBar->SetValue(maximum > 0 ? engine::Clamp01(static_cast<float>(current) / static_cast<float>(maximum)) : 0);
    progressBar->gameObject().setActive(true);
}

// The notification goes out for any damage handler, so those of other tanks are dropped here. The
// sender must pass a BaseDamageHandler*; a pointer of a derived type in the std::any would not
// match the cast.
void EnemyHealthWidget::OnHealthPointsChange(framework::NotificationType, const framework::NotificationParams& params) {
    const auto* changed = std::any_cast<combat::BaseDamageHandler*>(&params);
    if (!changed || !*changed || !_baseDamageHandler || *changed != _baseDamageHandler.getOrNull()) return;
    const int current = (*changed)->HitPoints();
    const int maximum = (*changed)->StartHitPoints();
    // At zero health the target is let go at once, even if the wreck stays in the world, and the
    // next update() removes the widget.
    if (current <= 0) _targetTransform.reset();
    Show(current, maximum);
}

void EnemyHealthWidget::update() {
    // Before SetTarget() the target is empty too, and without this test a new widget would destroy
    // itself.
    if (!_inited) return;
    if (!_targetTransform) {
        gameObject().destroy();
        return;
    }
    // The arrow bobs by arrowDelta either way. arrowPeriod multiplies the time inside the sine, so
    // 4 gives a full swing about every 1.57 seconds (2π / 4).
    if (arrow)
        arrow->transform().setLocalPosition(
            {0, std::sin(static_cast<float>(world().time().time()) * arrowPeriod) * arrowDelta, 0});
}

// Runs in a fixed order: refresh the tank's position, ask for aim assist, place the bar, then fade
// the marker and the body. The aim test therefore reads the body's alpha from the frame before.
void EnemyHealthWidget::lateUpdate() {
    combat::Bulwark_MainCamera* camera = MainCamera();
    engine::Camera* cam = camera ? camera->Cam() : nullptr;
    if (!_inited || !cam) return;
    engine::GameObject* tank = _targetTransform.getOrNull();
    float aimTarget = 0;
    if (tank) {
        _lastPosition = tank->transform().position();
        match::BaseGameMode* mode = _gameService ? _gameService->gameMode() : nullptr;
        const bool enemy = mode && Team() != mode->OurPlayerPathIndex();
        // The view is drawn only to an enemy whose bar shows at least faintly; a fully faded bar
        // means that its tank is hidden.
        if (enemy && bodyCanvasGroup && bodyCanvasGroup->alpha() > 0) {
            // An offset from the tank's position, zero when the tank has no animation component.
            const engine::vec3 centre = _baseTankAnimation ? _baseTankAnimation->CenterPosition() : engine::vec3(0);
            if (camera->AttractToTarget(_lastPosition + centre, tank)) {
                aimTarget = 1;
                // _lastAimAlpha is last frame's target, not the drawn alpha, so the animation
                // plays once when the aim takes hold and not in each frame of the hold.
                if (_lastAimAlpha < 1 && aimAnimation) aimAnimation->play();
            }
        }
    }
    const engine::vec3 screen = cam->worldToScreenPoint(_lastPosition + engine::vec3(0, height, 0));
    transform().setPosition(screen);
    const float dt = world().time().deltaTime();
    if (aimIndicatorCanvasGroup) {
        // Two units of alpha a second: a full fade takes half a second.
        const float aimAlpha = engine::MoveTowards(aimIndicatorCanvasGroup->alpha(), aimTarget, 2 * dt);
        aimIndicatorCanvasGroup->setAlpha(aimAlpha);
        // Clear, the marker shows nowhere (always so over an ally): it is placed in the frame it starts to show.
        if (aimAlpha > 0) {
            // With the tank gone the marker fades out where it last stood.
            if (tank)
                aimIndicatorCanvasGroup->transform().setPosition(cam->worldToScreenPoint(_lastPosition + engine::vec3(0, 1, 0)));
            // Grows as the view narrows, in step with the zoomed tank: an orbit field of view of
            // 60 against a current one of 30 gives a scale of 2.
            aimIndicatorCanvasGroup->transform().setLocalScale(engine::vec3(camera->orbitCameraFOV / cam->fieldOfView));
        }
    }
    // Behind the camera the widget hides whether or not the tank is in sight, which costs a cast for each point.
    const bool hidden = screen.z < 0 || (_baseTankAnimation && !_baseTankAnimation->IsVisibleLately());
    if (bodyCanvasGroup)
        bodyCanvasGroup->setAlpha(
            engine::MoveTowards(bodyCanvasGroup->alpha(), hidden ? 0 : 1, (hidden ? hideSpeed : showSpeed) * dt));
    // About the tank, so that the other tanks' minimap icons are not asked.
    using framework::NotificationType;
    // Sent in every frame that has a tank, not only when the state changes.
    if (tank)
        dispatchAbout(hidden ? NotificationType::HideEnemyHealthWidget : NotificationType::ShowEnemyHealthWidget, tank, tank);
    _lastAimAlpha = aimTarget;
}

}  // namespace ui
