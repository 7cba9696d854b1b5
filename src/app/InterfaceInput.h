#pragma once

#include "engine/core/World.h"

namespace engine {
class CanvasSystem;
}

namespace app {

/// Hands the frame's fingers, typed text and editing keys to the interface's event system, and lets the input
/// layer ask whether a finger lands on the interface; it switches typed text on while a field has the focus. It runs
/// first in every frame, after the window's events.
class InterfaceInput final : public engine::WorldSystem {
public:
    explicit InterfaceInput(engine::CanvasSystem& canvas);
    ~InterfaceInput() override;

    void beginFrame() override;

private:
    engine::CanvasSystem& _canvas;
};

}  // namespace app
