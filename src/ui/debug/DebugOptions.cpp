#include "ui/debug/DebugOptions.h"

#include "data/DataContext.h"
#include "data/core/RandomStream.h"
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/services/PlayerDataService.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "framework/core/App.h"
#include "platform/device/Preferences.h"
#include "services/ads/AdvertisementService.h"

#include <algorithm>
#include <climits>

namespace ui {

namespace {
void Post(framework::NotificationType type) { framework::App::SharedNotificationDispatcher().dispatch(type, {}); }
}  // namespace

DebugOptions& DebugOptions::Instance() {
    static DebugOptions options;
    return options;
}

DebugOptions::DebugOptions() {
    number("Cheats", 0, "Coins", Coins, 0, INT_MAX, 5, true);
    button("Cheats", 1, "SetCoins", [this] { SetCoins(); });
    number("Cheats", 2, "Gems", Gems, 0, INT_MAX, 1, true);
    button("Cheats", 3, "SetGems", [this] { SetGems(); });
    number("Cheats", 4, "Exp", Exp, 0, 30000, 10, true);
    button("Cheats", 5, "SetExp", [this] { SetExp(); });
    number("Cheats", 6, "Level", Level, 1, 10, 1, true);
    button("Cheats", 7, "SetLevel", [this] { SetLevel(); });
    number("Cheats", 8, "Rank", Rank, 1, 11, 1, true);
    button("Cheats", 9, "SetRank", [this] { SetRank(); });
    number("Cheats", 10, "Rating", Rating, 1, 10000, 20, true);
    button("Cheats", 11, "SetRating", [this] { SetRating(); });
    number("Cheats", 12, "SkillPoints", SkillPoints, 1, 1000, 1, true);
    button("Cheats", 13, "SetSkillPoints", [this] { SetSkillPoints(); });
    number("Cheats", 14, "Keys", Keys, 1, 1000, 1, true);
    button("Cheats", 15, "SetKeys", [this] { SetKeys(); });
    button("Commands", 0, "AddRandomChest", [this] { AddRandomChest(); });
    button("Commands", 1, "AddRandomCards", [this] { AddRandomCards(); });
    number("Commands", 2, "CardItemId", CardItemId, 1, 1000, 1, false, 1);
    number("Commands", 3, "CardCount", CardCount, 1, 1000, 1, false, 1);
    button("Commands", 4, "AddCards", [this] { AddCards(); });
    button("Battle", 0, "KillEnemyTank", [] { Post(framework::NotificationType::KillEnemyTankCheat); });
    button("Battle", 1, "KillPlayerTank", [] { Post(framework::NotificationType::KillPlayerTankCheat); });
    button("Debug", 0, "TurnOffUI", [] { Post(framework::NotificationType::TurnOffUI); });
    button("Debug", 1, "TurnOnUI", [] { Post(framework::NotificationType::TurnOnUI); });
    button("UI Alpha", 0, "HideUI", [] { Post(framework::NotificationType::HideUI); });
    button("UI Alpha", 1, "ShowUI", [] { Post(framework::NotificationType::ShowUI); });
    button("Clear Free Case Ads Timers", 0, "ClearFreeCaseAdsTimers", [this] { ClearFreeCaseAdsTimers(); });
    button("Clear Tank Generate Ads Timers", 1, "ClearTankGenerateAdsTimers", [this] { ClearTankGenerateAdsTimers(); });
    button("Clear Case Open Speed Up Count", 3, "ClearCaseOpenSpeedUpCount", [this] { ClearCaseOpenSpeedUpCount(); });
    // Categories keep the order they first appear in; entries go by their sort number within them.
    std::vector<std::string> order;
    for (const DebugEntry& e : _entries)
        if (std::find(order.begin(), order.end(), e.category) == order.end()) order.push_back(e.category);
    std::stable_sort(_entries.begin(), _entries.end(), [&](const DebugEntry& a, const DebugEntry& b) {
        const auto ia = std::find(order.begin(), order.end(), a.category), ib = std::find(order.begin(), order.end(), b.category);
        return ia != ib ? ia < ib : a.sort < b.sort;
    });
}

void DebugOptions::number(std::string category, int sort, std::string name, int& value, int min, int max, int step, bool raises,
                          int floor) {
    DebugEntry entry{std::move(category), sort, name, DebugEntry::Kind::Number, min, max, step, {}, {}, {}};
    entry.get = [&value] { return value; };
    entry.set = [this, &value, name, raises, floor](int v) {
        value = std::max(v, floor);
        if (raises) onPropertyChanged.Raise(name);
    };
    _entries.push_back(std::move(entry));
}

void DebugOptions::button(std::string category, int sort, std::string name, std::function<void()> press) {
    _entries.push_back({std::move(category), sort, std::move(name), DebugEntry::Kind::Button, 0, 0, 1, {}, {}, std::move(press)});
}

const DebugEntry* DebugOptions::find(const std::string& name) const {
    auto it = std::find_if(_entries.begin(), _entries.end(), [&](const DebugEntry& e) { return e.name == name; });
    return it == _entries.end() ? nullptr : &*it;
}

void DebugOptions::attach(data::DataContext* context, data::IPlayerDataService* playerData, platform::Preferences* preferences) {
    _context = context;
    _playerData = playerData;
    _preferences = preferences;
    Fill();
}

void DebugOptions::Fill() {
    if (!_playerData || !_context || !_context->user || !_context->user->WasInited()) return;
    Coins = _playerData->Coins();
    Gems = _playerData->Gems();
    Rating = _playerData->Rating();
    Rank = _playerData->Rank();
    Exp = _playerData->PlayerExp();
    Level = _playerData->PlayerLevel();
    const data::UserRecord& record = _context->user->user->Current();
    SkillPoints = record.skillPoints;
    Keys = record.keys;
}

void DebugOptions::saveAndRefresh() {
    if (_context && _context->user && _context->user->WasInited()) _context->user->user->Current().Save();
    if (_playerData) _playerData->UpdatePlayerData(true);
}

void DebugOptions::writeRecord(const std::function<void()>& write) {
    if (!_context || !_context->user || !_context->user->WasInited()) return;
    write();
    saveAndRefresh();
}

#define TL_DEBUG_SETTER(Name, field, value)                                     \
    void DebugOptions::Name() {                                                 \
        writeRecord([this] { _context->user->user->Current().field = value; }); \
    }
TL_DEBUG_SETTER(SetCoins, coins, Coins)
TL_DEBUG_SETTER(SetGems, gems, Gems)
TL_DEBUG_SETTER(SetExp, exp, Exp)
TL_DEBUG_SETTER(SetLevel, playerLevel, Level)
TL_DEBUG_SETTER(SetRank, playerRank, Rank)
TL_DEBUG_SETTER(SetSkillPoints, skillPoints, SkillPoints)
TL_DEBUG_SETTER(SetKeys, keys, Keys)
#undef TL_DEBUG_SETTER

void DebugOptions::SetRating() {
    writeRecord([this] {
        _context->user->user->Current().playerRating = Rating;
        _context->user->user->UpdateMaxPlayerRaiting();
    });
}

void DebugOptions::AddRandomChest() {
    writeRecord([this] {
        data::UserTable& users = *_context->user->user;
        const data::ChestRecord* chest = _context->game->chestTable->GetRandomChest(users.Current().playerRank);
        const int slot = users.GetFreeChestSlot();
        if (chest && slot >= 0) users.SetChestToSlot(slot, chest->id);
    });
}

void DebugOptions::AddRandomCards() {
    if (!_context || !_context->game || !_playerData) return;
    const std::vector<data::ItemRecord*> cards = _context->game->itemTable->GetRecordsByType(data::ItemType::TankCard);
    if (cards.empty()) return;
    for (int i = 0; i < 10; ++i) {
        const int pick = _context->random->core->Range(0, static_cast<int>(cards.size()));
        _playerData->AddItemToInventory(cards[static_cast<std::size_t>(pick)]->id, 1, data::IncomeItemReasons::Buy);
    }
    saveAndRefresh();
}

void DebugOptions::AddCards() {
    if (!_playerData) return;
    _playerData->AddItemToInventory(CardItemId, CardCount, data::IncomeItemReasons::Cheat);
    saveAndRefresh();
}

void DebugOptions::ClearFreeCaseAdsTimers() {
    if (_preferences) _preferences->setInt(services::AdvertisementService::kAdditionalFreeCaseTimeKey, 0);
}

void DebugOptions::ClearTankGenerateAdsTimers() {
    if (_preferences) _preferences->setInt(services::AdvertisementService::kTankShopGenerateSpeedUpTimeKey, 0);
}

void DebugOptions::ClearCaseOpenSpeedUpCount() {
    if (_preferences) _preferences->setInt(services::AdvertisementService::kCaseOpenSpeedUpCountKey, 0);
}

}  // namespace ui
