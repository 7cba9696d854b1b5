/*
 * Feeds keyboard, mouse, touch and text events by hand into the static Input state and checks what
 * a game would read back within a frame. Events take effect as they are fed, while endFrame clears
 * what lasts for one frame, such as presses, releases and typed text. The order of feeding,
 * reading and calling NextFrame is therefore what each test is about. Input belongs to no object,
 * so the fixture resets it around each test to keep keys, axes and listeners from leaking into the
 * next.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

class InputState : public ::testing::Test {
protected:
    void SetUp() override { Input::reset(); }
    void TearDown() override { Input::reset(); }
    // The tests that check one-frame facts must read them before this call, since it starts the
    // next frame's record.
    static void NextFrame() { Input::endFrame(1.0 / 30); }
};

TEST_F(InputState, AKeyGoesDownOnceIsHeldAndComesUpOnce) {
    Input::feedKey(Key::W, true);
    EXPECT_TRUE(Input::keyDown(Key::W));
    EXPECT_TRUE(Input::key(Key::W));
    NextFrame();
    Input::feedKey(Key::W, true);  // the keyboard repeating
    EXPECT_FALSE(Input::keyDown(Key::W)) << "a held key is not pressed again";
    EXPECT_TRUE(Input::key(Key::W));
    Input::feedKey(Key::W, false);
    EXPECT_TRUE(Input::keyUp(Key::W));
    NextFrame();
    EXPECT_FALSE(Input::key(Key::W));
    EXPECT_FALSE(Input::keyUp(Key::W));
}

TEST_F(InputState, ATapWithinOneFrameIsStillSeen) {
    Input::feedKey(Key::Alpha1, true);
    // The release comes before any frame has ended, so the press must outlive it: down, up and
    // held all read true until NextFrame.
    Input::feedKey(Key::Alpha1, false);
    EXPECT_TRUE(Input::keyDown(Key::Alpha1));
    EXPECT_TRUE(Input::keyUp(Key::Alpha1));
    EXPECT_TRUE(Input::key(Key::Alpha1)) << "held for the frame it was pressed in";
    NextFrame();
    EXPECT_FALSE(Input::keyDown(Key::Alpha1));
    EXPECT_FALSE(Input::key(Key::Alpha1));
}

TEST_F(InputState, NamedAxesReadTheirKeys) {
    struct Case {
        std::vector<Key> held;
        float horizontal, vertical;
    };
    for (const auto& c : {Case{{}, 0, 0}, Case{{Key::D}, 1, 0}, Case{{Key::A, Key::W}, -1, 1},
                          Case{{Key::Left, Key::Right}, 0, 0}, Case{{Key::Down}, 0, -1}}) {
        // Without this reset the keys of one case would still be held in the next: D from the
        // second case would cancel A in the third and give 0 instead of -1.
        Input::reset();
        for (Key k : c.held) Input::feedKey(k, true);
        EXPECT_EQ(Input::axis("Horizontal"), c.horizontal);
        EXPECT_EQ(Input::axis("Vertical"), c.vertical);
    }
    // The first list pushes the axis towards 1 and the second towards -1, so Q alone reads -1.
    Input::defineAxis("Turret", {Key::E}, {Key::Q});
    Input::feedKey(Key::Q, true);
    EXPECT_EQ(Input::axis("Turret"), -1);
    EXPECT_EQ(Input::axis("No such axis"), 0);
    EXPECT_EQ(ParseKey("Left Shift"), Key::LeftShift);
    EXPECT_EQ(ParseKey("z"), Key::Z);
    // An unknown name gives an empty result rather than some default key.
    EXPECT_FALSE(ParseKey("hyperspace"));
}

TEST_F(InputState, TheMouseIsAFingerThatKnowsWhereItBegan) {
    Input::setOverInterfaceTest([](vec2 p) { return p.x < 100; });  // a panel along the left edge
    Input::feedMouseMove({50, 50});
    EXPECT_TRUE(Input::fingers().empty()) << "no finger until the button is down";
    Input::feedMouseButton(MouseButton::Left, true, {50, 50});
    ASSERT_EQ(Input::fingers().size(), 1u);
    EXPECT_TRUE(Input::fingers()[0].startedOverGui);
    EXPECT_TRUE(Input::fingers()[0].isMouse);
    EXPECT_TRUE(Input::fingers(/*ignoreStartedOverGui=*/true).empty());
    NextFrame();
    Input::feedMouseMove({80, 40});
    const Finger f = Input::fingers()[0];
    // The delta is measured from the place in the frame before: 80 - 50 = 30 and 40 - 50 = -10.
    EXPECT_EQ(f.screenDelta, vec2(30, -10));
    EXPECT_EQ(f.scaledDelta, vec2(30, -10)) << "pixels a frame on a desktop";
    EXPECT_FALSE(f.down);
    Input::feedMouseButton(MouseButton::Left, false, {80, 40});
    // A lifted finger leaves fingers() at once but stays in allFingers() until the frame ends, so
    // that its up flag can still be read.
    EXPECT_TRUE(Input::fingers().empty());
    ASSERT_EQ(Input::allFingers().size(), 1u);
    EXPECT_TRUE(Input::allFingers()[0].up);
    NextFrame();
    EXPECT_TRUE(Input::allFingers().empty());
    // The middle button fires without making a finger.
    Input::feedMouseButton(MouseButton::Middle, true, {500, 300});
    EXPECT_TRUE(Input::mouseButtonDown(MouseButton::Middle));
    EXPECT_TRUE(Input::fingers().empty());
}

