#pragma once

#include "data/settings/GameSettings.h"
#include "engine/core/Math.h"

namespace ui::shop {

/// The colour of a price against the money held, from the game settings.
engine::Color PriceColour(const data::GameSettings& settings, bool enough);

}  // namespace ui::shop
