/*
 * Picks the enough or not-enough price colour from the settings and copies its four channels into
 * the engine's colour type.
 */
#include "ui/shop/PriceColour.h"

namespace ui::shop {

engine::Color PriceColour(const data::GameSettings& settings, bool enough) {
    const data::Color& colour = enough ? settings.priceTextColorEnough : settings.priceTextColorNotEnough;
    return engine::Color(colour.r, colour.g, colour.b, colour.a);
}

}  // namespace ui::shop
