/*
 * Drives clips, curves, tweens, sequences and animators with frames of chosen length and checks
 * poses, events and callbacks at exact moments. The fixture owns the world and makes it the
 * current one, and each call to frame moves playback forward by the given seconds. Clip events
 * reach the components of the playing object as messages, which EventLog records in order. Most
 * expected values follow from adding up the frame lengths, so changing one frame shifts the checks
 * after it.
 */
#include "engine/animation/Animator.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/animation/Curve.h"
#include "engine/animation/Tween.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

/// Writes down the messages that clip events send.
class EventLog final : public Component {
public:
    std::vector<std::string> heard;
    void onMessage(std::string_view message, const std::any&) override { heard.emplace_back(message); }
};

class Animation : public ::testing::Test {
protected:
    // The world has to be current and have a tween system before a test creates tweens. The delta
    // limit is raised to 10 s so that the 5 s frames used below are not cut short.
    Animation() {
        World::setCurrent(&world);
        world.addSystem<TweenSystem>(world);
        world.time().setMaximumDeltaTime(10);
    }
    // This body runs before the world member is destroyed, so the current-world pointer never
    // refers to a dead world.
    ~Animation() override { World::setCurrent(nullptr); }

    /// A result-screen clip: fades a group in over 1 s, with a sound at 0.2 and the reveal at its end.
    AnimationClip resultClip() {
        AnimationClip clip;
        clip.name = "Show";
        // The path is relative to the object that holds the player, so the tests give that object
        // a child named Panel.
        clip.tracks.push_back({"Panel", "CanvasGroup", "alpha", Curve::Linear(0, 0, 1, 1)});
        // The second event lies exactly on the end of the clip, the edge where it could be lost
        // when playback stops or be sent twice.
        clip.events = {{0.2f, "PlaySound", ""}, {1.0f, "OnResultAnimationEnd", ""}};
        return clip;
    }

    World world;
};

TEST_F(Animation, ClipEventsFireExactlyOnceHoweverLongTheFrame) {
    GameObject& dialog = world.createObject("Result");
    CanvasGroup& group = dialog.createChild("Panel").addComponent<CanvasGroup>();
    EventLog& log = dialog.addComponent<EventLog>();
    ClipPlayer& player = dialog.addComponent<ClipPlayer>();
    player.addClip(resultClip());

    ASSERT_TRUE(player.play("Show"));
    world.frame(5.0, /*draw=*/false);  // One frame longer than the whole clip, with nothing drawn.
    EXPECT_EQ(log.heard, (std::vector<std::string>{"PlaySound", "OnResultAnimationEnd"}));
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    EXPECT_FALSE(player.isPlaying());
    world.frame(5.0, false);
    EXPECT_EQ(log.heard.size(), 2u) << "nothing fires again after the end";

    // Small frames cross each event once too, also the one at the very end.
    log.heard.clear();
    player.play("Show");
    // 40 frames of 0.05 s make 2 s, twice the clip's length, so the end is crossed with time to
    // spare even if the small steps do not add up to exactly 1.
    for (int i = 0; i < 40; ++i) world.frame(0.05, false);
    EXPECT_EQ(log.heard, (std::vector<std::string>{"PlaySound", "OnResultAnimationEnd"}));
}

TEST_F(Animation, SpeedZeroHoldsThePoseAndFiresNothing) {
    GameObject& dialog = world.createObject("Result");
    CanvasGroup& group = dialog.createChild("Panel").addComponent<CanvasGroup>();
    EventLog& log = dialog.addComponent<EventLog>();
    ClipPlayer& player = dialog.addComponent<ClipPlayer>();
    player.addClip(resultClip());
    player.play("Show");
    world.frame(0.5, false);
    // Playback is halfway, at 0.5 s. The ten seconds that follow must neither move the fade nor
    // reach the event at 1.0, yet the clip still counts as playing.
    player.setSpeed(0);
    for (int i = 0; i < 10; ++i) world.frame(1.0, false);
    EXPECT_NEAR(group.alpha(), 0.5f, 1e-4f);
    EXPECT_EQ(log.heard, (std::vector<std::string>{"PlaySound"}));
    EXPECT_TRUE(player.isPlaying("Show"));
    player.setSpeed(1);
    // Playback resumes from the held position: 0.5 + 0.6 = 1.1 s, just past the end event.
    world.frame(0.6, false);
    EXPECT_EQ(log.heard.back(), "OnResultAnimationEnd");
}

