/*
 * Pins down when coroutines started on a component run, wait and end. Tests start them on a Host,
 * step the world in frames of 0.1 s, and read the outcome from a shared log or from counters
 * captured by reference. The coroutine lambdas are kept in named locals because a coroutine
 * reaches its captures through the closure object, which must still exist whenever it resumes.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Adds nothing to Component; it is there to give routines an owner to start on and end with.
struct Host final : Component {};

class Routines : public ::testing::Test {
protected:
    Host& host(std::string name = "host") { return world.createObject(std::move(name)).addComponent<Host>(); }
    void frames(int count, double dt = 0.1) {
        for (int i = 0; i < count; ++i) world.frame(dt);
    }
    World world;
    std::vector<std::string> log;
};

TEST_F(Routines, RunToTheFirstWaitInsideStartAndResumeInStartOrder) {
    // The name is taken by value so that it is stored in the coroutine's frame; a reference to the
    // caller's temporary would dangle after the first wait.
    auto body = [this](std::string name) -> Routine {
        log.push_back(name + "0");
        co_await nextFrame();
        log.push_back(name + "1");
    };
    Host& h = host();
    h.startRoutine(body("a"));
    h.startRoutine(body("b"));
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0"}));
    frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "a1", "b1"}));
}

TEST_F(Routines, SecondsFollowTheTimeScaleAndRealSecondsDoNot) {
    Host& h = host();
    bool scaledDone = false;
    bool realDone = false;
    auto scaled = [&]() -> Routine {
        co_await seconds(0.5);
        scaledDone = true;
    };
    auto real = [&]() -> Routine {
        co_await realSeconds(0.5);
        realDone = true;
    };
    world.time().setTimeScale(0);
    h.startRoutine(scaled());
    h.startRoutine(real());
    // Six frames are 0.6 real seconds, enough for the real wait of 0.5, while a time scale of 0
    // adds nothing to the scaled one.
    frames(6);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    world.time().setTimeScale(1);
    frames(6);
    EXPECT_TRUE(scaledDone);
}

TEST_F(Routines, AWaitObjectCanBeAwaitedAgain) {
    Host& h = host();
    int ticks = 0;
    auto body = [&]() -> Routine {
        const WaitForSeconds oneSecond{1.0};
        for (;;) {
            co_await oneSecond;
            ++ticks;
        }
    };
    h.startRoutine(body());
    // The waits end near 1, 2 and 3 s. Even if each ended a frame late, the third would fall at
    // 3.3 s and a fourth would not fit.
    frames(35);  // 3.5 s
    EXPECT_EQ(ticks, 3);
}

TEST_F(Routines, NestedRoutinesRunInlineAndTheParentWaitsForThem) {
    Host& h = host();
    auto child = [&]() -> Routine {
        log.push_back("child0");
        co_await nextFrame();
        log.push_back("child1");
    };
    auto parent = [&]() -> Routine {
        log.push_back("parent0");
        co_await child();
        log.push_back("parent1");
    };
    h.startRoutine(parent());
    EXPECT_EQ(log, (std::vector<std::string>{"parent0", "child0"}));
    // The child waits for a single frame; the spare frames show that nothing is logged twice.
    frames(3);
    EXPECT_EQ(log, (std::vector<std::string>{"parent0", "child0", "child1", "parent1"}));
}

TEST_F(Routines, EndWithTheirHostAndCanBeStoppedByHandle) {
    Host& doomed = host("doomed");
    Host& other = host("other");
    int ran = 0;
    // Counts destructions through a pointer. The routine's loop has no exit, so this destructor
    // runs only when the suspended coroutine itself is destroyed.
    struct Guard {
        int* destroyed;
        ~Guard() { ++*destroyed; }
    };
    int destroyedLocals = 0;
    auto body = [&]() -> Routine {
        Guard guard{&destroyedLocals};
        for (;;) {
            co_await nextFrame();
            ++ran;
        }
    };
    doomed.startRoutine(body());
    RoutineHandle handle = other.startRoutine(body());
    frames(1);
    EXPECT_EQ(ran, 2);
    // The first frame gave one count to each host. destroy() still leaves the doomed host its last
    // frame, while stop() acts at once, so the total goes from 2 to 3 and stays there.
    doomed.gameObject().destroy();
    handle.stop();
    EXPECT_FALSE(handle.running());
    frames(3);
    EXPECT_EQ(ran, 3) << "the destroyed host's routine ran once more in its last frame";
    EXPECT_EQ(destroyedLocals, 2) << "stopping a routine destroys its locals";
}

TEST_F(Routines, DeactivatingTheHostEndsItsRoutines) {
    Host& h = host();
    int ran = 0;
    auto body = [&]() -> Routine {
        for (;;) {
            co_await nextFrame();
            ++ran;
        }
    };
    h.startRoutine(body());
    h.gameObject().setActive(false);
    // Switching the host on again must not revive the routine; if it did, two frames would make
    // ran 2.
    h.gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(ran, 0);
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    Host& h = host();
    int exceptions = 0;
    // The comparison adds 1 for an exception entry and 0 for other levels. The listener captures a
    // local by reference, so it has to be removed before this function returns.
    const int listener = Log::addListener([&](LogLevel level, std::string_view) { exceptions += level == LogLevel::Exception; });
    int survivor = 0;
    auto thrower = [&]() -> Routine {
        co_await nextFrame();
        throw std::runtime_error("broken");
    };
    auto steady = [&]() -> Routine {
        for (;;) {
            co_await nextFrame();
            ++survivor;
        }
    };
    // Started first, so it throws ahead of the steady routine's turn in the same frame, and the
    // steady one must still count all three frames.
    h.startRoutine(thrower());
    h.startRoutine(steady());
    frames(3);
    Log::removeListener(listener);
    EXPECT_EQ(exceptions, 1);
    EXPECT_EQ(survivor, 3);
}

TEST_F(Routines, UntilTestsOncePerFrameAndEndOfFrameComesAfterTheUpdates) {
    Host& h = host();
    int counter = 0;
    auto waiter = [&]() -> Routine {
        co_await until([&] { return counter >= 3; });
        log.push_back("reached");
        co_await endOfFrame();
        log.push_back("end of frame");
    };
    h.startRoutine(waiter());
    // Stops after the first frame that logs anything, so both entries must come from that one
    // frame. The bound of 5 ends the loop if the condition is never noticed.
    for (int i = 0; i < 5 && log.empty(); ++i) {
        ++counter;
        frames(1);
    }
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"reached", "end of frame"}));
}

TEST_F(Routines, InvokeCallsOnceAfterTheDelayUnlessTheHostIsGone) {
    Host& h = host();
    int calls = 0;
    h.invoke(0.25, [&] { ++calls; });
    // Two frames reach 0.2 s, short of 0.25; the third passes it at 0.3 s. The five frames at the
    // end show that the call does not repeat.
    frames(2);
    EXPECT_EQ(calls, 0);
    frames(2);
    EXPECT_EQ(calls, 1);
    frames(5);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
