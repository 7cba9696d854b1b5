#pragma once

#include <cmath>
#include <string>

namespace ui {

/// Whole seconds left as the ability buttons and timers write them: rounded up, empty once nothing is left.
inline std::string WholeSeconds(float seconds) {
    const int whole = static_cast<int>(std::ceil(seconds));
    return whole > 0 ? std::to_string(whole) : std::string();
}

}  // namespace ui
