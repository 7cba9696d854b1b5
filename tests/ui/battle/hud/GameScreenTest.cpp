/*
 * Opens the battle screen through the dialog manager and drives it as the game would: by
 * notifications, by feeding touches and by stepping frames. The fixture builds a camera rig and a
 * tank but does not join them, so a test that needs a followed tank calls SetTarget itself. Tests
 * then read the result from the screen's object tree by path, or from the few queries the screen
 * offers. Settings and input are shared beyond one test, so a test that changes them puts them
 * back.
 */
#include "framework/UIFixture.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/tank/Bulwark_Settings.h"
#include "combat/tank/Bulwark_UIDragController.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "ui/battle/hud/GameScreen.h"
#include "ui/battle/hud/JoystickPositionController.h"

#include <string>

namespace ui::testing {
namespace {

using framework::NotificationType;

/// The battle screen as the game opens it, over a battle camera that follows a tank.
class GameScreenTest : public framework::UITest {
protected:
    // The camera starts without a target, which the message test relies on. The cast gives null if
    // the dialog is not a GameScreen. The three frames run here count towards anything timed from
    // the opening of the screen.
    GameScreenTest() {
        engine::GameObject& rig = world.createObject("MainCamera");
        rig.createChild("pivot").addComponent<engine::Camera>();
        camera = &rig.addComponent<combat::Bulwark_MainCamera>();
        tank = &world.createObject("Tank");
        screen = dynamic_cast<GameScreen*>(&dialogs->createDialog(
            framework::ViewName::GameScreen,
            framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud));
        frames(3);
    }
    // The path must exist under the screen, because the result of find is dereferenced at once.
    engine::GameObject& Part(const std::string& path) const { return *screen->gameObject().find(path); }
    engine::Color Crosshair() const { return Part("Crosshair").getComponent<engine::Image>()->color(); }

