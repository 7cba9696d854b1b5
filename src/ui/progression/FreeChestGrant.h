#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "data/userdb/UserTable.h"

namespace data {
class ChestRecord;
}

namespace ui::progression {

/// The free chest that the trophy road and the daily mission pay: rolled at once, which also restarts the shop's
/// free-chest timer, its contents granted and kept for the chest opening.
struct FreeChestGrant {
    data::IncomeItemReasons itemReason;
    data::IncomeMoneyReasons moneyReason;

    /// Grants chest `chest` and returns it for the opening; none when the chest cannot be rolled, and then
    /// nothing is granted. The caller holds the claim and the grant in one commit.
    data::ChestRecord* Grant(data::DataContext& data, data::IPlayerDataService& player, data::ChestRecord* chest) const;
};

}  // namespace ui::progression
