/*
 * Stands between the player's database and the rest of the game: it reads and changes the player
 * record, grants items, forwards table events to bound listeners and the UI, and schedules local
 * notifications. Run starts a routine that waits for the database to be initialised and then does
 * the first-launch setup and subscribes to the tables. A change of backend id starts a comparison
 * with the server's copy, which ends in keeping the local progress or applying the other one. Most
 * getters give a neutral value while no player exists, but the methods that add currency need the
 * database to be there.
 */
#include "data/services/PlayerDataService.h"

#include "data/gamedb/DBManager.h"
#include "data/userdb/UserDBManager.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"

#include <cmath>
#include <limits>
#include <set>

namespace data {

// The context and the game data service are held by reference and must outlive this object; the UI
// and the notifications may be null.
PlayerDataService::PlayerDataService(DataContext& context, IDBDataService& dbData, IPlayerDataUi* ui,
                                     ILocalNotificationService* notifications)
    : _context(context), _dbData(dbData), _ui(ui), _notifications(notifications) {}

PlayerDataService::~PlayerDataService() {
    Unsubscribe();
    // The rating event is static and outlives this object, so a handler left in it would call
    // through a dangling pointer.
    if (_ratingHandle) UserTable::onRaitingChange.Remove(_ratingHandle);
}

UserTable* PlayerDataService::Users() const { return _context.user ? _context.user->user.get() : nullptr; }
UserRecord* PlayerDataService::Record() const { return Users() ? &Users()->Current() : nullptr; }

// Meant to be called once, as only one handle is kept for removal. It needs no database because
// the event belongs to the class, not to a table object.
void PlayerDataService::Initialize(std::function<void(int)> reportScore) {
    _reportScore = std::move(reportScore);
    _ratingHandle = UserTable::onRaitingChange.Add([this](int rating) {
        // Calling an empty std::function would throw.
        if (_reportScore) _reportScore(rating);
    });
}

// The host is kept because SetBackendId and CheckUserProfile start their routines on it later.
void PlayerDataService::Run(engine::Component& host) {
    _host = &host;
    NewTrophy = false;
    OldRank = -1;
    ShowOfferOnStartup = true;
    // If the database is already there, listeners get its values now instead of waiting for the
    // first change.
    if (Users()) UpdatePlayerData(false);
    host.startRoutine(WaitForSubscribe(), "PlayerDataService.WaitForSubscribe");
}

// Checks once a frame, and goes straight on when the database is already initialised.
engine::Routine PlayerDataService::WaitForSubscribe() {
    while (!_context.user || !_context.user->WasInited()) co_await engine::nextFrame();
    OnPlayerDatabaseReady();
}

void PlayerDataService::OnPlayerDatabaseReady() {
    // Cleared before the start cards are granted, so tanks gained from those cards remain in the
    // list.
    BoxOpenNewTanksList.clear();
    BoxOpenRewardList.clear();
    UserTable& users = *Users();
    UserRecord& u = users.Current();
    // The best place is unset only before the first launch: a stored 0 is first place and stays.
    constexpr int kUnsetPlace = std::numeric_limits<int>::max();
    // The branch for the first launch: it gives the start cards and puts the first card's tank
    // into the decks.
    if (u.launchCount == 0) {
        u.maxLeaderBoardPosition = kUnsetPlace;
        u.Save();
        const auto& cards = _context.settings ? _context.settings->TanksCardsOnStart : std::vector<TankCardsItem>{};
        for (std::size_t i = 0; i < cards.size(); ++i) {
            AddItemToInventory(cards[i].cardId, cards[i].count, IncomeItemReasons::FirstItemOnDataBaseInit);
            // Each card is granted, but only the first one goes on to fill a slot.
            if (i != 0) continue;
            DBManager& game = *_context.game;
            for (TankRecord* tank : _dbData.GetTankList()) {
                if (tank->idItem != cards[0].cardId) continue;
                const TankUpgradeRecord* upgrade = game.tankUpgradeTable->GetCurrentTankUpgradeRecord(tank->id);
                if (!upgrade) continue;
                // Slot 0 of decks 0, 1 and 2 gets the same tank. The deck is switched first
                // because SetPlayerTankToSlot takes no deck and works on the current one.
                for (int deck = 0; deck < 3; ++deck) {
                    users.SetCurrentTankStorage(deck);
                    users.SetPlayerTankToSlot(upgrade->id, 0);
                }
            }
        }
        // The loop ends on deck 2, so the player is put back on the first deck.
        users.SetCurrentTankStorage(0);
    }
    // Raised only after the branch above, which tests for 0; from the next start on, that branch
    // is skipped.
    u.launchCount += 1;
    u.Save();

    // Old handlers go first, otherwise a second pass would leave two of each and listeners would
    // be told twice.
    Unsubscribe();
    const int money = users.onMoneyUpdate.Add([this](UserRecord&) { UpdatePlayerData(false); });
    const int exp = users.onExpUpdate.Add([this](UserRecord&) { UpdatePlayerData(false); });
    // Only sets a flag; this handler doesn't raise the player data binding.
    const int level = users.onLevelUp.Add([this](int) { IsNewLevel = true; });
    const int points = users.onSkillPointsChange.Add([this] { UpdatePlayerData(false); });
    UserInventoryTable& inventory = *_context.user->userInventory;
    const int tanks = inventory.onNewTankListUpdate.Add([this] {
        if (_ui) _ui->NewTankListUpdate();
    });
    // The handles are captured by value but the table by reference, so this must run while the
    // table still exists.
    _unsubscribe.push_back([&users, money, exp, level, points] {
        users.onMoneyUpdate.Remove(money);
        users.onExpUpdate.Remove(exp);
        users.onLevelUp.Remove(level);
        users.onSkillPointsChange.Remove(points);
    });
    _unsubscribe.push_back([&inventory, tanks] { inventory.onNewTankListUpdate.Remove(tanks); });
}

void PlayerDataService::Unsubscribe() {
    for (auto& undo : _unsubscribe) undo();
    // Emptying the list makes a repeated call harmless, such as the one from the destructor.
    _unsubscribe.clear();
}

// Reminders scheduled by RemoveAndSetLocalNotifications are of no use while the player is in the
// game.
void PlayerDataService::OnResume() {
    if (_notifications) _notifications->CancelAllLocalNotification();
}

void PlayerDataService::OnDestroy() {
    if (_context.user) _context.user->Shutdown();
    RemoveAndSetLocalNotifications();
}

void PlayerDataService::OnMissionTargetComplete(MissionTargetTypes type) {
    if (_context.user && _context.user->userMissionTargetTable) _context.user->userMissionTargetTable->AddTargetType(type, 1);
}

// Like the getters below, gives 0 when there is no player record yet.
int PlayerDataService::PlayerLevel() const { return Record() ? Record()->playerLevel : 0; }
int PlayerDataService::PlayerExp() const { return Record() ? Record()->exp : 0; }
int PlayerDataService::Coins() const { return Record() ? Record()->coins : 0; }
int PlayerDataService::Gems() const { return Record() ? Record()->gems : 0; }
int PlayerDataService::Keys() const { return Record() ? Record()->keys : 0; }
int PlayerDataService::Rank() const { return Record() ? Record()->playerRank : 0; }
int PlayerDataService::Rating() const { return Record() ? Record()->playerRating : 0; }
int PlayerDataService::SlotCount() const { return Record() ? Record()->tankSlotCount : 0; }
// The record keeps total and spent points separately: 12 in total with 9 spent leaves 3.
int PlayerDataService::SkillPoints() const { return Record() ? Record()->skillPoints - Record()->totalSpentSkillPoints : 0; }
int PlayerDataService::SelectedIdLevel() const { return Record() ? Record()->idLevel : 0; }

void PlayerDataService::SetSelectedIdLevel(int idLevel) {
    UserRecord* u = Record();
    // An unchanged value returns early and saves a write.
    if (!u || u->idLevel == idLevel) return;
    u->idLevel = idLevel;
    u->Save();
}

std::string PlayerDataService::PlayerName() const { return Record() ? Record()->playerName : std::string(); }

void PlayerDataService::SetPlayerName(const std::string& name) {
    UserRecord* u = Record();
    if (!u) return;
    u->playerName = name;
    u->Save();
    UpdatePlayerData(false);
}

// The local copy answers only while there is no record; after that the stored value wins.
HangarTankSort PlayerDataService::CurrentSort() const {
    return Record() ? static_cast<HangarTankSort>(Record()->tankSorting) : _currentSort;
}

void PlayerDataService::SetCurrentSort(HangarTankSort sort) {
    _currentSort = sort;
    if (UserRecord* u = Record()) {
        u->tankSorting = static_cast<int>(sort);
        u->Save();
    }
}

int PlayerDataService::CurrentDeck() const { return Record() ? Record()->currentStorageSlot : 0; }
void PlayerDataService::SetCurrentDeck(int deck) {
    if (Users()) Users()->SetCurrentTankStorage(deck);
}
int PlayerDataService::CrewCount() const { return Record() ? Record()->tankCrew : 0; }
// One more than the number of crew items: three items give a limit of 4.
int PlayerDataService::MaxCrewCount() const { return _context.game->itemTable->GetCountOfType(ItemType::TankCrew) + 1; }

// Finds the item for the next crew member by its code. With a crew of 1 it looks for "TankCrew2";
// at the limit, or when no code matches, the result is null.
ItemRecord* PlayerDataService::ItemCrew() const {
    if (CrewCount() >= MaxCrewCount()) return nullptr;
    for (ItemRecord* item : _context.game->itemTable->GetRecordsByType(ItemType::TankCrew))
        if (item->code == "TankCrew" + std::to_string(CrewCount() + 1)) return item;
    return nullptr;
}

std::string PlayerDataService::BackendId() const { return Record() ? Record()->backendId.value_or("") : std::string(); }

// The first id ever set is simply stored. Replacing a non-empty id also clears the checked mark
// and starts a comparison, since the local progress may belong to another account.
void PlayerDataService::SetBackendId(const std::string& id) {
    UserRecord* u = Record();
    // A missing id counts as empty, so setting an empty one over it does nothing.
    if (!u || u->backendId.value_or("") == id) return;
    const bool wasEmpty = u->backendId.value_or("").empty();
    u->backendId = id;
    if (!wasEmpty) {
        // Another account: nothing is uploaded over its copy before the player has chosen.
        u->profileWasCheckedOnServer = false;
        _context.user->checkingUserProfileOnServer = true;
    }
    // The new id and the cleared mark are written in one save, so a restart doesn't find the new
    // id with the old mark.
    u->Save();
    if (!wasEmpty && _host) _host->startRoutine(CheckUserProfile(), "PlayerDataService.CheckUserProfile");
}

// Starts the database manager's own request and waits until it lowers the shared flag, then judges
// the answer it left in jsonClass.
engine::Routine PlayerDataService::CheckUserProfile() {
    UserDBManager& manager = *_context.user;
    // Both are set before the request starts: a lowered flag would end the wait at once, and an
    // old answer could be taken for the new one.
    manager.checkingUserProfileOnServer = true;
    manager.jsonClass.reset();
    if (_host) _host->startRoutine(manager.CheckUserProfileOnServer(), "UserDBManager.CheckUserProfileOnServer");
    while (manager.checkingUserProfileOnServer) co_await engine::nextFrame();
    // An answer that is not an object, or whose copy is not one, says nothing about the new account's progress: the
    // comparison failed, as at start-up. It stays pending, so nothing goes up in this run and the next start asks
    // again.
    const bool readable = manager.jsonClass && manager.jsonClass->is_object() &&
                          (!manager.jsonClass->contains("profile") || manager.jsonClass->at("profile").is_object());
    if (!readable) {
        engine::Log::info("The new account's copy cannot be read: the comparison stays pending");
        manager.checkingUserProfileOnServer = true;
        co_return;
    }
    // Points into jsonClass, so that must not be replaced before the choice below has been filled.
    const ProfileJson* profile = nullptr;
    // A profile without a "User" array counts as no copy, just like an answer without a profile.
    if (auto it = manager.jsonClass->find("profile"); it != manager.jsonClass->end()) {
        auto users = it->find("User");
        if (users != it->end() && users->is_array()) profile = &*it;
    }
    if (!profile) {
        // The new account has no copy yet: the local progress becomes its copy.
        OnSelectNewProgress();
        co_return;
    }
    UserProfileChoice choice;
    const auto& users = profile->at("User");
    // An empty "User" array still leads to the choice, only without user data to show.
    if (!users.empty() && users[0].is_object()) choice.oldProgressUser = users[0];
    if (auto inventory = profile->find("UserInventory"); inventory != profile->end() && inventory->is_array())
        choice.oldProgressInventory = *inventory;
    // Both callbacks hold this object, so it must still exist when the player decides. This path
    // sets the checked mark only through them; with no UI the question stays open.
    choice.OnSelectNewProgress = [this] { OnSelectNewProgress(); };
    choice.OnSelectOldProgress = [this] { OnSelectOldProgress(); };
    if (_ui) _ui->ShowUserProfileChoice(std::move(choice));
}

// Keeps the progress now in the local database and marks it as compared. It is also the last step
// of OnSelectOldProgress, once the server copy has been applied.
void PlayerDataService::OnSelectNewProgress() {
    _context.user->checkingUserProfileOnServer = false;
    if (UserRecord* u = Record()) {
        u->profileWasCheckedOnServer = true;
        u->Save();
    }
}

void PlayerDataService::OnSelectOldProgress() {
    // A refused server copy leaves the local progress as it was, and it is not marked as compared.
    if (!_context.user->ApplyUserProfile()) return;
    // Comes after the copy is applied and fetches the record afresh, so the mark lands on the
    // record then in use.
    OnSelectNewProgress();
}

// Has three entries with or without a player, and 0 stands for an empty slot.
std::vector<int> PlayerDataService::TankList() const {
    const UserRecord* u = Record();
    if (!u) return {0, 0, 0};
    return {u->idTankUpgradeSlot0, u->idTankUpgradeSlot1, u->idTankUpgradeSlot2};
}

std::vector<TankRecord*> PlayerDataService::TankRecordsDataList() const {
    std::vector<TankRecord*> out;
    // Positions match the slots: ids {5, 0, 7} give a tank, null and a tank, provided that both
    // upgrades are known.
    for (int id : TankList()) out.push_back(id ? _dbData.GetTankRecordByUpgradeId(id) : nullptr);
    return out;
}

std::vector<int> PlayerDataService::NewTanksList() const {
    return _context.user && _context.user->userInventory ? _context.user->userInventory->newTankList : std::vector<int>{};
}

int PlayerDataService::AddPlayerDataBinding(PlayerDataHandler handler) {
    // The new listener is called at once to get the current state, and before the move, which
    // would leave the handler unusable.
    handler(false);
    return _playerDataBinding.Add(std::move(handler));
}

void PlayerDataService::RemovePlayerDataBinding(int handle) { _playerDataBinding.Remove(handle); }

// Listeners run before the icons, so the icons see whatever the listeners have changed.
void PlayerDataService::UpdatePlayerData(bool instant) {
    _playerDataBinding.Raise(instant);
    if (_ui) _ui->UpdateNotifyIcons();
}

void PlayerDataService::SetPlayerTankToSlot(int tankUpgradeId, int slot) {
    if (Users()) Users()->SetPlayerTankToSlot(tankUpgradeId, slot);
}

// Unlike the getters, these three dereference the table without a test, so call them only when a
// player database exists.
void PlayerDataService::AddCoins(int value, IncomeMoneyReasons reason) { Users()->AddCoins(value, reason); }
void PlayerDataService::AddGems(int value, IncomeMoneyReasons reason) { Users()->AddGems(value, reason); }
void PlayerDataService::AddKeys(int value, IncomeMoneyReasons reason) { Users()->AddKeys(value, reason); }

void PlayerDataService::AddResource(MoneyType type, int count, IncomeMoneyReasons reason) {
    switch (type) {
        case MoneyType::Coins: AddCoins(count, reason); break;
        case MoneyType::Gems: AddGems(count, reason); break;
        case MoneyType::Keys: AddKeys(count, reason); break;
        case MoneyType::None: break;
    }
}

// Only compares and spends nothing; an exact amount is enough. With no player the balance is 0, so
// any positive price fails, and the shop opens on the tab for the missing currency if asked.
bool PlayerDataService::IsEnoughCoins(int coins, bool showDialog) {
    if (Coins() >= coins) return true;
    if (showDialog && _ui) _ui->ShowInstantShop(InstantShopTab::Exchange);
    return false;
}

bool PlayerDataService::IsEnoughGems(int gems, bool showDialog) {
    if (Gems() >= gems) return true;
    if (showDialog && _ui) _ui->ShowInstantShop(InstantShopTab::Bank);
    return false;
}

bool PlayerDataService::IsEnoughKeys(int keys, bool showDialog) {
    if (Keys() >= keys) return true;
    if (showDialog && _ui) _ui->ShowInstantShop(InstantShopTab::Keys);
    return false;
}

bool PlayerDataService::IsEnoughSkillPoints(int skillPoints, bool showDialog) {
    // Compares the unspent points, not the total; a shortfall shows an alert, as no shop tab is
    // opened for it.
    if (SkillPoints() >= skillPoints) return true;
    if (showDialog && _ui) _ui->ShowAlert("ids_not_enough_skill_points", "ids_youre_out_of_skills_points", "ids_ok");
    return false;
}

// The item is granted in any case the data service accepts; the tank is listed only when this
// grant made it available, so further cards for an owned tank don't list it again.
void PlayerDataService::AddItemToInventory(int itemId, int count, IncomeItemReasons reason) {
    if (!_dbData.AddItemToInventoryAndCheckIsNew(itemId, count, reason)) return;
    if (const TankRecord* tank = _context.game->tankTable->GetRecordByItemId(itemId)) BoxOpenNewTanksList.push_back(tank->id);
}

// An empty slot's id of 0 or an unknown upgrade gives 0, which callers compare like any other tank
// id.
int PlayerDataService::TankOfUpgrade(int upgradeId) const {
    const TankUpgradeRecord* upgrade = _context.game->tankUpgradeTable->GetRecordById(upgradeId);
    return upgrade ? upgrade->idTank : 0;
}

// Puts owned tanks into the second and third slots once the player has those slots, going through
// all three decks.
void PlayerDataService::CheckNewSlots() {
    UserTable* users = Users();
    if (!users) return;
    UserRecord& u = users->Current();
    DBManager& game = *_context.game;
    // The loops below switch the current deck, so the player's own choice is kept here and
    // restored at the end.
    const int remembered = u.currentStorageSlot;
    // Tank entries: inventory rows of tank-upgrade items, with their tank.
    auto tankEntries = [&] {
        // Built anew on each call, so items granted in between are included.
        std::vector<std::pair<int, int>> entries;  // (upgrade id, tank id)
        for (const UserInventoryRecord& row : _context.user->userInventory->Rows()) {
            const ItemRecord* item = game.itemTable->GetRecordById(row.itemId);
            if (!item || item->Type() != ItemType::TankUpgrade) continue;
            if (const TankUpgradeRecord* upgrade = game.tankUpgradeTable->GetRecordByItemId(row.itemId))
                entries.emplace_back(upgrade->id, upgrade->idTank);
        }
        return entries;
    };
    // u refers to the live record, so its slot fields are read again after each deck switch inside
    // the loop.
    if (u.tankSlotCount >= 2 && u.idTankUpgradeSlot1 == 0) {
        for (int deck = 0; deck < 3; ++deck) {
            users->SetCurrentTankStorage(deck);
            // The first owned upgrade of a tank other than the one in slot 0 is taken, as one tank
            // must not fill two slots.
            for (const auto& [upgrade, tank] : tankEntries())
                if (tank != TankOfUpgrade(u.idTankUpgradeSlot0) && upgrade != u.idTankUpgradeSlot0) {
                    users->SetPlayerTankToSlot(upgrade, 1);
                    break;
                }
        }
    }
    if (u.tankSlotCount > 2 && u.idTankUpgradeSlot2 == 0) {
        // Counts tanks, not upgrades: entries for tanks 1, 1 and 2 make two. With two or fewer
        // there is nothing left for a third slot, so a card item is granted before the decks are
        // filled.
        std::set<int> distinct;
        for (const auto& entry : tankEntries()) distinct.insert(entry.second);
        if (distinct.size() <= 2) AddItemToInventory(kRepairCardItem, kRepairCardCount, IncomeItemReasons::Fix);
        for (int deck = 0; deck < 3; ++deck) {
            users->SetCurrentTankStorage(deck);
            // Read after the switch, because they must describe this deck and not the previous
            // one.
            const int tank0 = TankOfUpgrade(u.idTankUpgradeSlot0), tank1 = TankOfUpgrade(u.idTankUpgradeSlot1);
            for (const auto& [upgrade, tank] : tankEntries())
                if (upgrade != u.idTankUpgradeSlot0 && upgrade != u.idTankUpgradeSlot1 && tank != tank0 && tank != tank1)
                    users->SetPlayerTankToSlot(upgrade, 2);
        }
    }
    users->SetCurrentTankStorage(remembered);
}

// Cancels everything before scheduling again, so repeated calls don't pile up reminders. With no
// player, the cancelling is all that happens.
void PlayerDataService::RemoveAndSetLocalNotifications() {
    if (!_notifications) return;
    _notifications->CancelAllLocalNotification();
    UserTable* users = Users();
    if (!users || !_context.user) return;
    const UserRecord& u = users->Current();
    const GameSettings& settings = _context.user->Settings();
    // Taken once, so that the delays computed from it share the same starting moment.
    const DateTime now = _context.user->UtcNow();
    // Scheduled only while the wait is still running: a wait of 14400 s with the chest opened 3600
    // s ago gives a delay of 10800 s. A chest that is already free gets no reminder.
    if (SecondsBetween(u.shopFreeChestOpenDate, now) <= settings.shopChestFreeTimeInSeconds)
        _notifications->AddNotification(
            LocalNotificationType::FreeChestReady,
            SecondsBetween(now, u.shopFreeChestOpenDate.AddSeconds(settings.shopChestFreeTimeInSeconds)), "");
    UserMissionTable* missions = _context.user->userMissionTable.get();
    // Needs group 1 to be neither completed nor active, so a player with a mission still in hand
    // isn't told of a new one.
    if (missions && !missions->IsMissionCompleteByGroup(1) && !missions->IsMissionActiveByGroup(1))
        _notifications->AddNotification(LocalNotificationType::NewDailyMission, missions->GetTimeToNextMission(1), "");
    // The rate test also prevents a division by zero. With 5 keys missing at 2 an hour, 2.5 is
    // rounded up to 3 hours, counted from the last restore and not from now.
    if (u.keysInBankCount < settings.maxKeyInBankCount && settings.restoreKeyInBankPerHour > 0) {
        // Rounded up: the bank is full only after the last missing key has come.
        const float hours = std::ceil(static_cast<float>(settings.maxKeyInBankCount - u.keysInBankCount) /
                                      static_cast<float>(settings.restoreKeyInBankPerHour));
        _notifications->AddNotification(LocalNotificationType::KeyBankFull,
                                        SecondsBetween(now, u.lastRestoreKeyTime.AddHours(hours)), "");
    }
    // The last two depend on no game state: they are due 86400 and 172800 seconds from now.
    _notifications->AddNotification(LocalNotificationType::NextDayLaunch24, 24 * 3600.0, "");
    _notifications->AddNotification(LocalNotificationType::NextDayLaunch48, 48 * 3600.0, "");
}

}  // namespace data
