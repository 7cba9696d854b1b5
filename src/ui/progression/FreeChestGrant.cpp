#include "ui/progression/FreeChestGrant.h"

#include "data/gamedb/ChestTables.h"
#include "data/userdb/UserDBManager.h"
#include "services/analytics/AnalyticState.h"

namespace ui::progression {

data::ChestRecord* FreeChestGrant::Grant(data::DataContext& data, data::IPlayerDataService& player,
                                         data::ChestRecord* chest) const {
    if (!chest || !data.user || !data.user->user) return nullptr;
    services::AnalyticState::BuyItemAnalyticState::BuyItem(chest->idItem, 0, 0, data::MoneyType::None, 1);
    std::optional<std::vector<data::ItemData>> items = data.user->user->GetItemsFromFreeChest(chest->id);
    if (!items) return nullptr;
    player.BoxOpenRewardList = *items;
    player.BoxOpenNewTanksList.clear();
    for (const data::ItemData& item : *items) {
        if (item.idItem > 0)
            player.AddItemToInventory(item.idItem, item.count, itemReason);
        else
            player.AddResource(item.moneyType, item.count, moneyReason);
    }
    return chest;
}

}  // namespace ui::progression
