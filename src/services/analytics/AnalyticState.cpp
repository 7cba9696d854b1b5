/*
 * Maintains the process-wide facts that analytics events are built from. Purchases are turned into
 * a category, window names are kept as a list whose last entry is the current window, and battle
 * and tank counters are reset. The parts are linked: a chest's category depends on the window open
 * at that moment.
 */
#include "services/analytics/AnalyticState.h"

#include <algorithm>

namespace services {

namespace {

/// The window a dialog object's name stands for: the part before its first underscore.
std::string WindowOf(const std::string& name) { return name.substr(0, name.find('_')); }

template <std::size_t N>
bool Among(const std::array<const char*, N>& names, const std::string& name) {
    // `name` is a std::string, so this compares text rather than pointers, and the match is exact.
    return std::any_of(names.begin(), names.end(), [&](const char* n) { return name == n; });
}

}  // namespace

// Replaces the whole record, so nothing of the previous item remains. The costs and count are
// stored even when the item is not found. UpdateCategory comes last because it reads ItemRecord.
void AnalyticState::BuyItemAnalyticState::BuyItem(int itemId, int itemCost, int itemCardCost, data::MoneyType money,
                                                  int itemCount) {
    ItemRecord = FindItem ? FindItem(itemId) : std::nullopt;
    cost = itemCost;
    cardCost = itemCardCost;
    moneyType = money;
    count = itemCount;
    UpdateCategory();
}

void AnalyticState::BuyItemAnalyticState::UpdateCategory() {
    category = "Item";
    if (!ItemRecord) return;
    switch (static_cast<data::ItemType>(ItemRecord->idItemType)) {
        case data::ItemType::TankUpgrade:
            // Level 0 is the tank itself, so it gives "new_tank"; level 3 gives "upgrade_tank".
            // Without a level the category stays "Item".
            if (ItemRecord->upgradeLevel) category = *ItemRecord->upgradeLevel == 0 ? "new_tank" : "upgrade_tank";
            break;
        case data::ItemType::TankCard: category = "buy"; break;
        case data::ItemType::Chest:
            category = Among(WindowAnalyticState::SkipTimeWindows, WindowAnalyticState::WindowName()) ? "skip_time" : "buy";
            break;
        case data::ItemType::ConvertGemsToCoins: category = "convert"; break;
        default: break;
    }
}

void AnalyticState::WindowAnalyticState::SetWindowName(const std::string& name) {
    const std::string window = WindowOf(name);
    // Only the newest entry is compared, so reporting "ShopScreen_id:4" twice in a row adds
    // ShopScreen once.
    if (window == WindowName() || Among(ExcludeWindows, window)) return;
    allWindows.push_back(window);
}

void AnalyticState::WindowAnalyticState::RemoveWindowName(const std::string& name) {
    const std::string window = WindowOf(name);
    if (Among(ExcludeWindows, window)) return;
    // Windows may close in any order, so the whole list is searched; a name that is not in it
    // changes nothing.
    if (auto it = std::find(allWindows.begin(), allWindows.end(), window); it != allWindows.end()) allWindows.erase(it);
}

void AnalyticState::GameAnalyticState::Clear(int tankSlotCount) {
    finished = false;
    damage = incomingDamage = tankSpawns = 0;
    tankSlots = tankSlotCount;
    battleDuration = kills = softReward = raitingReward = 0;
}

void AnalyticState::TankAnalyticState::Clear(double gameTime) {
    tankName.clear();
    tankLevel = damage = incomingDamage = 0;
    abilityUses = {};
    // Set to the current time rather than 0, so that the next life is measured from here.
    startLifeTime = gameTime;
    shotsFired = shotsHit = 0;
}

}  // namespace services
