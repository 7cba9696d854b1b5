/*
 * Drives the world frame by frame, from the steady clock in run() or with fixed steps in the
 * virtual-time methods. Most paths go through step(), which takes in events, runs the world and
 * then closes the input frame, in that order.
 */
#include "engine/render/FrameLoop.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace engine {
namespace {
using Clock = std::chrono::steady_clock;
/// How long a minimised window waits for events between looks.
constexpr auto kMinimisedPoll = std::chrono::milliseconds(50);
constexpr double kDefaultVirtualStep = 1.0 / 30.0;
}  // namespace

FrameLoop::FrameLoop(World& world, Display* display) : _world(world), _display(display) {}

bool FrameLoop::step(double seconds, bool draw) {
    if (_display && !_display->pollEvents(&_world)) return false;
    _world.frame(seconds, draw && _display);
    Input::endFrame(seconds);
    return true;
}

void FrameLoop::run(const std::function<void()>& afterFrame) {
    auto last = Clock::now();
    while (!_stopRequested && !(_display && _display->closeRequested())) {
        const auto start = Clock::now();
        // Events are still polled here, since only they can tell that the window was restored or
        // closed.
        if (_display && _display->minimised()) {
            _display->pollEvents(&_world);
            std::this_thread::sleep_for(kMinimisedPoll);
            last = Clock::now();  // no catching up after a pause
            continue;
        }
        const double elapsed = std::chrono::duration<double>(start - last).count();
        // Measured from start to start, so presenting and sleeping count towards the next frame's
        // time.
        last = start;
        if (!step(elapsed, true)) break;
        if (_display) _display->present();
        if (afterFrame) afterFrame();
        // A target of 50 wakes 20 ms after the frame's start; a frame that took longer goes on
        // without waiting.
        if (const int target = _world.time().targetFrameRate(); target > 0)
            std::this_thread::sleep_until(
                start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / target)));
    }
    _world.quit();
}

double FrameLoop::virtualStep() const {
    const int target = _world.time().targetFrameRate();
    return target > 0 ? 1.0 / target : kDefaultVirtualStep;
}

void FrameLoop::advance(double seconds) {
    const double frameLength = virtualStep();
    // At 30 fps, 0.05 s runs one frame and carries about 0.0167 s; a further 0.02 s then makes up
    // the next frame.
    _carry += seconds;
    // A hair of tolerance, so that 1.0 s at 30 fps is 30 frames despite rounding.
    while (_carry >= frameLength - 1e-9) {
        _carry -= frameLength;
        step(frameLength, false);
    }
}

void FrameLoop::drawFrame() { step(virtualStep(), true); }

Picture FrameLoop::screenshot() {
    if (!_display) throw std::runtime_error("no window to take a picture of");
    if (_display) _display->pollEvents(&_world);
    // Does not use step(): the picture must be taken between drawing and presenting, and it is
    // taken even when the window was asked to close.
    _world.frame(virtualStep(), true);
    Picture image = _display->capture();
    _display->present();
    Input::endFrame(virtualStep());
    return image;
}

}  // namespace engine
