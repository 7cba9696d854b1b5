#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace ui::tutorial {

/// Moves a tutorial hand so that it reads as a gesture: a tap presses in and out on the spot; with a `travel` the
/// hand pushes that far and comes back (both ways round with `both`). It moves around wherever it was placed last.
class TutorialHandPulse final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(TutorialHandPulse)

    void describe(engine::Fields& fields) override;

protected:
    void onEnable() override;
    void update() override;

private:
    engine::vec2 travel{0, 0};
    float period = 0.9f;
    bool both = false;

    engine::vec2 _base{0, 0};
    engine::vec2 _written{0, 0};
    float _time = 0;
};

}  // namespace ui::tutorial
