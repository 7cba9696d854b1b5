/*
 * Converts numbers and booleans to and from text without the device's locale, and holds the
 * rounding and saturating sums that go with them. The parsers share ParseNumber, which accepts a
 * text only as a whole; the float forms add a check for finite values.
 */
#include "data/core/TextForm.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace data {
namespace text {
namespace {

// fmt writes 1e+07 where the stored form is 1E+07.
std::string UpperExponent(std::string s) {
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

template <class T>
std::optional<T> ParseNumber(std::string_view raw) {
    std::string_view s = Trim(raw);
    // from_chars refuses a leading plus, so it is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
    // A number that ends early is refused, as "12abc" is, and so is one too large for T:
    // "3000000000" fails as a 32-bit integer but parses as a 64-bit one.
    if (error != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string FromFloat(float value) { return UpperExponent(fmt::format("{:.7g}", value)); }
std::string FromDouble(double value) { return UpperExponent(fmt::format("{:.15g}", value)); }

std::optional<std::int32_t> ToInt(std::string_view s) { return ParseNumber<std::int32_t>(s); }
std::optional<std::int64_t> ToLong(std::string_view s) { return ParseNumber<std::int64_t>(s); }

std::optional<float> ToFloat(std::string_view s) {
    auto value = ParseNumber<float>(s);
    // from_chars also reads "inf" and "nan", which must not become stored values.
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<double> ToDouble(std::string_view s) {
    auto value = ParseNumber<double>(s);
    if (value && !std::isfinite(*value)) return std::nullopt;
    return value;
}

std::optional<bool> ToBool(std::string_view raw) {
    std::string s(Trim(raw));
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (s == "true") return true;
    if (s == "false") return false;
    return std::nullopt;
}

}  // namespace text

// nearbyint follows the current rounding mode, by default to the even neighbour: 2.5 gives 2 and
// 3.5 gives 4.
float RoundHalfEven(float value) { return std::nearbyint(value); }
double RoundHalfEven(double value) { return std::nearbyint(value); }

int RoundToInt(float value) {
    const float r = RoundHalfEven(value);
    // As a float this limit is 2147483648, the first value the cast below could not hold, hence
    // the test with equality.
    if (r >= 2147483647.0f) return std::numeric_limits<int>::max();
    if (r <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // The sum is made in 64 bits, where it cannot overflow, and then cut: 2147483647 + 1 stays
    // 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace data
