/*
 * Unpacks a loosely typed notification parameter into a KillEvent, reading by position and turning
 * a short array or a wrongly typed element into an empty result.
 */
#include "ui/battle/hud/KillEvent.h"

#include <any>
#include <vector>

namespace ui {

namespace {

template <class T>
std::optional<T> Element(const std::vector<std::any>& values, std::size_t at) {
    if (at >= values.size()) return std::nullopt;
    // The cast needs the exact type: an int64 in a slot read as int32 gives none, not a converted
    // number.
    if (const T* value = std::any_cast<T>(&values[at])) return *value;
    return std::nullopt;
}

}  // namespace

std::optional<KillEvent> KillEvent::From(const framework::NotificationParams& params) {
    const auto* values = std::any_cast<std::vector<std::any>>(&params);
    if (!values) return std::nullopt;
    const auto side = Element<std::int32_t>(*values, 0);
    const auto upgrade = Element<std::int32_t>(*values, 1);
    const auto byUs = Element<bool>(*values, 2);
    // The upgrade alone may be missing; it then reads as 0.
    if (!side || !byUs) return std::nullopt;
    return KillEvent{*side, upgrade.value_or(0), *byUs};
}

}  // namespace ui
