/*
 * Orders the hangar's tanks in two passes: first by the chosen sort, then by availability to the
 * player. Tank properties come through the callbacks in HangarTankKeys, so the code here needs no
 * access to the data services.
 */
#include "ui/lobby/hangar/HangarSorting.h"

#include "data/gamedb/TankTables.h"

#include <algorithm>

namespace ui::hangar {

using data::HangarTankSort;

HangarTankSort NextSort(HangarTankSort sort) {
    switch (sort) {
        case HangarTankSort::Rank: return HangarTankSort::Rarity;
        case HangarTankSort::Rarity: return HangarTankSort::Power;
        case HangarTankSort::Power: return HangarTankSort::Class;
        case HangarTankSort::Class: return HangarTankSort::Rank;
    }
    // Reached just by a value outside the enumeration, which restarts the cycle.
    return HangarTankSort::Rank;
}

std::vector<data::TankRecord*> SortHangarTanks(std::vector<data::TankRecord*> tanks, HangarTankSort sort,
                                               const HangarTankKeys& keys) {
    // Must come first, because the comparisons below dereference their pointers.
    std::erase(tanks, nullptr);
    auto rarity = [&](const data::TankRecord* t) { return static_cast<int>(keys.rarity(*t)); };
    // Ties return false both ways, as std::sort requires; the order among fully equal tanks is
    // unspecified.
    auto before = [&](const data::TankRecord* a, const data::TankRecord* b) {
        switch (sort) {
            case HangarTankSort::Rank:
                if (keys.rank(*a) != keys.rank(*b)) return keys.rank(*a) < keys.rank(*b);
                return rarity(a) < rarity(b);
            case HangarTankSort::Power: return keys.power(*a) > keys.power(*b);
            case HangarTankSort::Rarity:
                if (rarity(a) != rarity(b)) return rarity(a) > rarity(b);
                return keys.power(*a) > keys.power(*b);
            case HangarTankSort::Class:
                if (a->idTankType != b->idTankType) return a->idTankType < b->idTankType;
                return keys.power(*a) > keys.power(*b);
        }
        return false;
    };
    std::sort(tanks.begin(), tanks.end(), before);
    // 0 owned, 1 open to the rank, 2 locked by rank.
    auto group = [&](const data::TankRecord* t) { return keys.owned(*t) ? 0 : keys.playerRank >= keys.rank(*t) ? 1 : 2; };
    // Stability preserves the first pass. At player rank 3, the power order A (rank 5), B (owned),
    // C (rank 2) becomes B, C, A.
    std::stable_sort(tanks.begin(), tanks.end(), [&](auto* a, auto* b) { return group(a) < group(b); });
    return tanks;
}

}  // namespace ui::hangar
