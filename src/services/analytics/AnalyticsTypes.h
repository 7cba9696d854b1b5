#pragma once

#include "engine/core/Enum.h"

#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <string>
#include <utility>

namespace services {

/// Why the player gained coins, gems or skill points.
enum class IncomeMoneyReasons : std::int32_t {
    LevelUp = 0,
    TankUpgrade = 1,
    ConvertHardToSoft = 2,
    IapShop = 3,
    DailyMission = 4,
    LobbyChestOpen = 5,
    ShopChest = 6,
    IapOffer = 7,
    LobbyChestUnlockNow = 8,
    ShopFreeChest = 9,
    MatchEnd = 10,
    MatchEndAdv = 11,
    TrophyRoad = 12
};
constexpr auto EnumTable(IncomeMoneyReasons) {
    using R = IncomeMoneyReasons;
    return std::array{std::pair{R::LevelUp, "LevelUp"},
                      std::pair{R::TankUpgrade, "TankUpgrade"},
                      std::pair{R::ConvertHardToSoft, "ConvertHardToSoft"},
                      std::pair{R::IapShop, "IapShop"},
                      std::pair{R::DailyMission, "DailyMission"},
                      std::pair{R::LobbyChestOpen, "LobbyChestOpen"},
                      std::pair{R::ShopChest, "ShopChest"},
                      std::pair{R::IapOffer, "IapOffer"},
                      std::pair{R::LobbyChestUnlockNow, "LobbyChestUnlockNow"},
                      std::pair{R::ShopFreeChest, "ShopFreeChest"},
                      std::pair{R::MatchEnd, "MatchEnd"},
                      std::pair{R::MatchEndAdv, "MatchEndAdv"},
                      std::pair{R::TrophyRoad, "TrophyRoad"}};
}

/// What the player spent coins, gems or skill points on.
enum class OutcomeMoneyReasons : std::int32_t {
    None = 0,
    LobbyChestUnlockNow = 1,
    ShopChestUnlockNow = 2,
    FastConvertHardToSoft = 3,
    ShopSlotTank = 4,
    SkillUpgrade = 5,
    ConvertHardToSoft = 6,
    TankUpgrade = 7,
    ResultChestUnlockNow = 8,
    BuyCards = 9,
    BuyTank = 10
};
constexpr auto EnumTable(OutcomeMoneyReasons) {
    using R = OutcomeMoneyReasons;
    return std::array{std::pair{R::None, "None"},
                      std::pair{R::LobbyChestUnlockNow, "LobbyChestUnlockNow"},
                      std::pair{R::ShopChestUnlockNow, "ShopChestUnlockNow"},
                      std::pair{R::FastConvertHardToSoft, "FastConvertHardToSoft"},
                      std::pair{R::ShopSlotTank, "ShopSlotTank"},
                      std::pair{R::SkillUpgrade, "SkillUpgrade"},
                      std::pair{R::ConvertHardToSoft, "ConvertHardToSoft"},
                      std::pair{R::TankUpgrade, "TankUpgrade"},
                      std::pair{R::ResultChestUnlockNow, "ResultChestUnlockNow"},
                      std::pair{R::BuyCards, "BuyCards"},
                      std::pair{R::BuyTank, "BuyTank"}};
}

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
