#pragma once

#include "engine/core/Component.h"

namespace engine {

/// Put on the root of a scene's fixed scenery (an arena's ground, buildings and cover): when the scene starts, every
/// renderer under it that no level-of-detail group switches is taken as static and merged by StaticBatching, so that
/// hundreds of props draw in a few calls and the ground is culled square by square.
class StaticBatchRoot final : public Component {
public:
    TL_OWN_FRAME_STEPS(StaticBatchRoot)

    /// The batches made when the scene started.
    int batches() const { return _batches; }

protected:
    void start() override;

private:
    int _batches = 0;
};

}  // namespace engine
