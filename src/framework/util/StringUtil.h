#pragma once

#include <cstdint>
#include <string>

namespace framework {

/// Text helpers.
struct StringUtil {
    /// A byte count in binary units with `decimalPlaces` decimals: "512 bytes", "1.5 KB", "976.6 KB".
    static std::string BytesToShortString(std::int64_t bytes, int decimalPlaces = 1, bool integerForBytes = true);
};

}  // namespace framework
