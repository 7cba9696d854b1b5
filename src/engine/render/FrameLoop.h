#pragma once

#include "engine/render/Picture.h"

#include <functional>

namespace engine {

class Display;
class World;

/// Steps a World, either with the real clock (the game: events, frame, present, then sleep to the frame-rate
/// target) or with virtual time (the driver: fixed steps as fast as it can, drawing only when asked).
class FrameLoop final {
public:
    /// `display` may be null: the world then runs without drawing.
    FrameLoop(World& world, Display* display);

    /// Runs real frames until the window closes or stop() is called, then runs the world's destroy steps.
    /// While the window is minimised the world is paused and not stepped. `afterFrame` runs after each frame.
    void run(const std::function<void()>& afterFrame = {});
    void stop() { _stopRequested = true; }

    /// The length of one virtual frame: 1 / the frame-rate target, or 1/30 s without a target.
    double virtualStep() const;
    /// Lets `seconds` of virtual time pass in whole frames without drawing; a remainder is carried to the next call.
    void advance(double seconds);
    /// Steps one virtual frame and draws it.
    void drawFrame();
    /// Draws one frame and returns it, with everything drawn after the 3D pass.
    Picture screenshot();

private:
    /// One frame, unless the window was asked to close; then false.
    bool step(double seconds, bool draw);

    World& _world;
    Display* _display;
    double _carry = 0;
    bool _stopRequested = false;
};

}  // namespace engine
