/*
 * Runs an offer's countdown as a routine that recomputes the remaining time from the clock on each
 * pass, so late wake-ups do not add up.
 */
#include "ui/shop/offers/OfferCountdown.h"

#include "framework/locale/ILocaleService.h"
#include "framework/util/TimeUtils.h"
#include "services/offers/IOffersService.h"
#include "ui/shop/chests/ChestRewards.h"

namespace ui::shop {

std::int64_t OfferSecondsLeft(const services::OfferInfo& offer, std::int64_t now) {
    // For 2 hours started at 1000, the time 4600 leaves 7200 - 3600 = 3600 seconds, and 8200
    // leaves 0. Widening before the multiplication keeps the hours from overflowing an int.
    return static_cast<std::int64_t>(offer.timeInHours) * 3600 - (now - offer.timeFromStart);
}

std::function<std::string(const std::string& clock)> TimeLeftText(const framework::ILocaleService* locale) {
    return [locale](const std::string& clock) {
        return (locale ? locale->GetString("ids_time_left") : std::string()) + " " + clock;
    };
}

engine::Routine OfferCountdown(std::shared_ptr<const services::OfferInfo> offer, engine::Ref<engine::Label> label,
                               std::function<std::string(const std::string& clock)> text, std::function<void()> onEnd) {
    for (;;) {
        const std::int64_t left = OfferSecondsLeft(*offer, framework::TimeUtils::GetTimestamp("s"));
        if (left <= 0) {
            if (onEnd) onEnd();
            co_return;
        }
        // Without a label the count still goes on, so the end handler runs all the same.
        if (label) label->setText(text(chests::FormatCountdown(static_cast<double>(left))));
        co_await engine::realSeconds(1);
    }
}

}  // namespace ui::shop
