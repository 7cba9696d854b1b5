#pragma once

#include "engine/canvas/Label.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace ui::chests {

/// The open-now price on a chest slot.
class PriceItem final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(PriceItem)

    void describe(engine::Fields& fields) override { fields.add("_priceText", _priceText); }
    void SetPrice(float price);

private:
    engine::Ref<engine::Label> _priceText;
};

}  // namespace ui::chests
