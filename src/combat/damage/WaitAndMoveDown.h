#pragma once

#include "engine/core/Component.h"

namespace combat {

/// Lets a wreck's hull rest a moment, then sinks it into the ground.
class WaitAndMoveDown final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(WaitAndMoveDown)

    void describe(engine::Fields& fields) override;

    /// Seconds before sinking begins.
    float wait = 1.5f;
    /// Units a second.
    float speed = 1;

protected:
    void update() override;
};

}  // namespace combat
