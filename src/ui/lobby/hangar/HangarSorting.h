#pragma once

#include "data/gamedb/Economy.h"
#include "data/services/PlayerDataService.h"

#include <functional>
#include <vector>

namespace data {
class TankRecord;
}

namespace ui::hangar {

/// What the hangar's order needs to know of each tank.
struct HangarTankKeys {
    std::function<int(const data::TankRecord&)> power;
    /// The first rank at which the tank's cards appear; 0 when they never do.
    std::function<int(const data::TankRecord&)> rank;
    std::function<data::ItemRarity(const data::TankRecord&)> rarity;
    std::function<bool(const data::TankRecord&)> owned;
    int playerRank = 0;
};

/// The next sort of the header's cycle: Rank, Rarity, Power, Class, then Rank again.
data::HangarTankSort NextSort(data::HangarTankSort sort);

/// Sorts by `sort`, then groups the tanks keeping that order inside each group: the owned ones, then those open
/// to the player's rank, then those locked by rank.
std::vector<data::TankRecord*> SortHangarTanks(std::vector<data::TankRecord*> tanks, data::HangarTankSort sort,
                                               const HangarTankKeys& keys);

}  // namespace ui::hangar
