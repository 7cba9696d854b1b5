/*
 * Writes a chest slot's open-now price on its label, if it has one.
 */
#include "ui/shop/chests/PriceItem.h"

#include "engine/core/TypeRegistry.h"

#include <fmt/format.h>

namespace ui::chests {

TL_COMPONENT(PriceItem);

void PriceItem::SetPrice(float price) {
    if (_priceText) _priceText->setText(fmt::format("{}", price));
}

}  // namespace ui::chests