    combat::Bulwark_MainCamera* camera = nullptr;
    engine::GameObject* tank = nullptr;
    GameScreen* screen = nullptr;
};

// No frame is stepped between a dispatch and its check, so the colour has to change inside the
// notification handler. The alpha of 0.8 is the same in both colours; only the tint changes.
TEST_F(GameScreenTest, TheCrosshairIsRedWhileATankIsOutlined) {
    ASSERT_NE(screen, nullptr);
    engine::GameObject& enemy = world.createObject("Enemy");
    engine::GameObject& other = world.createObject("Other");
    const engine::Color red{1, 0, 0, 0.8f}, white{1, 1, 1, 0.8f};
    dispatch(NotificationType::ObjectOutlined, &enemy);
    EXPECT_EQ(Crosshair(), red);
    dispatch(NotificationType::ObjectOutlinedAbort, &other);
    EXPECT_EQ(Crosshair(), red) << "another tank's outline ending changes nothing";
    dispatch(NotificationType::ObjectOutlinedAbort, &enemy);
    EXPECT_EQ(Crosshair(), white);
}

TEST_F(GameScreenTest, MessagesWaitForATankAndThenShowOneAfterAnother) {
    dispatch(NotificationType::UniversalNotification, std::string("first"));
    dispatch(NotificationType::UniversalNotification, std::string("second"));
    frames(5);
    // Five frames pass without a target and neither message is taken, so both are still counted.
    EXPECT_EQ(screen->QueuedMessages(), 2u) << "no tank yet";
    camera->SetTarget(*tank);
    frames(1);
    // The count leaves out the message on display: one frame after the target is set, "first" is
    // showing and only "second" waits.
    EXPECT_EQ(screen->QueuedMessages(), 1u);
    // The child count is asked first so that an empty list ends in the ASSERT below and not in a
    // read of a child that is not there.
    engine::GameObject* banner = Part("Messages").childCount() ? &Part("Messages").child(0) : nullptr;
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(banner->find("Text")->getComponent<engine::Label>()->text(), "first");
    frames(90);  // the banner's animation plays out
    EXPECT_EQ(screen->QueuedMessages(), 0u);
    // The same banner object is read again, so the second message must reuse it and not bring a
    // new child.
    EXPECT_EQ(banner->find("Text")->getComponent<engine::Label>()->text(), "second");
}

TEST_F(GameScreenTest, WithNoLivesLeftThePlayerWatchesAndMayLeave) {
    camera->SetTarget(*tank);
    dispatch(NotificationType::SpectatorMode);
    frames(1);
    EXPECT_TRUE(screen->InSpectatorMode());
    // The driving and firing controls go together with the crosshair, while TurnAround, under the
    // same Controls parent, stays; the parent itself therefore cannot simply be switched off.
    for (const char* hidden : {"Controls/Joystick", "Controls/Fire", "Controls/Zoom", "Controls/Abilities", "Crosshair"})
        EXPECT_FALSE(Part(hidden).activeSelf()) << hidden;
    EXPECT_TRUE(Part("Controls/TurnAround").activeSelf());
    for (const char* shown : {"Spectator/Previous", "Spectator/Leave", "Spectator/Next"})
        EXPECT_TRUE(Part(shown).activeSelf()) << shown;
}

TEST_F(GameScreenTest, TheOpeningTextShowsForItsTwoAndAHalfSeconds) {
    EXPECT_TRUE(Part("BattleText").activeSelf());
    // With the constructor's 3 frames this makes 63, or 2.1 s, still short of the 75 frames in 2.5
    // s; the 20 below make 83, about 2.77 s, and the text is gone.
    frames(60);  // 2 s at 30 a second
    EXPECT_TRUE(Part("BattleText").activeSelf());
    frames(20);
    EXPECT_FALSE(Part("BattleText").activeSelf());
}

TEST_F(GameScreenTest, OneFingerDrivesWhileAnotherAims) {
    camera->SetTarget(*tank);
    // As the game asks the interface whether a finger lands on it.
    engine::Input::setOverInterfaceTest([this](engine::vec2 at) { return canvasSystem.events().isOverInterface(at); });
    auto* stick = Part("Controls/Joystick").getComponent<JoystickPositionController>();
    engine::Input::feedTouch(1, {180, 170}, true);  // on the stick
    engine::Input::feedTouch(2, {900, 400}, true);  // on the view
    // Both fingers are seen as down before either moves, so the stick has its finger by the time
    // the drag comes.
    frames(2);
    engine::Input::feedTouchMove(1, {180, 230});
    engine::Input::feedTouchMove(2, {940, 400});
    frames(2);
    EXPECT_TRUE(stick->HoldsFinger());
    EXPECT_GT(stick->VerticalInput(), 0);
    EXPECT_TRUE(combat::Bulwark_UIDragController::fingerPress) << "the stick's finger does not count as aiming";
    engine::Input::feedTouch(1, {180, 230}, false);
    engine::Input::feedTouch(2, {940, 400}, false);
    frames(2);
    // The function set above captures this test, and the input state outlives it, so it is
    // replaced by an empty one before the fixture goes.
    engine::Input::setOverInterfaceTest({});
}

TEST_F(GameScreenTest, TheTouchControlsShowOnlyWhenTheGameIsPlayedByTouch) {
    EXPECT_TRUE(Part("Controls").activeSelf()) << "the shipped settings play by touch";
    const auto settings = combat::Bulwark_Settings::Instance();
    const combat::ControllerType shipped = settings->controllerType;
    settings->controllerType = combat::ControllerType::Keyboard;
    auto* keyboardScreen = dynamic_cast<GameScreen*>(&dialogs->createDialog(
        framework::ViewName::GameScreen,
        framework::DialogCreationOptions::DisplayWithoutAnimation | framework::DialogCreationOptions::NoShroud));
    // Put back ahead of the ASSERT, which would leave the test early and hand the keyboard setting
    // to later tests. The new screen has made its choice by the time createDialog returns, so this
    // does not bring its controls back.
    settings->controllerType = shipped;
    ASSERT_NE(keyboardScreen, nullptr);
    EXPECT_FALSE(keyboardScreen->gameObject().find("Controls")->activeSelf());
    EXPECT_TRUE(keyboardScreen->gameObject().find("Crosshair")->activeSelf()) << "the crosshair stays";
}

}  // namespace
}  // namespace ui::testing
