/*
 * Formats a byte count by choosing a power of 1024, scaling to it and appending the suffix. The
 * unit changes once the rounded figure would reach 1000, not 1024, so at most three digits stand
 * before the point.
 */
#include "framework/util/StringUtil.h"

#include <fmt/format.h>

#include <array>
#include <cmath>
#include <stdexcept>

namespace framework {
namespace {
constexpr std::array<const char*, 9> kSizeSuffixes{"bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};

/// Groups of three digits with commas and `decimals` decimals, as the invariant number format writes them.
std::string FormatNumber(double value, int decimals) {
    std::string text = fmt::format("{:.{}f}", value, decimals);
    const auto point = text.find('.');
    const std::size_t integerEnd = point == std::string::npos ? text.size() : point;
    const std::size_t start = text[0] == '-' ? 1 : 0;
    // Walks left from the decimal point, so earlier insertions do not move the places still to
    // come: 1234567.5 gets commas at 4, then 1. Stopping above `start` keeps a comma from leading
    // the number or following its minus sign.
    for (std::ptrdiff_t at = static_cast<std::ptrdiff_t>(integerEnd) - 3; at > static_cast<std::ptrdiff_t>(start); at -= 3)
        text.insert(static_cast<std::size_t>(at), ",");
    return text;
}
}  // namespace

std::string StringUtil::BytesToShortString(std::int64_t bytes, int decimalPlaces, bool integerForBytes) {
    if (decimalPlaces < 0) throw std::invalid_argument("decimalPlaces");
    if (bytes < 0) return "-" + BytesToShortString(-bytes);
    if (integerForBytes && bytes < 1000) return fmt::format("{} bytes", bytes);
    // Handled apart because the logarithm of zero is not finite.
    if (bytes == 0) return FormatNumber(0, decimalPlaces) + " bytes";
    // The whole part of the base-1024 logarithm is the suffix index: 1536 gives 1 and a size of
    // 1.5, hence "1.5 KB".
    auto index = static_cast<std::size_t>(std::log(static_cast<double>(bytes)) / std::log(1024.0));
    double size = static_cast<double>(bytes) / std::pow(1024.0, static_cast<double>(index));
    const double scale = std::pow(10.0, decimalPlaces);
    // Tests the figure as it will be printed. With one decimal, 1023999 bytes is 999.999 KB, which
    // would print as 1,000.0, so it moves up and becomes "1.0 MB".
    if (std::nearbyint(size * scale) / scale >= 1000.0) {
        ++index;
        size /= 1024.0;
    }
    index = std::min(index, kSizeSuffixes.size() - 1);
    return FormatNumber(size, decimalPlaces) + " " + kSizeSuffixes[index];
}

}  // namespace framework
