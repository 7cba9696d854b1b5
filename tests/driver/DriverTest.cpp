/*
 * Runs short driver scripts against a small in-process world and checks the exit code, 0 for a
 * pass and 1 for a failure, and how much game time went by. The first tests cover parsing and name
 * matching on their own. In the others a script goes from ParseScript to Driver::run, which steps
 * the world through the host's frame method, while small components show an object, log errors or
 * slow the frames down. Unless the real clock is turned on, waits run on virtual time, so long
 * ones finish quickly.
 */
#include "Driver.h"
#include "Script.h"

#include "engine/core/InFlight.h"
#include "engine/core/Log.h"
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace driver {
namespace {

TEST(Script, ReadsCommandsAndTheOptionsLine) {
    const Script script = ParseScript(
        "# options: --player completeTutorialStages=4 --set \"Settings/AppSettings.Production=false\"\n"
        "\n"
        "# a comment\n"
        "  until  BattleScreen/ToBattle 5\n"
        "expect Title Hello   world\n");
    EXPECT_EQ(script.options, (std::vector<std::string>{"--player", "completeTutorialStages=4", "--set",
                                                        "Settings/AppSettings.Production=false"}));
    ASSERT_EQ(script.commands.size(), 2u);
    EXPECT_EQ(script.commands[0].line, 4);
    EXPECT_EQ(script.commands[0].name, "until");
    EXPECT_EQ(script.commands[0].words, (std::vector<std::string>{"BattleScreen/ToBattle", "5"}));
    // The words leave out the command name, so skipping one drops Title. The rest is joined with
    // single spaces, however wide the gap in the script was.
    EXPECT_EQ(script.commands[1].restAfter(1), "Hello world");
}

TEST(NameMatches, ADialogAnswersToItsViewName) {
    EXPECT_TRUE(NameMatches("ShopScreen_id:3", "ShopScreen"));
    EXPECT_TRUE(NameMatches("ToBattle", "ToBattle"));
    EXPECT_FALSE(NameMatches("ShopScreenExtra", "ShopScreen"));
    EXPECT_FALSE(NameMatches("Shop", "ShopScreen"));
}

/// A world without a window: each frame simply steps it.
class WorldHost final : public DriverHost {
public:
    engine::World& world() override { return _world; }
    void frame(double seconds, bool draw) override { _world.frame(seconds, draw); }

private:
    engine::World _world;
};

/// Shows its object a given number of seconds after it starts, then logs an error if told to.
struct Appear final : engine::Component {
    double after = 1;
    bool failLater = false;
    // The delay is read once, at the start, but failLater is read when the timer fires. Child 0
    // must exist by then; SetUp creates it as Buy.
    void start() override {
        invoke(after, [this] {
            gameObject().child(0).setActive(true);
            if (failLater) engine::Log::error("something broke");
        });
    }
};

class DriverRun : public ::testing::Test {
protected:
    // The screen carries an id suffix, so a script path such as ShopScreen/Buy also exercises
    // matching by view name. Buy starts hidden and is shown by Appear after 1 s of game time.
    void SetUp() override {
        engine::GameObject& screen = host.world().createObject("ShopScreen_id:1");
        screen.createChild("Buy").setActive(false);
        appear = &screen.addComponent<Appear>();
    }
    // The clock command shifts a calendar clock that is shared by the whole process, so it is put
    // back before the next test.
    void TearDown() override { engine::WallClock::reset(); }
    // Each call gets a new Driver, but the world is kept: game time and objects carry over from
    // one run to the next within a test.
    int run(std::string_view text) {
        Driver driver(host, DriverOptions{});
        return driver.run(ParseScript(text));
    }
    WorldHost host;
    Appear* appear = nullptr;
};

TEST_F(DriverRun, WaitsUntilAnObjectIsShownByPath) {
    EXPECT_EQ(run("until ShopScreen/Buy 2\ngone Nothing 1\nwait 0.5\n"), 0);
    EXPECT_GE(host.world().time().time(), 1.0);
}

TEST_F(DriverRun, FailsWhenTheObjectDoesNotComeInTime) {
    // The limit of 0.5 s runs out before the object appears at 1 s.
    EXPECT_EQ(run("until ShopScreen/Buy 0.5\n"), 1);
    EXPECT_EQ(run("frobnicate\n"), 1) << "an unknown command fails";
    EXPECT_EQ(run("wait soon\n"), 1);
}

TEST_F(DriverRun, AnUnannouncedErrorFailsTheRunAndAnAnnouncedOneDoesNot) {
    appear->failLater = true;
    EXPECT_EQ(run("wait 2\n"), 1);
}

TEST_F(DriverRun, AnAnnouncedErrorPasses) {
    appear->failLater = true;
    // The announcement has to come before the wait, because the error is logged 1 s into it.
    EXPECT_EQ(run("expect-error something broke\nwait 2\n"), 0);
}

/// Logs the same error every frame, as a login retried while its server is away does.
struct Nag final : engine::Component {
    void update() override { engine::Log::error("the server is away"); }
};

TEST_F(DriverRun, AnAllowedErrorPassesAnyNumberOfTimesUntilItIsNoLongerAllowed) {
    host.world().createObject("Nag").addComponent<Nag>();
    EXPECT_EQ(run("allow-error server is away\nwait 2\n"), 0);
    // The bare allow-error withdraws the permission, so the first error logged during the second
    // wait fails the run.
    EXPECT_EQ(run("allow-error server is away\nwait 1\nallow-error\nwait 1\n"), 1);
    EXPECT_EQ(run("allow-error something else\nwait 1\n"), 1) << "only errors with the allowed text pass";
}

TEST_F(DriverRun, APausedGameRunsNoFrames) {
    // The wait still comes to an end although the world is not stepped, so its length cannot be
    // measured in game time here.
    EXPECT_EQ(run("pause\nwait 5\nresume\n"), 0);
    EXPECT_LT(host.world().time().time(), 0.1) << "no game time passes while paused";
}

TEST_F(DriverRun, ClockMovesTheCalendarButNotGameTime) {
    const auto before = engine::WallClock::nowMicros();
    EXPECT_EQ(run("clock 3600\n"), 0);
    EXPECT_GE(engine::WallClock::nowMicros() - before, 3600LL * 1000000);
    EXPECT_LT(host.world().time().time(), 1.0);
}

/// A frame of slow work: each step takes this long on the real clock.
struct SlowFrames final : engine::Component {
    double seconds = 0.05;
    void update() override { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
};

TEST_F(DriverRun, OnTheRealClockEachFrameLastsAsLongAsItReallyTook) {
    host.world().createObject("Slow").addComponent<SlowFrames>();
    DriverOptions options;
    options.realtime = true;
    Driver driver(host, options);
    const auto begin = std::chrono::steady_clock::now();
    // With frames counted as 33 ms, 0.6 s of game time would need about 18 frames of 50 ms, or 0.9
    // s of real time. That gap of 0.3 s is well outside the tolerance below.
    ASSERT_EQ(driver.run(ParseScript("wait 0.6\n")), 0);
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    const double game = host.world().time().time();
    EXPECT_GE(real, 0.6);
    // Frames of 50 ms at a 33 ms target: virtual time would count 33 ms a frame and fall behind.
    EXPECT_NEAR(game, real, 0.1) << "game time follows the real clock";
}

TEST_F(DriverRun, TheRealClockCanBeTakenForAStretchOfTheScript) {
    const auto begin = std::chrono::steady_clock::now();
    // Both waits add to game time, 0.4 + 20 = 20.4 s, but only the first should cost real time. A
    // real second wait would break the 15 s bound.
    ASSERT_EQ(run("realtime on\nwait 0.4\nrealtime off\nwait 20\n"), 0);
    const double real = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_GE(real, 0.4) << "the first wait lasts on the real clock";
    EXPECT_LT(real, 15.0) << "the second is virtual again";
    EXPECT_GE(host.world().time().time(), 20.4);
    EXPECT_EQ(run("realtime soon\n"), 1);
}

TEST_F(DriverRun, VirtualTimeStandsStillWhileARequestIsOnItsWay) {
    // A request that takes 0.3 s of real time to answer.
    const auto sent = std::chrono::steady_clock::now();
    bool answered = false;
    // The first function tells whether the request is still pending and the second is the polling
    // step. The flag changes only inside the second, so the driver has to call it while it waits
    // or the answer never arrives.
    const int source = engine::InFlight::add({[&] { return !answered; },
                                              [&] {
                                                  if (std::chrono::steady_clock::now() - sent > std::chrono::milliseconds(300))
                                                      answered = true;
                                              }});
    EXPECT_EQ(run("wait 0.1\n"), 0);
    // Both functions refer to locals of this test, so the source must be removed before they go
    // out of scope.
    engine::InFlight::remove(source);
    EXPECT_TRUE(answered) << "the first frame waited for the answer";
    EXPECT_LT(host.world().time().time(), 0.2) << "and no game time passed meanwhile";
}

}  // namespace
}  // namespace driver
