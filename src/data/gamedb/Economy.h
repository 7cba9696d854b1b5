#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace data {

enum class MoneyType : std::int32_t { None = 0, Coins = 1, Gems = 2, Keys = 3 };
constexpr auto EnumTable(MoneyType) {
    using enum MoneyType;
    return std::array{std::pair{None, "None"}, std::pair{Coins, "Coins"}, std::pair{Gems, "Gems"}, std::pair{Keys, "Keys"}};
}
enum class ItemType : std::int32_t {
    TankUpgrade = 0,
    TankCard = 1,
    TankSlot = 2,
    Pack = 3,
    Chest = 4,
    GameArena = 5,
    Skill = 6,
    ConvertGemsToCoins = 7,
    Ability = 8,
    TankCrew = 9,
};
enum class ItemRarity : std::int32_t { Common = 0, Uncommon = 1, Rare = 2, Epic = 3 };
constexpr auto EnumTable(ItemRarity) {
    using enum ItemRarity;
    return std::array{std::pair{Common, "Common"}, std::pair{Uncommon, "Uncommon"}, std::pair{Rare, "Rare"},
                      std::pair{Epic, "Epic"}};
}
enum class TankTypes : std::int32_t { MBT = 0, Light = 1, TankDestroyer = 2, All = 3 };
constexpr auto EnumTable(TankTypes) {
    using enum TankTypes;
    return std::array{std::pair{MBT, "MBT"}, std::pair{Light, "Light"}, std::pair{TankDestroyer, "TankDestroyer"},
                      std::pair{All, "All"}};
}

/// One reward entry: `count` of item `idItem`, or with `idItem` 0 `count` units of the currency `moneyType`.
struct ItemData {
    std::int32_t idItem = 0;
    MoneyType moneyType = MoneyType::None;
    std::int32_t count = 0;
    bool operator==(const ItemData&) const = default;
};

/// A range of amounts shown to the player.
struct MinMaxData {
    std::int32_t minCount = 0;
    std::int32_t maxCount = 0;
    bool IsZero() const { return minCount == 0 && maxCount == 0; }
    bool operator==(const MinMaxData&) const = default;
};

/// Merges the small list into the main one in place: money by currency, items by id; new keys keep their order.
std::vector<ItemData>& ApplyOneListToOther(const std::vector<ItemData>& small, std::vector<ItemData>& main);

/// The first index whose running sum of weights exceeds r, r drawn from 0 to total − 1; 0 when the total is 0.
template <class Weights, class Draw>
int WeightedPick(const Weights& weights, Draw&& drawBelow) {
    long long total = 0;
    for (auto w : weights) total += w;
    if (weights.empty()) return -1;
    const long long r = drawBelow(static_cast<int>(total));
    long long sum = 0;
    int index = 0;
    for (auto w : weights) {
        sum += w;
        if (sum > r) return index;
        ++index;
    }
    return 0;
}

}  // namespace data
