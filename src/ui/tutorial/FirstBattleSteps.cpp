// The first tutorial battle's steps of the tutorial dialog: drive, look, turn, drive again, find the enemy, zoom,
// fire, use the ability and destroy the enemy.
#include "combat/aim/BaseTankAnimation.h"
#include "combat/aim/BotPathTankGunController.h"
#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/damage/BaseDamageHandler.h"
#include "combat/tank/BotPathTankController.h"
#include "combat/tank/PlayerPathTankController.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "framework/util/MathExt.h"
#include "match/BaseGameMode.h"
#include "match/PointsCaptureGameMode.h"
#include "match/TandemMultiplayerService.h"
#include "services/tutorial/TutorialDestinationPoint.h"
#include "ui/battle/hud/GameScreen.h"
#include "ui/battle/hud/JoystickPositionController.h"
#include "ui/tutorial/MainMenuTutorialDialog.h"

#include <cmath>

namespace ui::tutorial {

namespace {

/// Canvas units a second at which a newly shown control slides home.
constexpr float kSlideSpeed = 1000;
/// The camera heading that the look step asks for, and how far from it counts.
constexpr float kLookHeading = 70;
// In degrees: with a heading of 70, the look step ends once the camera points between 40 and 100.
constexpr float kLookTolerance = 30;
constexpr float kTurnTolerance = 1;
// Measured in viewport units, where the whole view is 1 wide and 1 high: 0.05 is a twentieth of
// it.
constexpr float kAimCentreDistance = 0.05f;
// Caps the rate at which the camera turns to the enemy. The rate grows by one a second, so it
// takes about three seconds to get here.
constexpr float kMaxTurnSpeed = 3;

// Brings the yaw into the range from 0 to 360. fmod keeps the sign of its input, so -30 stays -30
// and needs the added turn to become 330.
float Heading(const engine::Transform& t) {
    float y = std::fmod(t.eulerAngles().y, 360.0f);
    return y < 0 ? y + 360 : y;
}

/// The middle of a tank's hull, where the sight is put on it.
engine::vec3 AimPoint(engine::GameObject& tank) {
    const auto* animation = tank.getComponentInChildren<combat::BaseTankAnimation>();
    return animation ? animation->transform().position() + animation->CenterPosition() : tank.transform().position();
}

// Gives the short way round for a difference of headings: 340 becomes -20 and -190 becomes 170.
float Wrap180(float degrees) {
    while (degrees > 180) degrees -= 360;
    while (degrees < -180) degrees += 360;
    return degrees;
}

}  // namespace

// Looks the camera up once and again whenever the kept reference is empty. The result can still be
// null, so callers test it.
combat::Bulwark_MainCamera* MainMenuTutorialDialog::MainCamera() {
    if (!mainCamera) mainCamera = world().findObjectOfType<combat::Bulwark_MainCamera>();
    return mainCamera.getOrNull();
}

// Null while the battle screen is not open, or when the dialog open under that name is of another
// type.
GameScreen* MainMenuTutorialDialog::Screen() const {
    return _dialogsService ? dynamic_cast<GameScreen*>(_dialogsService->GetOpenedDialogByName(framework::ViewName::GameScreen))
                           : nullptr;
}

JoystickPositionController* MainMenuTutorialDialog::Joystick() const {
    GameScreen* screen = Screen();
    engine::GameObject* control = screen ? screen->JoystickControl() : nullptr;
    return control ? control->getComponent<JoystickPositionController>() : nullptr;
}

// Polls once a frame and has no time limit; a screen that is already open ends the loop without a
// wait.
engine::Routine MainMenuTutorialDialog::WaitForScreen() {
    while (!Screen()) co_await engine::nextFrame();
}

// Does nothing when there is no camera, no current tank or no player controller on it. A caller
// that needs the hold to take effect has to call again once the tank exists.
void MainMenuTutorialDialog::HoldTank(bool held) {
    combat::Bulwark_MainCamera* camera = MainCamera();
    engine::GameObject* tank = camera ? camera->CurrentTank() : nullptr;
    if (auto* drive = tank ? tank->getComponent<combat::PlayerPathTankController>() : nullptr) drive->tutorialBlock = held;
}

// Returns the untriggered marker within half a unit of the second target, and places one only if
// there is none. That lets the turn step and the drive step share one marker instead of stacking
// two.
engine::GameObject* MainMenuTutorialDialog::SecondMarker() {
    const engine::vec3 at = _tutorialSettings ? _tutorialSettings->target2PositionInFirstBattle : engine::vec3(0);
    for (services::TutorialDestinationPoint* point : world().findObjectsOfType<services::TutorialDestinationPoint>())
        if (!point->isTriggered && glm::distance(point->transform().position(), at) < 0.5f) return &point->gameObject();
    return PlaceMarker(at, 1, false);
}

engine::GameObject* MainMenuTutorialDialog::PlaceMarker(engine::vec3 position, float scale, bool keep) {
    // Callers get null without settings or a prefab. A step that waits for its marker to vanish
    // then goes straight on.
    if (!_tutorialSettings || !_tutorialSettings->worldMoveToPrefab) return nullptr;
    engine::GameObject& marker = _tutorialSettings->worldMoveToPrefab->instantiate(world(), position, engine::quat(1, 0, 0, 0));
    marker.transform().setLocalScale({scale, scale, scale});
    // A kept marker has its point switched off and counts as triggered, so SecondMarker passes
    // over it.
    if (keep)
        if (auto* point = marker.getComponent<services::TutorialDestinationPoint>())
            point->setEnabled(false), point->isTriggered = true;
    return &marker;
}

// Puts `moving` on the dialog's centre, waits, then slides it home while the backdrop fades with
// the distance left. `control` is what gets lifted and may be the parent of the moving part.
// Callers must check their own references afterwards, as the control can be destroyed on the way.
engine::Routine MainMenuTutorialDialog::SlideIn(engine::GameObject& control, engine::GameObject& moving) {
    // Home is the authored place in canvas units, whether or not the canvas has laid the control out yet.
    engine::RectTransform* rect = engine::RectOf(moving);
    if (!rect) co_return;
    engine::Ref<engine::RectTransform> part(rect);
    ForceLayout(moving);
    // Must be read before the part is moved, as this is where the slide ends.
    const engine::vec2 home = rect->anchoredPosition();
    Lift(control);
    const engine::RectTransform* parent = rect->parentRect();
    const engine::vec2 centre(gameObject().transform().position());
    // Anchored and local positions differ by a fixed offset, so shifting one by a distance shifts
    // the other equally. With home (100, 50), local position (400, -200) and the centre at (0, 0),
    // the new anchored position is (-300, 250).
    const engine::vec2 local = parent ? parent->screenToLocal(centre).value_or(home) : home;
    // The anchored position that puts the pivot on the dialog's centre.
    rect->setAnchoredPosition(home + local - engine::vec2(moving.transform().localPosition()));
    co_await engine::seconds(_tutorialSettings ? _tutorialSettings->buttonShowTime : 1.0f);
    if (!part) co_return;
    // The lower bound keeps the fade below from dividing by zero when the part starts at home.
    const float initial = std::max(0.001f, glm::length(part->anchoredPosition() - home));
    for (;;) {
        if (!part) co_return;
        const engine::vec2 now = part->anchoredPosition();
        const float d = glm::length(now - home);
        if (d <= 0) break;
        // At 1000 units a second, a frame of 0.016 seconds moves the part 16 units. When no more
        // than one step is left the part is set to home exactly, which avoids overshooting and
        // brings the distance to the 0 that ends the loop.
        const float step = kSlideSpeed * world().time().deltaTime();
        part->setAnchoredPosition(d <= step ? home : now + (home - now) / d * step);
        SetBackdropAlpha(d / initial);
        co_await engine::nextFrame();
    }
}

engine::Routine MainMenuTutorialDialog::WelcomeToBattleGround() {
    if (_title) _title->setText("");
    co_await WaitForScreen();
    // The tank stands still and the view stays put until their steps free them.
    HoldTank(true);
    // Stays set until MoveCameraWithDelay clears it.
    if (combat::Bulwark_MainCamera* camera = MainCamera()) camera->disableInput = true;
    ShowStepBubble();
    co_await engine::seconds(_tutorialSettings ? _tutorialSettings->wellcomeDuration : 4.0f);
    // Repeated because the first call has no effect if the tank had not appeared yet; by the end
    // of the welcome it may have.
    HoldTank(true);
    CheckAndPost();
}

engine::Routine MainMenuTutorialDialog::ShowJoystickWithDelay() {
    if (_title) _title->setText("");
    co_await WaitForScreen();
    // Relies on WaitForScreen having just ended with the screen open.
    GameScreen& screen = *Screen();
    ShowStepBubble(screen.JoystickControl());
    screen.SetJoystick(true);
    JoystickPositionController* stick = Joystick();
    engine::GameObject* control = screen.JoystickControl();
    if (!stick || !control) co_return CloseWithoutPost();
    engine::Ref<JoystickPositionController> joystick(stick);
    // Saved before SlideIn displaces the stick, so the stored position is the one it belongs in.
    stick->SaveOriginalPosition();
    // Input and the stick's return to its place are off during the slide, so neither the player
    // nor the stick itself works against SlideIn. Both come back on once the slide has ended.
    stick->disableHideAlpha = stick->disableMoveToOriginalPosition = stick->disableInput = true;
    // Forward is the one direction left open, since this step asks for driving straight ahead.
    stick->disableLeft = stick->disableRight = stick->disableBackward = true;
    stick->disableForward = false;
    engine::GameObject* base = stick->Base();
    co_await SlideIn(*control, base ? *base : *control);
    if (!joystick) co_return;
    ShowHand(_verticalMoveHandCursor.getOrNull(), base ? base : control);
    joystick->disableMoveToOriginalPosition = false;
    joystick->disableInput = false;
    HoldTank(false);
    // The Ref turns empty when the marker is destroyed, and that ends the step. A marker that
    // could not be placed is empty from the start.
    engine::Ref<engine::GameObject> marker(
        PlaceMarker(_tutorialSettings ? _tutorialSettings->targetPositionInFirstBattle : engine::vec3(0), 1, false));
    while (_tutorialService && !_tutorialService->IsJoystickMoved()) co_await engine::nextFrame();
    if (_verticalMoveHandCursor) _verticalMoveHandCursor->setActive(false);
    if (joystick) joystick->disableHideAlpha = false;
    GiveBack();
    while (marker) co_await engine::nextFrame();
    // Closes the last open direction, so the stick cannot carry the tank past the marker while the
    // next steps run.
    if (joystick) joystick->disableForward = true;
    CheckAndPost();
}

engine::Routine MainMenuTutorialDialog::MoveCameraWithDelay() {
    ShowStepBubble();
    SetBackdropShown(false);
    combat::Bulwark_MainCamera* camera = MainCamera();
    if (!camera) co_return CloseWithoutPost();
    engine::Ref<combat::Bulwark_MainCamera> cameraRef(camera);
    camera->disableInput = false;
    // The hand appears at mid-height, a little right of the centre: 0.65 of the view's width.
    if (engine::Camera* cam = camera->Cam())
        ShowHandAtScreen(_cameraMoveHandCursor.getOrNull(), engine::vec2(cam->viewportToScreenPoint({0.65f, 0.5f, 0})));
    while (cameraRef && std::abs(Heading(cameraRef->transform()) - kLookHeading) > kLookTolerance) co_await engine::nextFrame();
    if (_cameraMoveHandCursor) _cameraMoveHandCursor->setActive(false);
    CheckAndPost();
}

engine::Routine MainMenuTutorialDialog::ShowRotateTankWithDelay() {
    if (_title) _title->setText("");
    co_await WaitForScreen();
    ShowStepBubble();
    SetBackdropAlpha(0);
    JoystickPositionController* stick = Joystick();
    if (!stick) co_return CloseWithoutPost();
    engine::Ref<JoystickPositionController> joystick(stick);
    // The reverse of the first drive: forward and back are shut, left and right are open, so the
    // tank can turn but not leave its place.
    stick->disableHideAlpha = stick->disableForward = stick->disableBackward = true;
    stick->disableLeft = stick->disableRight = false;
    engine::GameObject* base = stick->Base();
    ShowHand(_horizontalMoveHandCursor.getOrNull(), base ? base : &stick->gameObject());
    // The marker to turn towards is there from the start of the turn, or the player has nothing to turn to; the
    // next step drives into this same marker.
    SecondMarker();
    // The flag is still set from the first drive; without this reset the wait below would end
    // before the player touches the stick.
    if (_tutorialService) _tutorialService->setIsJoystickMoved(false);
    while (_tutorialService && !_tutorialService->IsJoystickMoved()) co_await engine::nextFrame();
    const engine::vec3 target = _tutorialSettings ? _tutorialSettings->target2PositionInFirstBattle : engine::vec3(0);
    // The signed angle from the tank's heading to the second target. With the target at 10 and the
    // heading at 350, the raw -340 wraps to 20. No tank gives 0, which ends the loop below instead
    // of holding the tutorial up for ever.
    auto delta = [&]() -> float {
        combat::Bulwark_MainCamera* camera = MainCamera();
        engine::GameObject* tank = camera ? camera->CurrentTank() : nullptr;
        if (!tank) return 0;
        const engine::Transform& t = tank->transform();
        return Wrap180(framework::MathExt::CalculateHorizontalAngle(t.position(), target) - Heading(t));
    };
    while (std::abs(delta()) > kTurnTolerance) {
        // The hand hides while the player steers and returns when the stick is let go, until the
        // tank is within one degree.
        if (_horizontalMoveHandCursor && joystick) _horizontalMoveHandCursor->setActive(joystick->horizontalInput == 0);
        co_await engine::nextFrame();
    }
    if (_horizontalMoveHandCursor) _horizontalMoveHandCursor->setActive(false);
    if (joystick) {
        joystick->disableForward = false;
        // Set up for the next step, which drives straight into the marker the tank now faces.
        joystick->disableLeft = joystick->disableRight = joystick->disableBackward = true;
    }
    CheckAndPost();
}

engine::Routine MainMenuTutorialDialog::MoveToSecondPointWithDelay() {
    ShowStepBubble();
    if (JoystickPositionController* stick = Joystick()) stick->disableInput = false;
    SetBackdropShown(false);
    // Normally the marker the turn step put there; the step lasts until that object is gone.
    engine::Ref<engine::GameObject> marker(SecondMarker());
    if (_tutorialService) _tutorialService->setIsJoystickMoved(false);
    while (marker) co_await engine::nextFrame();
    CheckAndPost();
}

engine::Routine MainMenuTutorialDialog::SpawnAndAimEnemyWithDelay() {
    ShowStepBubble();
    if (JoystickPositionController* stick = Joystick()) {
        stick->disableInput = true;
        stick->disableHideAlpha = false;
    }
    HoldTank(true);
    SetBackdropShown(false);
    auto* mode = _gameService ? dynamic_cast<match::PointsCaptureGameMode*>(_gameService->gameMode()) : nullptr;
    if (!mode) co_return CloseWithoutPost();
    // There are two path indices, so `1 - index` is the other side: 0 gives 1 and 1 gives 0.
    const std::int32_t id = mode->AddBotGameInfo(mode->VersusBotName(), 1 - mode->OurPlayerPathIndex(), 0);
    const std::int32_t view = mode->InstantinateBot(_tutorialSettings ? _tutorialSettings->enemyInitPosition : 10, id);
    // Cleared first, so an enemy left from an earlier run is not taken for the new one. The
    // reference is static and is read again by DestroyEnemyWithDelay.
    bot() = nullptr;
    // The new tank may not be findable in the same frame, so the search by view id goes on for up
    // to 30 frames. If it still fails, the dialog closes without posting.
    for (int frame = 0; frame < 30 && !bot(); ++frame) {
        for (combat::BaseDamageHandler* handler : world().findObjectsOfType<combat::BaseDamageHandler>())
            if (handler->relayViewId() == view) bot() = &handler->gameObject();
        if (!bot()) co_await engine::nextFrame();
    }
    if (!bot()) co_return CloseWithoutPost();
    co_await engine::nextFrame();
    if (engine::GameObject* enemy = bot().getOrNull()) {
        // With its driving and its gun switched off, the enemy is a standing target that does not
        // shoot back.
        if (auto* drive = enemy->getComponent<combat::BotPathTankController>()) drive->setEnabled(false);
        if (auto* gun = enemy->getComponentInChildren<combat::BotPathTankGunController>(true)) gun->setEnabled(false);
        enemy->transform().rotateAroundUp(90);
        // The enemy lasts until the last step of the battle asks for its end.
        if (auto* handler = enemy->getComponent<combat::BaseDamageHandler>()) {
            if (_tutorialSettings) handler->SetStartHitPoints(_tutorialSettings->botHipPointsOnFirstBattle);
            handler->SetHitPointsFloor(1);
        }
    }
    float speed = 0;
    while (bot()) {
        combat::Bulwark_MainCamera* camera = MainCamera();
        engine::Camera* cam = camera ? camera->Cam() : nullptr;
        if (!cam) break;
        // Starting from 0 makes the camera ease into the turn instead of jerking towards the
        // enemy.
        if (speed < kMaxTurnSpeed) speed += world().time().deltaTime();
        const engine::vec3 aim = AimPoint(*bot());
        const engine::vec3 viewport = cam->worldToViewportPoint(aim);
        // The depth test is needed because a point behind the camera can project onto the middle
        // of the view too.
        if (glm::length(engine::vec2(viewport) - engine::vec2(0.5f)) <= kAimCentreDistance && viewport.z > 0) break;
        engine::Transform& t = camera->transform();
        const engine::quat from = t.rotation();
        // lookAt serves to work out the wanted rotation, which is then replaced by a part of the
        // way there. With a frame of 0.02 seconds and a speed of 1.5, that is 3 percent of the
        // remaining turn. The limit of 1 keeps a long frame from turning past the target.
        t.lookAt(aim);
        const engine::quat to = t.rotation();
        t.setRotation(glm::slerp(from, to, std::min(1.0f, world().time().deltaTime() * speed)));
        camera->RefreshOrbitComponent();
        co_await engine::nextFrame();
    }
    co_await engine::nextFrame();
    while (_tutorialService && !_tutorialService->IsEnemyAimed()) co_await engine::nextFrame();
    CheckAndPost();
}

// Serves both the zoom and the fire step; `fire` picks the control, the key and what happens to
// the button afterwards.
engine::Routine MainMenuTutorialDialog::ShowControlWithDelay(bool fire) {
    ShowStepBubble();
    GameScreen* screen = Screen();
    engine::GameObject* control = screen ? (fire ? screen->FireControl() : screen->ZoomControl()) : nullptr;
    if (!control) co_return CloseWithoutPost();
    engine::Ref<engine::GameObject> controlRef(control);
    fire ? screen->SetFireButton(true) : screen->SetZoomButton(true);
    auto* button = control->getComponent<engine::Button>();
    // Disabled during the slide, so a tap on the moving button does not count as the step's
    // answer.
    if (button) button->setEnabled(false);
    co_await SlideIn(*control, *control);
    if (!controlRef) co_return;
    if (button) button->setEnabled(true);
    GiveBack();
    if (fire) SetBackdropShown(false);
    ShowHand(_tapHandCursor.getOrNull(), control);
    Lift(*control);
    bool done = false;
    // The hook writes to a local of this routine, so it has to be switched off before the routine
    // ends. A control without a button can still be answered by key.
    if (button) Hook(*button, [&done] { done = true; });
    // The key does what the button does.
    const engine::Key key = fire ? engine::Key::Space : engine::Key::Z;
    while (!done) {
        if (engine::Input::keyDown(key) || (fire && engine::Input::mouseButtonDown(engine::MouseButton::Middle))) break;
        co_await engine::nextFrame();
    }
    // A tap after this point must no longer reach `done`, which goes away with the routine.
    for (auto& hook : _hooks) *hook = false;
    if (_tapHandCursor) _tapHandCursor->setActive(false);
    GiveBack();
    // The fire control rests until the ability step gives it back.
    if (fire && button) button->setEnabled(false);
    CheckAndPost();
}

engine::Routine MainMenuTutorialDialog::UseAbilityWithDelay() {
    ShowStepBubble();
    GameScreen* screen = Screen();
    engine::GameObject* abilities = screen ? screen->AbilityControls() : nullptr;
    if (!abilities) co_return CloseWithoutPost();
    screen->SetAbilityButtons(true);
    SetBackdropShown(false);
    co_await engine::nextFrame();
    Lift(*abilities);
    bool done = false;
    // Every ability button is hooked to the same flag, so using one of them is enough. The keys 1
    // to 3 count as well.
    for (engine::Button* button : abilities->getComponentsInChildren<engine::Button>()) {
        Hook(*button, [&done] { done = true; });
        ShowHand(_tapHandCursor.getOrNull(),
                 button->gameObject().find("Icon") ? button->gameObject().find("Icon") : &button->gameObject());
    }
    static constexpr engine::Key kAbilityKeys[] = {engine::Key::Alpha1, engine::Key::Alpha2, engine::Key::Alpha3};
    while (!done) {
        bool key = false;
        for (engine::Key k : kAbilityKeys) key = key || engine::Input::keyDown(k);
        if (key) break;
        co_await engine::nextFrame();
    }
    for (auto& hook : _hooks) *hook = false;
    if (_tapHandCursor) _tapHandCursor->setActive(false);
    GiveBack();
    // The screen is asked for afresh, as the earlier pointer may be stale after the wait. This
    // returns the fire button that the fire step left disabled.
    if (GameScreen* again = Screen())
        if (engine::GameObject* fire = again->FireControl())
            if (auto* button = fire->getComponent<engine::Button>()) button->setEnabled(true);
    CheckAndPost();
}

engine::Routine MainMenuTutorialDialog::DestroyEnemyWithDelay() {
    ShowStepBubble();
    SetBackdropShown(false);
    // Lowers the floor of 1 set at the spawn; until then no shot could bring the enemy to zero.
    if (engine::GameObject* enemy = bot().getOrNull())
        if (auto* handler = enemy->getComponent<combat::BaseDamageHandler>()) handler->SetHitPointsFloor(0);
    // An enemy that no longer exists counts as destroyed, so the step also ends if it vanished
    // earlier. One without a damage handler counts as alive until its object is gone.
    auto alive = [] {
        engine::GameObject* enemy = bot().getOrNull();
        auto* handler = enemy ? enemy->getComponent<combat::BaseDamageHandler>() : nullptr;
        return enemy && (!handler || handler->HitPoints() > 0);
    };
    while (alive()) co_await engine::nextFrame();
    // Progress is recorded only when a user table is loaded. Both fields are set before Save, so
    // the stage and the step are stored together; without the tutorial service the step falls back
    // to the index of GameStep9.
    if (_data && _data->user && _data->user->user) {
        data::UserRecord& user = _data->user->user->Current();
        user.completeTutorialStages = services::TutorialStage::FirstBattleWon;
        user.lastTutorialStep = _tutorialService ? _tutorialService->TutorialStep() : services::StepIndexOf(Type::GameStep9);
        user.Save();
    }
    CheckOnly();
}

}  // namespace ui::tutorial
