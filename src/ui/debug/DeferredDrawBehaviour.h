#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

#include <cstdint>

namespace ui {

/// A behaviour that redraws at most once a frame: any number of invalidations within a frame give one redraw on the
/// next.
class DeferredDrawBehaviour : public engine::Component {
public:
    enum class State : std::uint8_t { Inactive = 0, Active = 1, WaitValidation = 2 };

    /// Asks for a redraw on the next frame.
    void Invalidate();
    /// Redraws now.
    void Validate();
    State state() const { return _state; }

protected:
    void start() override;
    void onDestroy() override;
    virtual void _Start() {}
    virtual void _Draw() {}
    virtual void _OnDestroy() {}

private:
    State _state = State::Inactive;
    engine::RoutineHandle _scheduled;
};

}  // namespace ui