TEST_F(InputState, FingersKeepTheirIdentityAndPinch) {
    // The platform's touch numbers are arbitrary; fingers get small ids of their own in order of
    // arrival, here 0 for 9001 and 1 for 42.
    Input::feedTouch(9001, {100, 100}, true);
    Input::feedTouch(42, {200, 100}, true);
    NextFrame();
    EXPECT_EQ(Input::pinchScale(), 1);
    Input::feedTouchMove(9001, {50, 100});
    Input::feedTouchMove(42, {250, 100});
    EXPECT_FLOAT_EQ(Input::pinchScale(), 2) << "from 100 apart to 200 apart";
    Input::feedTouch(9001, {50, 100}, false);
    // Ending the frame drops the lifted finger and frees id 0, which the next touch then takes.
    NextFrame();
    ASSERT_EQ(Input::fingers().size(), 1u);
    EXPECT_EQ(Input::fingers()[0].id, 1) << "the second finger keeps its number";
    Input::feedTouch(7, {10, 10}, true);
    EXPECT_EQ(Input::fingers().back().id, 0) << "a new finger takes the lowest free number";
    NextFrame();
    Input::feedMouseWheel(2);
    // Both fingers rest in this frame, so only the wheel counts: two steps give 1.1 * 1.1 = 1.21.
    EXPECT_NEAR(Input::pinchScale(/*ignoreStartedOverGui=*/false), 1.21f, 1e-5f) << "the wheel pinches";
}

TEST_F(InputState, ListenersHearEveryFingerAndGoWithTheirOwner) {
    World world;
    GameObject& owner = world.createObject("Joystick");
    std::vector<int> downs, ups;
    Input::onFingerDown([&](const Finger& f) { downs.push_back(f.id); }, &owner);
    // This listener has no owner, so it lasts until it is removed by the number returned here.
    const int up = Input::onFingerUp([&](const Finger& f) { ups.push_back(f.id); });
    Input::setOverInterfaceTest([](vec2) { return true; });
    Input::feedTouch(1, {10, 10}, true);
    Input::feedTouch(1, {10, 10}, false);
    EXPECT_EQ(downs, std::vector<int>{0}) << "also over the interface";
    EXPECT_EQ(ups, std::vector<int>{0});
    owner.destroy();
    // destroy() only takes effect when a frame ends, so the owner's listener would still hear the
    // next touch without this call.
    world.frame(0.02);
    Input::removeListener(up);
    Input::feedTouch(2, {10, 10}, true);
    Input::feedTouch(2, {10, 10}, false);
    EXPECT_EQ(downs.size(), 1u) << "the owner is gone";
    EXPECT_EQ(ups.size(), 1u) << "removed";
}

TEST_F(InputState, LosingTheKeyboardReleasesWhatWasHeldAndTextArrivesForOneFrame) {
    std::vector<int> ups;
    Input::onFingerUp([&](const Finger& f) { ups.push_back(f.id); });
    Input::feedKey(Key::W, true);
    Input::feedTouch(5, {1, 1}, true);
    NextFrame();
    Input::releaseAll();
    EXPECT_TRUE(Input::keyUp(Key::W));
    EXPECT_FALSE(Input::key(Key::W));
    EXPECT_EQ(ups, std::vector<int>{0}) << "a held finger is lifted, so a joystick lets go";
    // Text of one frame is joined in the order it came, and characters outside ASCII must pass
    // through whole.
    Input::feedText("Tан");
    Input::feedText("k");
    EXPECT_EQ(Input::inputString(), "Tанk");
    NextFrame();
    EXPECT_EQ(Input::inputString(), "");
}

}  // namespace
}  // namespace engine
