/*
 * Rolls a free chest and hands its contents to the player; a null result means that nothing was
 * granted.
 */
#include "ui/progression/FreeChestGrant.h"

#include "data/gamedb/ChestTables.h"
#include "data/userdb/UserDBManager.h"
#include "services/analytics/AnalyticState.h"
#include "ui/shop/chests/ChestRewards.h"

namespace ui::progression {

data::ChestRecord* FreeChestGrant::Grant(data::DataContext& data, data::IPlayerDataService& player,
                                         data::ChestRecord* chest) const {
    // Accepts a null chest, so a caller can pass the result of a table lookup straight in, as the
    // daily mission does.
    if (!chest || !data.user || !data.user->user) return nullptr;
    services::AnalyticState::BuyItemAnalyticState::BuyItem(chest->idItem, 0, 0, data::MoneyType::None, 1);
    std::optional<std::vector<data::ItemData>> items = data.user->user->GetItemsFromFreeChest(chest->id);
    if (!items) return nullptr;
    chests::GrantChestRewards(player, std::move(*items), moneyReason, itemReason);
    return chest;
}

}  // namespace ui::progression
