#pragma once

#include "data/userdb/UserTable.h"
#include "engine/core/Enum.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

namespace services {

/// Why currency was gained or spent: the player's own reasons, which analytics reports by name.
using IncomeMoneyReasons = data::IncomeMoneyReasons;
using OutcomeMoneyReasons = data::OutcomeMoneyReasons;

/// How a wait for opponents ended.
enum class MatchMakingResult : std::int32_t { Matched = 0, Left = 1, Disconnected = 2 };
constexpr auto EnumTable(MatchMakingResult) {
    return std::array{std::pair{MatchMakingResult::Matched, "Matched"}, std::pair{MatchMakingResult::Left, "Left"},
                      std::pair{MatchMakingResult::Disconnected, "Disconnected"}};
}

/// A single-precision amount as the analytics services receive it: the double nearest to its shortest decimal
/// form, so that a price of 0.99 travels as 0.99.
inline double WireAmount(float amount) {
    const std::string text = fmt::format("{}", amount);
    double value = amount;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace services
