#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Cuts what its descendants draw, and where they take taps, to its own rectangle (as a scroll view's viewport).
class RectMask final : public Component {
public:
    TL_OWN_FRAME_STEPS(RectMask)

    void describe(Fields& fields) override { (void)fields; }

protected:
    void awake() override;
};

}  // namespace engine