TEST_F(Animation, LoopingClipsFireOncePerPassAndPlayOnActivation) {
    GameObject& banner = world.createObject("Banner");
    // The banner is inactive while its player and clip are added, so playback can begin only with
    // the later activation.
    banner.setActive(false);
    EventLog& log = banner.addComponent<EventLog>();
    ClipPlayer& player = banner.addComponent<ClipPlayer>();
    AnimationClip pulse;
    pulse.name = "Pulse";
    pulse.loop = true;
    pulse.length = 1;
    pulse.events = {{0.0f, "Start", ""}, {0.5f, "Beat", ""}};
    player.addClip(pulse);
    EXPECT_FALSE(player.isPlaying());
    banner.setActive(true);
    EXPECT_TRUE(player.isPlaying("Pulse")) << "plays on activation";
    world.frame(2.25, false);  // Two and a quarter passes in one frame.
    // Over 2.25 s the events fall at 0, 0.5, 1, 1.5 and 2. The next Beat would come at 2.5, so the
    // list ends with Start.
    EXPECT_EQ(log.heard, (std::vector<std::string>{"Start", "Beat", "Start", "Beat", "Start"}));
}

TEST_F(Animation, CurvesPassThroughTheirKeysAndStayFlatBeyond) {
    const Curve in = Curve::EaseInOut(0, 0, 1, 1);
    for (auto [t, v] : {std::pair{-1.0f, 0.0f}, {0.0f, 0.0f}, {0.5f, 0.5f}, {1.0f, 1.0f}, {2.0f, 1.0f}})
        EXPECT_NEAR(in.evaluate(t), v, 1e-5f) << t;
    EXPECT_LT(in.evaluate(0.1f), 0.1f) << "eases in";
    const Curve line = Curve::Linear(0, 2, 2, 6);
    // The line rises from 2 at time 0 to 6 at time 2, a slope of 2, so at 0.5 it gives 2 + 1 = 3.
    EXPECT_NEAR(line.evaluate(0.5f), 3, 1e-5f);
}

TEST_F(Animation, TweensEaseLoopAndComplete) {
    GameObject& wheel = world.createObject("LoadingWheel");
    int completed = 0;
    // A wheel that turns once a second, for ever, keeps turning past 360 degrees.
    tweens::RotateBy(wheel, {0, 0, -360}, 1)->setEase(Ease::Linear).setLoops(-1, LoopType::Incremental);
    auto move = tweens::MoveLocal(wheel, {100, 0, 0}, 1);
    move->setEase(Ease::Linear).setDelay(0.5f).onComplete([&] { ++completed; });
    world.frame(0.75, false);
    // At 0.75 s the move has run for 0.25 s of its 1 s, which gives a quarter of 100.
    EXPECT_NEAR(wheel.transform().localPosition().x, 25, 1e-3f) << "starts after its delay";
    world.frame(1.0, false);
    // The clock is now at 1.75 s and the move ended at 1.5 s. The overshoot must not carry the
    // wheel beyond 100.
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(move->active());
    EXPECT_NEAR(wheel.transform().localPosition().x, 100, 1e-3f);
    world.frame(0.5, false);  // 2.25 turns so far.
    // The frames add up to 0.75 + 1 + 0.5 = 2.25 s, which is -810 degrees. Brought into the range
    // from 0 to 360, that is 270.
    EXPECT_NEAR(wheel.transform().localEulerAngles().z, 270, 0.05f) << "a quarter clockwise past two full turns";
    EXPECT_EQ(completed, 1);
}

TEST_F(Animation, TweensEndSilentlyWithTheirTargetAndFollowTheTimeScale) {
    GameObject& icon = world.createObject("CoinIcon");
    GameObject& clock = world.createObject("Clock");
    bool called = false;
    auto fly = tweens::MoveLocal(icon, {0, 100, 0}, 1);
    fly->onComplete([&] { called = true; });
    float counted = 0;
    auto counter = tweens::Value(clock, 0, 10, 1, [&](float v) { counted = v; });
    // This tween ignores the time scale. With the scale at 0, half a second still takes it halfway
    // from 0 to 10, while the move stays put.
    counter->setUnscaled();
    world.time().setTimeScale(0);
    world.frame(0.5, false);
    EXPECT_EQ(icon.transform().localPosition().y, 0) << "scaled time stands still";
    EXPECT_NEAR(counted, 5, 1e-4f) << "real time runs on";
    world.time().setTimeScale(1);
    icon.destroy();
    world.frame(0.1, false);
    // This frame is longer than the whole move, so a tween that had outlived its icon would have
    // completed by now.
    world.frame(2.0, false);
    EXPECT_FALSE(fly->active());
    EXPECT_FALSE(called) << "no completion for a destroyed target";
}

