/*
 * Ticks behaviour trees, first by hand with chosen times and then through a runner component
 * driven by world frames. Scripted leaves record their name in a log at each tick, so the tests
 * can tell which children ran as well as what the tree returned. The fixture at the end counts how
 * often a tree looks for a tank, to check its waits and what disabling the runner does to them.
 */
#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using namespace behaviour;

/// A leaf that returns the given results in turn and writes its name each time it is ticked.
NodePtr Scripted(std::string name, std::vector<Status> results, std::vector<std::string>& log) {
    // The position lives behind a shared pointer because the lambda's own captures are const, and
    // copies of the action then share one position.
    auto at = std::make_shared<std::size_t>(0);
    return MakeAction([=, &log](Context&) {
        log.push_back(name);
        // The last result repeats once the list runs out: {Running, Success} gives Running,
        // Success, Success. The list must not be empty, and the log must outlive the tree, which
        // holds a reference to it.
        const Status status = results[std::min(*at, results.size() - 1)];
        ++*at;
        return status;
    });
}

TEST(BehaviourTree, CompositesAndDecoratorsCombineTheirChildren) {
    constexpr Status S = Status::Success, F = Status::Failure, R = Status::Running;
    struct Case {
        const char* tree;
        Status a, b;
        Status expected;
        std::vector<std::string> ticked;
    };
    // A sequence stops at the first child that does not succeed, a selector at the first that does
    // not fail. The inverter has one child, so its rows ignore the second status.
    for (const Case& c :
         {Case{"sequence", S, S, S, {"a", "b"}}, Case{"sequence", F, S, F, {"a"}}, Case{"sequence", S, R, R, {"a", "b"}},
          Case{"selector", F, S, S, {"a", "b"}}, Case{"selector", S, F, S, {"a"}}, Case{"selector", F, F, F, {"a", "b"}},
          Case{"inverter", S, S, F, {"a"}}, Case{"inverter", F, S, S, {"a"}}}) {
        World world;
        GameObject& o = world.createObject("bot");
        std::vector<std::string> log;
        NodePtr root;
        const std::string kind = c.tree;
        if (kind == "sequence") root = MakeSequence(Scripted("a", {c.a}, log), Scripted("b", {c.b}, log));
        if (kind == "selector") root = MakeSelector(Scripted("a", {c.a}, log), Scripted("b", {c.b}, log));
        if (kind == "inverter") root = MakeInverter(Scripted("a", {c.a}, log));
        Context context{o, 0};
        EXPECT_EQ(root->tick(context), c.expected) << c.tree << " " << int(c.a) << " " << int(c.b);
        EXPECT_EQ(log, c.ticked) << c.tree;
    }
}

TEST(BehaviourTree, ARunningChildIsResumedNotRestarted) {
    World world;
    GameObject& o = world.createObject("bot");
    std::vector<std::string> log;
    auto root = MakeSequence(Scripted("a", {Status::Success}, log),
                             Scripted("b", {Status::Running, Status::Running, Status::Success}, log));
    Context context{o, 0};
    EXPECT_EQ(root->tick(context), Status::Running);
    EXPECT_EQ(root->tick(context), Status::Running);
    EXPECT_EQ(root->tick(context), Status::Success);
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "b", "b"}));
}

TEST(BehaviourTree, ATreeIsIdleUntilTheWaitItRunsEndsAndNeverWhileAnythingElseRuns) {
    constexpr Status S = Status::Success, R = Status::Running;
    World world;
    GameObject& o = world.createObject("bot");
    std::vector<std::string> log;
    // The two inverters cancel out, so results are unchanged, but the idle time has to pass
    // through every decorator to reach the root.
    auto root = MakeRepeat(MakeInverter(MakeInverter(MakeSequence(MakeWait(1), Scripted("act", {R, S}, log)))));
    const auto tickAt = [&](double time) {
        Context context{o, time};
        return root->tick(context);
    };
    struct Step {
        double time;
        double idleUntil;
        std::size_t acts;
    };
    // The wait starts at 0 and ends at 1, when the action first runs. It succeeds at 1.1, which
    // the repeat reports as Running, and at 1.3 a new wait starts, due at 1.3 + 1 = 2.3.
    for (const Step& step : {Step{0, 1, 0}, Step{0.5, 1, 0}, Step{1, Node::kTicksNow, 1},
                             Step{1.1, Node::kTicksNow, 2},  // the action finished: the repeat starts again next tick
                             Step{1.3, 2.3, 2}}) {
        EXPECT_EQ(tickAt(step.time), R) << step.time;
        EXPECT_DOUBLE_EQ(root->idleUntil(), step.idleUntil) << step.time;
        EXPECT_EQ(log.size(), step.acts) << step.time;
    }
    // Without the abort the wait begun at 1.3 would still end at 2.3; dropped, it starts again at
    // 1.5 and ends at 2.5.
    root->abort();
    EXPECT_EQ(tickAt(1.5), R);
    EXPECT_DOUBLE_EQ(root->idleUntil(), 2.5) << "an aborted wait starts afresh";
}

/// The bots' avoidance tree: look; after a sighting wait 4 s, otherwise look again after a quarter second.
class AvoidanceTree : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& bot = world.createObject("bot");
        runner = &bot.addComponent<BehaviourTreeRunner>();
        // A sighting lets the sequence go on to its 4 s wait; no sighting fails the sequence, and
        // the selector falls through to the short wait.
        runner->setTree(MakeRepeat(MakeSelector(MakeSequence(MakeCondition([this](Context&) {
                                                                 ++looks;
                                                                 return seesTank;
                                                             }),
                                                             MakeWait(4)),
                                                MakeWait(0.25))));
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest frame count, so an inexact quotient such as 0.3 / 0.05
        // still gives 6 frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.05 + 0.5); ++i) world.frame(0.05, false);
    }

    World world;
    BehaviourTreeRunner* runner = nullptr;
    bool seesTank = false;
    int looks = 0;
};

TEST_F(AvoidanceTree, LooksFourTimesASecondUntilItSeesATankThenRestsFourSeconds) {
    run(1);
    // The tolerance allows for the frame on which a wait ends and the repeat starts its child
    // again.
    EXPECT_NEAR(looks, 4, 1);
    seesTank = true;
    // Longer than the quarter-second wait that may be under way, so the sighting falls within this
    // run. The next 3.5 s stay inside the 4 s rest, and the 0.5 s after them go past it.
    run(0.3);
    const int atSighting = looks;
    run(3.5);
    EXPECT_EQ(looks, atSighting) << "resting after the sighting";
    run(0.5);
    EXPECT_GT(looks, atSighting);
    EXPECT_EQ(runner->lastStatus(), Status::Running) << "it repeats for ever";
}

TEST_F(AvoidanceTree, StandsStillWhileDisabledAndStartsAfreshWhenEnabled) {
    seesTank = true;
    run(0.1);
    EXPECT_EQ(looks, 1);
    runner->setEnabled(false);
    // Five seconds outlast the 4 s rest, so a runner that still ticked while disabled would have
    // looked again.
    run(5);
    EXPECT_EQ(looks, 1);
    runner->setEnabled(true);
    run(0.1);
    EXPECT_EQ(looks, 2) << "the wait that was running was dropped";
}

}  // namespace
}  // namespace engine
