#pragma once

#include "engine/canvas/Image.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"

namespace ui::progression {

/// One fill bar of a trophy road: the stretch of rating it covers, from the left end.
class ResultProgressItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(ResultProgressItem)

    void describe(engine::Fields& fields) override;

    /// Sets the fill at once, clamped to 0..1.
    void SetValue(float value);
    float Value() const;
    engine::Color BarColor() const;

private:
    engine::Ref<engine::Image> ProgressBar;
};

}  // namespace ui::progression