TEST_F(Animation, SequencesRunInOrderAndRoutinesAwaitThem) {
    GameObject& card = world.createObject("Card");
    std::vector<std::string> order;
    auto* group = &card.addComponent<CanvasGroup>();
    group->setAlpha(0);
    Sequence sequence(card);
    sequence.append(tweens::Fade(*group, 1, 0.5f))
        .appendCallback([&] { order.push_back("shown"); })
        .append(tweens::Scale(card, vec3(0.5f), 0.5f))
        .join(tweens::MoveLocal(card, {10, 0, 0}, 0.25f))
        .appendCallback([&] { order.push_back("flown"); });
    TweenHandle whole = sequence.start();
    EXPECT_NEAR(whole->duration(), 1.0f, 1e-6f);

    // The routine suspends on the sequence's handle and writes to the same list as the callbacks,
    // so the list shows that it resumes after the last callback.
    struct Waiter final : Component {
        TweenHandle tween;
        std::vector<std::string>* order = nullptr;
        Routine Wait() {
            co_await tween->finished();
            order->push_back("awaited");
        }
    };
    Waiter& waiter = card.addComponent<Waiter>();
    waiter.tween = whole;
    waiter.order = &order;
    waiter.startRoutine(waiter.Wait());

    // This frame ends exactly where the fade does, and the callback appended after it must run
    // within the same frame.
    world.frame(0.5, false);
    EXPECT_FLOAT_EQ(group->alpha(), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"shown"}));
    // At 0.75 s the move, which began at 0.5 s and lasts 0.25 s, is done while the scale is only
    // halfway.
    world.frame(0.25, false);
    EXPECT_NEAR(card.transform().localPosition().x, 10, 1e-4f) << "joined tweens run side by side";
    world.frame(0.3, false);
    // The sequence ended in the frame before, at 1.05 s. This short extra frame gives the waiting
    // routine one more step in which to resume.
    world.frame(0.01, false);
    EXPECT_EQ(order, (std::vector<std::string>{"shown", "flown", "awaited"}));
    EXPECT_NEAR(card.transform().localScale().x, 0.5f, 1e-4f);
}

TEST_F(Animation, AnAnimatorMovesBetweenStatesOnTriggersAndClipEnds) {
    GameObject& chest = world.createObject("Chest");
    ClipPlayer& player = chest.addComponent<ClipPlayer>();
    for (auto [name, loop] : {std::pair{"Idle", true}, {"Open", false}, {"Opened", true}}) {
        AnimationClip clip;
        clip.name = name;
        clip.loop = loop;
        clip.length = 0.5f;
        player.addClip(clip);
    }
    // The chest is switched off while the animator is set up, so its states, transitions and
    // default are in place before activation starts it.
    chest.setActive(false);
    Animator& animator = chest.addComponent<Animator>();
    animator.addState({"Idle", "Idle", 1});
    animator.addState({"Open", "Open", 1});
    animator.addState({"Opened", "Opened", 1});
    animator.addTransition({"Idle", "Open", "open"});
    // The empty trigger name marks a transition taken when the clip of the state ends, not on a
    // call to setTrigger.
    animator.addTransition({"Open", "Opened", ""});
    animator.setDefaultState("Idle");
    chest.setActive(true);
    // One second is two passes of the looping Idle clip. The state holds, since its only way out
    // needs the trigger.
    world.frame(1.0, false);
    EXPECT_EQ(animator.state(), "Idle");
    animator.setTrigger("open");
    // No frame runs between the trigger and this check, so setTrigger itself has to change the
    // state and start the new clip.
    EXPECT_EQ(animator.state(), "Open");
    EXPECT_TRUE(player.isPlaying("Open"));
    // 0.6 s is longer than the 0.5 s clip, which does not loop, so it ends within this frame.
    world.frame(0.6, false);
    EXPECT_EQ(animator.state(), "Opened") << "left when its clip ended";
}

}  // namespace
}  // namespace engine
