#pragma once

#include <cstdint>
#include <vector>

namespace data {

enum class MoneyType : std::int32_t { None = 0, Coins = 1, Gems = 2, Keys = 3 };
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
enum class TankTypes : std::int32_t { MBT = 0, Light = 1, TankDestroyer = 2, All = 3 };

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
