#pragma once

#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace framework {
class ILocaleService;
}
namespace services {
struct OfferInfo;
}

namespace ui::shop {

/// Seconds an offer still runs at `now` (Unix seconds); 0 or less once its hours are over.
std::int64_t OfferSecondsLeft(const services::OfferInfo& offer, std::int64_t now);

/// The dialogs' and tiles' countdown text: the localised lead, then the clock.
std::function<std::string(const std::string& clock)> TimeLeftText(const framework::ILocaleService* locale);

/// Counts an offer down in `label` once a second, on the wall clock, which goes on while a video stops game time.
/// `text` makes the label's text from the clock; `onEnd` runs once when the offer's time is up, and the routine ends.
engine::Routine OfferCountdown(std::shared_ptr<const services::OfferInfo> offer, engine::Ref<engine::Label> label,
                               std::function<std::string(const std::string& clock)> text, std::function<void()> onEnd);

}  // namespace ui::shop
