#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace data {

/// Locale-free text forms of stored values. They feed the check digests, so they never change with the device.
namespace text {

/// Up to 7 significant digits, "." as the decimal point: 0.5 → "0.5", 1e7 → "1E+07".
std::string FromFloat(float value);
/// Up to 15 significant digits.
std::string FromDouble(double value);
inline std::string FromBool(bool value) { return value ? "True" : "False"; }

/// Whole-text parses; white space around the value is allowed, anything else gives nothing.
std::optional<std::int32_t> ToInt(std::string_view text);
std::optional<std::int64_t> ToLong(std::string_view text);
std::optional<float> ToFloat(std::string_view text);
std::optional<double> ToDouble(std::string_view text);
/// "True" or "False" in any letter case.
std::optional<bool> ToBool(std::string_view text);

std::string_view Trim(std::string_view text);

}  // namespace text

/// Rounds halves to the even neighbour, as every rule of the economy does.
float RoundHalfEven(float value);
double RoundHalfEven(double value);
int RoundToInt(float value);

/// 32-bit sums that stop at the ends instead of overflowing.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b);

}  // namespace data
