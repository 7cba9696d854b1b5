/*
 * Tests the window, the frame loop and input against a live display. The fixture opens a small
 * window beside a world whose listener component writes lifecycle calls into a log. Tests put SDL
 * events in the queue, let pollEvents or the loop take them out, and then check the log, the pause
 * state or the frame count. The last test instead starts its own X server and has a second process
 * send it pointer and key events while the main thread polls. Input is static state shared between
 * tests, so it is reset before each window is made.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/render/FrameLoop.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

/// Notes what the application tells its components.
class AppListener final : public Component {
public:
    // Must be set before the first callback, as the overrides write through it without a null
    // check.
    std::vector<std::string>* log = nullptr;

protected:
    void onApplicationPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
    void onApplicationQuit() override { log->push_back("quit"); }
    void onDestroy() override { log->push_back("destroy"); }
};

/// Counts the frames that were drawn.
class DrawCounter final : public WorldSystem {
public:
    int drawn = 0;
    void render() override { ++drawn; }
};

class Window : public ::testing::Test {
protected:
    void SetUp() override {
        Input::reset();
        try {
            display = std::make_unique<Display>(DisplayOptions{.width = 320, .height = 240});
        } catch (const std::exception& error) {
            // The macro returns from SetUp, so where no window can be made the test is skipped
            // with display null and no listener in the world.
            GTEST_SKIP() << error.what();
        }
        auto& listener = world.createObject("App").addComponent<AppListener>();
        listener.log = &log;
    }
    void TearDown() override { display.reset(); }

    // SDL copies the event into its queue, so the local may go out of scope; nothing reacts until
    // pollEvents runs.
    static void Push(Uint8 windowEvent) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = windowEvent;
        SDL_PushEvent(&e);
    }

    std::vector<std::string> log;  ///< Outlives the world, whose destruction still writes to it.
    World world;
    std::unique_ptr<Display> display;
};

TEST_F(Window, MinimisingPausesAndLosingFocusDoesNot) {
    world.frame(0.02);
    Input::feedKey(Key::W, true);
    // Ends the frame in which W went down, so that the focus loss meets a key held from an earlier
    // frame.
    Input::endFrame(0.02);
    Push(SDL_WINDOWEVENT_FOCUS_LOST);
    display->pollEvents(&world);
    EXPECT_FALSE(world.paused());
    EXPECT_FALSE(Input::key(Key::W)) << "no key stays down when the keyboard goes elsewhere";
    Push(SDL_WINDOWEVENT_MINIMIZED);
    display->pollEvents(&world);
    EXPECT_TRUE(world.paused());
    Push(SDL_WINDOWEVENT_RESTORED);
    display->pollEvents(&world);
    EXPECT_FALSE(world.paused());
    // Exactly two entries: the focus loss added none.
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));
}

TEST_F(Window, ClosingRunsTheDestroySteps) {
    FrameLoop loop(world, display.get());
    int frames = 0;
    loop.run([&] {
        if (++frames == 3) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    });
    EXPECT_EQ(frames, 3);
    // The world member still exists here, so "destroy" came from the loop's own shutdown and not
    // from the fixture's end.
    EXPECT_EQ(log, (std::vector<std::string>{"quit", "destroy"}));
}

TEST_F(Window, VirtualTimeRunsWholeFramesAndDrawsOnlyWhenAsked) {
    auto& counter = world.addSystem<DrawCounter>();
    world.time().setTargetFrameRate(30);
    FrameLoop loop(world, display.get());
    loop.advance(1.0);
    EXPECT_EQ(world.frameCount(), 30);
    EXPECT_NEAR(world.time().time(), 1.0, 1e-6);
    EXPECT_EQ(counter.drawn, 0);
    // At 30 frames a second 0.05 s is 1.5 frames: one runs and about 0.017 s is carried. With the
    // next 0.02 s that makes 0.037 s, enough for one more frame of 0.033 s, so 32 in all.
    loop.advance(0.05);  // one frame and a carried remainder
    loop.advance(0.02);  // the remainder makes up the second
    EXPECT_EQ(world.frameCount(), 32);
    const Picture shot = loop.screenshot();
    EXPECT_EQ(counter.drawn, 1);
    EXPECT_EQ(shot.width, 320);
    EXPECT_EQ(shot.height, 240);
}

/// An X server of our own, with no window manager, for as long as the test lasts.
class VirtualScreen {
public:
    // Tries display numbers 91 to 119 until a server stays up, passing over those whose socket
    // exists. After a failed try _pid is -1 again, which keeps the loop going; if every number
    // fails, running() is false.
    VirtualScreen() {
        for (int n = 91; n < 120 && _pid <= 0; ++n) {
            if (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
            _name = ":" + std::to_string(n);
            _pid = fork();
            if (_pid == 0) {
                execlp("Xvfb", "Xvfb", _name.c_str(), "-screen", "0", "800x600x24", "-nolisten", "tcp", nullptr);
                // Reached only if exec fails. _exit ends the child without running the exit
                // handlers or flushing the buffers it copied from the test process.
                _exit(127);
            }
            // Waits up to 50 times 100 ms, so 5 s, for the server's socket to appear.
            for (int wait = 0; wait < 50 && !std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++wait)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            // Another server may have taken the number meanwhile; then ours has ended and the next number is tried.
            if (waitpid(_pid, nullptr, WNOHANG) != 0)
                _pid = -1;
            else if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
                stop();
        }
    }
    ~VirtualScreen() { stop(); }
    bool running() const { return _pid > 0; }
    const std::string& name() const { return _name; }

private:
    // The guard matters: kill with -1 would signal every process it may reach, and with 0 the
    // whole process group. waitpid reaps the server, and the reset makes a second call do nothing.
    void stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        waitpid(_pid, nullptr, 0);
        _pid = -1;
    }
    std::string _name;
    pid_t _pid = -1;
};

bool Have(const char* program) { return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0; }

TEST(RealWindow, TakesRealMouseAndKeyEventsUnderAnXServer) {
    if (!Have("Xvfb") || !Have("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    VirtualScreen screen;
    ASSERT_TRUE(screen.running());
    const std::string oldDriver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("DISPLAY", screen.name().c_str(), 1);
    Input::reset();
    // Locals are destroyed in reverse order: the window closes first, then the driver setting is
    // put back, and the X server stops last.
    struct Restore {
        std::string driver;
        ~Restore() { setenv("SDL_VIDEODRIVER", driver.c_str(), 1); }
    } restore{oldDriver};

    // The process id keeps the search by title from matching the window of another run.
    const std::string title = "Treadline input check " + std::to_string(getpid());
    Display display(DisplayOptions{.title = title, .width = 400, .height = 300, .samples = 0});
    World world;
    std::vector<Finger> landed;
    Input::onFingerDown([&](const Finger& f) { landed.push_back(f); });
    for (int i = 0; i < 10; ++i) {
        display.pollEvents(&world);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Real pointer and keyboard events through the X server: pointer into the window at (100, 120), a click, a key.
    const std::string command =
        "DISPLAY=" + screen.name() + " timeout 10 sh -c 'id=$(xdotool search --sync --name \"" + title +
        "\" | head -n1);"
        " xdotool windowfocus --sync $id mousemove --window $id 100 120 sleep 0.2 click 1 sleep 0.2 key w'";
    // The command blocks until xdotool is done, so it needs its own thread while this one polls.
    // Its 10 s timeout bounds the join below.
    std::thread driver([&] { EXPECT_EQ(std::system(command.c_str()), 0); });
    bool sawW = false, sawClick = false;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Both flags latch what is read between pollEvents and endFrame, since the click and the key
    // are sent 0.2 s apart and may fall in different frames.
    while (std::chrono::steady_clock::now() < until && !(sawW && sawClick)) {
        display.pollEvents(&world);
        sawW = sawW || Input::keyDown(Key::W);
        sawClick = sawClick || Input::mouseButtonDown(MouseButton::Left);
        Input::endFrame(0.02);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    driver.join();
    EXPECT_TRUE(sawClick) << "no mouse button from the X server";
    EXPECT_TRUE(sawW) << "no key from the X server";
    ASSERT_FALSE(landed.empty());
    EXPECT_TRUE(landed[0].isMouse);
    EXPECT_NEAR(landed[0].screenPosition.x, 100, 1);
    // Rows run from 0 to 299, so row 120 from the top is row 179 from the bottom.
    EXPECT_NEAR(landed[0].screenPosition.y, 300 - 1 - 120, 1) << "window rows count from the top, ours from the bottom";
}

}  // namespace
}  // namespace engine
