#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ui::lobby {

class TouchOrbitControl;

/// Brings an orbiting camera nearer or farther with a pinch, or the mouse wheel, that does not begin on the
/// interface.
class TouchDollyControl final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(TouchDollyControl)

    void describe(engine::Fields& fields) override;

protected:
    void update() override;

private:
    engine::Ref<TouchOrbitControl> _orbit;
};

}  // namespace ui::lobby
