/*
 * Manages the single player row: its first setup and repair on load, its currencies, experience
 * and skill points, and the purchase of items. Current() supplies the cached row that the other
 * methods edit, save and then announce through events. A purchase goes from BuyItem, which opens a
 * transaction, to PayAndGrant, which charges through TrySpentMoney and delivers through
 * AddItemToUser. Delivery can loop back into the currency and experience methods, since upgrades
 * grant experience and level-ups grant money. Cards and other items live in the user inventory,
 * not in this row.
 */
#include "data/userdb/UserTable.h"

#include "data/core/TextForm.h"
#include "data/gamedb/DBManager.h"
#include "data/userdb/UserDBManager.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <limits>

namespace data {

// Being static, these are shared by all UserTable instances, and their subscribers outlive any one
// of them until ClearStaticEvents runs.
Event<> UserTable::onFirstLogin, UserTable::onLastLogin;
Event<int> UserTable::onSetUserExp, UserTable::onSetUserLevel, UserTable::onSetUserRaiting, UserTable::onSetUserRank,
    UserTable::onRaitingChange, UserTable::onSetUserCoins, UserTable::onSetUserGems, UserTable::onSetUserKeys;
Event<int, IncomeMoneyReasons> UserTable::onAddUserCoins, UserTable::onAddUserGems, UserTable::onAddUserKeys,
    UserTable::onAddUserSkillPoint;
// The arguments are the lifetime total spent, the amount of this payment and its reason. Spending
// 40 after an earlier 100 raises 140, 40.
Event<int, int, OutcomeMoneyReasons> UserTable::onSpentUserCoins, UserTable::onSpentUserGems, UserTable::onSpentUserKeys;
Event<const std::string&, int> UserTable::onTankUpgrade;
Event<int, int, int, MoneyType, int> UserTable::onBuyItemRecorded;
Event<int> UserTable::onRaitingRewardSettled;

void UserTable::ClearStaticEvents() {
    // The events are grouped by type because a braced list of pointers needs one common element
    // type. A new static event has to be added to the matching group here.
    for (auto* e : {&onFirstLogin, &onLastLogin}) e->Clear();
    for (auto* e : {&onSetUserExp, &onSetUserLevel, &onSetUserRaiting, &onSetUserRank, &onRaitingChange, &onSetUserCoins,
                    &onSetUserGems, &onSetUserKeys})
        e->Clear();
    for (auto* e : {&onAddUserCoins, &onAddUserGems, &onAddUserKeys, &onAddUserSkillPoint}) e->Clear();
    for (auto* e : {&onSpentUserCoins, &onSpentUserGems, &onSpentUserKeys}) e->Clear();
    onTankUpgrade.Clear();
    onBuyItemRecorded.Clear();
    onRaitingRewardSettled.Clear();
}

const char* IncomeItemReasonName(IncomeItemReasons reason) {
    // The order must follow the numeric values of IncomeItemReasons, since the value is used as
    // the index: 9 gives "Buy". New reasons need an entry at the same place.
    static constexpr const char* kNames[] = {"FirstItemOnDataBaseInit",
                                             "ShopChest",
                                             "LobbyChestOpen",
                                             "IapOffer",
                                             "IapShop",
                                             "DailyMission",
                                             "LobbyChestUnlockNow",
                                             "ShopFreeChest",
                                             "RefreshBrachSkills",
                                             "Buy",
                                             "TrophyRoad",
                                             "Cheat",
                                             "Fix"};
    const auto index = static_cast<std::size_t>(reason);
    // Values past the end give an empty string. A negative one turns into a huge index through the
    // unsigned cast and ends up here too.
    return index < std::size(kNames) ? kNames[index] : "";
}

const std::vector<ColumnDef>& UserRecord::Columns() {
    using U = UserRecord;
    const Protected zero{"0"};
    // The strings are the stored names and may differ from the field, as with "playerRaiting" and
    // playerRating. Renaming a field is harmless to saved data, while changing a string would
    // break the link to the existing column.
    static const std::vector<ColumnDef> columns = {
        Column("id", &U::id),
        Column("coins", &U::coins, zero),
        Column("gems", &U::gems, zero),
        Column("keys", &U::keys, zero),
        Column("keysInBankCount", &U::keysInBankCount, zero),
        Column("lastRestoreKeyTime", &U::lastRestoreKeyTime, Protected{""}),
        Column("skillPoints", &U::skillPoints, zero),
        Column("exp", &U::exp, zero),
        Column("playerLevel", &U::playerLevel, zero),
        Column("playerName", &U::playerName, Protected{"Player"}),
        Column("playerRank", &U::playerRank, Protected{"1"}),
        Column("playerRaiting", &U::playerRating, zero),
        Column("maxPlayerRaiting", &U::maxPlayerRaiting, zero),
        Column("tankSlotCount", &U::tankSlotCount, Protected{"1"}),
        Column("playerBetRaiting", &U::playerBetRaiting, zero),
        Column("winLoseCount", &U::winLoseCount, zero),
        Column("winCount", &U::winCount, zero),
        Column("destroyEnemyTankCount", &U::destroyEnemyTankCount, zero),
        Column("maxLeaderBoardPosition", &U::maxLeaderBoardPosition, zero),
        Column("musicVolume", &U::musicVolume),
        Column("sfxVolume", &U::sfxVolume),
        Column("firstInitDone", &U::firstInitDone, Protected{"True"}),
        Column("firstInitInventoryDone", &U::firstInitInventoryDone, Protected{"True"}),
        Column("firstInitKeyBank", &U::firstInitKeyBank, Protected{"True"}),
        Column("launchCount", &U::launchCount, zero),
        Column("firstInitVersion", &U::firstInitVersion, Protected{""}),
        Column("tableCreateTime", &U::tableCreateTime),
        Column("qualityLevel2", &U::qualityLevel2),
        Column("lookSensor", &U::lookSensor),
        Column("tankSorting", &U::tankSorting),
        Column("totalSpentSkillPoints", &U::totalSpentSkillPoints, zero),
        Column("totalGotCoins", &U::totalGotCoins, zero),
        Column("totalGotGems", &U::totalGotGems, zero),
        Column("totalGotKeys", &U::totalGotKeys, zero),
        Column("totalSpentCoins", &U::totalSpentCoins, zero),
        Column("totalSpentGems", &U::totalSpentGems, zero),
        Column("totalSpentKeys", &U::totalSpentKeys, zero),
        Column("totalSpentUSD", &U::totalSpentUSD, zero),
        Column("totalGotIapCoins", &U::totalGotIapCoins, zero),
        Column("totalGotIapGems", &U::totalGotIapGems, zero),
        Column("totalGotServerCoins", &U::totalGotServerCoins, zero),
        Column("totalGotServerGems", &U::totalGotServerGems, zero),
        Column("totalGotGameCoins", &U::totalGotGameCoins, zero),
        Column("totalGotAdGems", &U::totalGotAdGems, zero),
        Column("totalAdRewards", &U::totalAdRewards, zero),
        Column("idTankUpgradeSlot0", &U::idTankUpgradeSlot0, zero),
        Column("idTankUpgradeSlot1", &U::idTankUpgradeSlot1, zero),
        Column("idTankUpgradeSlot2", &U::idTankUpgradeSlot2, zero),
        Column("currentStorageSlot", &U::currentStorageSlot, zero),
        Column("idTankUpgradeStorageSlot00", &U::idTankUpgradeStorageSlot00, zero),
        Column("idTankUpgradeStorageSlot01", &U::idTankUpgradeStorageSlot01, zero),
        Column("idTankUpgradeStorageSlot02", &U::idTankUpgradeStorageSlot02, zero),
        Column("idTankUpgradeStorageSlot10", &U::idTankUpgradeStorageSlot10, zero),
        Column("idTankUpgradeStorageSlot11", &U::idTankUpgradeStorageSlot11, zero),
        Column("idTankUpgradeStorageSlot12", &U::idTankUpgradeStorageSlot12, zero),
        Column("idTankUpgradeStorageSlot20", &U::idTankUpgradeStorageSlot20, zero),
        Column("idTankUpgradeStorageSlot21", &U::idTankUpgradeStorageSlot21, zero),
        Column("idTankUpgradeStorageSlot22", &U::idTankUpgradeStorageSlot22, zero),
        Column("idChestSlot0", &U::idChestSlot0, zero),
        Column("idChestSlot1", &U::idChestSlot1, zero),
        Column("idChestSlot2", &U::idChestSlot2, zero),
        Column("idChestSlot3", &U::idChestSlot3, zero),
        Column("idChestStartOpenTimeSlot0", &U::idChestStartOpenTimeSlot0, zero),
        Column("idChestStartOpenTimeSlot1", &U::idChestStartOpenTimeSlot1, zero),
        Column("idChestStartOpenTimeSlot2", &U::idChestStartOpenTimeSlot2, zero),
        Column("idChestStartOpenTimeSlot3", &U::idChestStartOpenTimeSlot3, zero),
        Column("shopTankSlotsGenerationDate", &U::shopTankSlotsGenerationDate),
        Column("shopFreeChestOpenDate", &U::shopFreeChestOpenDate),
        Column("idLevel", &U::idLevel, zero),
        Column("tutorialBattleCount", &U::tutorialBattleCount),
        Column("completeTutorialStages", &U::completeTutorialStages),
        Column("lastTutorialStep", &U::lastTutorialStep),
        Column("offerOptions", &U::offerOptions),
        Column("backendId", &U::backendId),
        Column("profileWasCheckedOnServer", &U::profileWasCheckedOnServer),
        Column("battleCount", &U::battleCount),
        Column("paidTotal", &U::paidTotal),
        Column("paidCurrency", &U::paidCurrency),
        Column("relayNetworkRegion", &U::relayNetworkRegion),
        Column("chestCircleIndex", &U::chestCircleIndex),
        Column("disableMagnetAim", &U::disableMagnetAim),
        Column("tankCrew", &U::tankCrew, Protected{"1"}),
    };
    return columns;
}

// The stored number is one above the enum value, so 1 to 3 stand for levels 0 to 2. Anything
// outside is clamped: a stored 0 reads as level 0 and a stored 7 as level 2.
GameQualityLevel UserRecord::QualityLevel() const { return static_cast<GameQualityLevel>(std::clamp(qualityLevel2 - 1, 0, 2)); }

void UserRecord::SetQualityLevel(GameQualityLevel level) {
    // Reverse of QualityLevel(), clamped before saving so the column holds 1 to 3.
    qualityLevel2 = std::clamp(static_cast<int>(level) + 1, 1, 3);
    Save();
}

std::int32_t& UserRecord::TankSlot(int slot) {
    // Returns a reference so that callers can assign through it. Any slot other than 0 or 1 lands
    // on the third field, negative numbers included.
    return slot == 0 ? idTankUpgradeSlot0 : slot == 1 ? idTankUpgradeSlot1 : idTankUpgradeSlot2;
}

std::int32_t& UserRecord::StorageSlot(int deck, int slot) {
    // The table of addresses lets two indexes select a separate column. Both are clamped rather
    // than rejected: deck 5 with slot -1 gives deck 2, slot 0. Assigning through the result does
    // not save the record.
    std::int32_t* decks[3][3] = {{&idTankUpgradeStorageSlot00, &idTankUpgradeStorageSlot01, &idTankUpgradeStorageSlot02},
                                 {&idTankUpgradeStorageSlot10, &idTankUpgradeStorageSlot11, &idTankUpgradeStorageSlot12},
                                 {&idTankUpgradeStorageSlot20, &idTankUpgradeStorageSlot21, &idTankUpgradeStorageSlot22}};
    return *decks[std::clamp(deck, 0, 2)][std::clamp(slot, 0, 2)];
}

std::int32_t& UserRecord::ChestSlot(int slot) {
    // Out-of-range slots are clamped to 0 to 3, in the same way as in ChestStartTime, so one
    // number picks a matching chest and start time.
    std::int32_t* slots[4] = {&idChestSlot0, &idChestSlot1, &idChestSlot2, &idChestSlot3};
    return *slots[std::clamp(slot, 0, 3)];
}

DateTime& UserRecord::ChestStartTime(int slot) {
    DateTime* slots[4] = {&idChestStartOpenTimeSlot0, &idChestStartOpenTimeSlot1, &idChestStartOpenTimeSlot2,
                          &idChestStartOpenTimeSlot3};
    return *slots[std::clamp(slot, 0, 3)];
}

DateTime UserTable::Now() const { return _manager.UtcNow(); }

UserRecord& UserTable::Current() {
    // The player is always record 1. The pointer is cached after the first lookup and must be
    // reset whenever the records are destroyed.
    if (_currentUser) return *_currentUser;
    UserRecord* record = GetObjectById(1);
    if (!record) {
        // Always row 1, also after an import that brought no player row.
        record = &MakeNew(1);
        record->playerName = DEFAULT_PLAYER_NAME;
        record->tableCreateTime = _manager.LocalNow();
        record->Save();
    }
    _currentUser = record;
    return *record;
}

void UserTable::DeleteAll() {
    WriteableTable::DeleteAll();
    // The base call removes the records, so the cached pointer has to be dropped as well. The next
    // Current() then creates a fresh row.
    _currentUser = nullptr;
}

void UserTable::OnReInit() {
    UserRecord& u = Current();
    // A sensitivity already set by the player is kept, while both volumes are reset regardless.
    if (u.lookSensor <= 0) u.lookSensor = 0.45f;
    u.musicVolume = 1;
    u.sfxVolume = 1;
    u.Save();
}

void UserTable::OnLoadDataFromDiskComplete(bool reinit) {
    const GameSettings& settings = _manager.Settings();
    UserRecord& u = Current();
    // Starting balances are granted under this flag, which is saved with the row, so later loads
    // do not grant them again.
    if (!u.firstInitDone) {
        u.firstInitDone = true;
        u.firstInitVersion = _manager.appVersion;
        u.coins = settings.startCoins;
        u.gems = settings.startGems;
        u.keys = settings.startKeys;
        u.playerRating = settings.startRaiting;
        u.tankSlotCount = 1;
        if (_manager.forgetRelayRegion) _manager.forgetRelayRegion();
        OnReInit();
        if (_manager.userMissionTable) _manager.userMissionTable->AddMissionFromGroup(1, _manager.LocalNow().Date());
        // The starting values are already in the record when the events go out, so handlers that
        // read Current() see them.
        onFirstLogin.Raise();
        onSetUserExp.Raise(u.exp);
        onSetUserLevel.Raise(u.playerLevel);
        onSetUserRaiting.Raise(u.playerRating);
        onSetUserRank.Raise(u.playerRank);
        onSetUserCoins.Raise(u.coins);
        onSetUserGems.Raise(u.gems);
        u.Save();
    }
    // Raised on each load, the first one included, where it follows onFirstLogin.
    onLastLogin.Raise();
    if (!u.profileWasCheckedOnServer) _manager.checkingUserProfileOnServer = true;
    if (reinit) OnReInit();
    // From here on the row is brought into valid ranges whatever its source. The checks are
    // repeatable: a row that already satisfies them is left unchanged.
    if (u.idLevel == 0) u.idLevel = kDefaultArena;
    if (u.playerRank < 0) u.playerRank = 0;
    if (u.playerLevel <= 0) u.playerLevel = 1;
    if (u.completeTutorialStages > 0 && u.tutorialBattleCount == 0) u.tutorialBattleCount = 1;
    if (u.tankCrew < 1) u.tankCrew = 1;
    // The minimum above comes first, so a row with crew 0 and four completed stages goes from 0 to
    // 1 and then to 2.
    if (u.tankCrew < 2 && u.completeTutorialStages == 4) u.tankCrew = 2;
    // This has its own flag, separate from firstInitDone, so a player whose first setup is long
    // past still receives the filled key bank once.
    if (!u.firstInitKeyBank) {
        u.firstInitKeyBank = true;
        u.keysInBankCount = settings.maxKeyInBankCount;
    }
    u.Save();
    UpdateMaxPlayerRaiting();
}

void UserTable::AfterLoad() {
    // Comes before the reward check because playerRating is read after it returns, so a change of
    // rating made here counts towards the rewards.
    LiquidateBet(0);
    if (_manager.userRaitingReward) _manager.userRaitingReward->CheckRaiting(Current().playerRating);
}

void UserTable::NotEnough(const char* what) const { engine::Log::error("{}", what); }

// ---- currencies ------------------------------------------------------------------------------------------------

void UserTable::AddCoins(int count, IncomeMoneyReasons reason) {
    // Zero and negative amounts are ignored without events, so this cannot be used to take money
    // away.
    if (count <= 0) return;
    UserRecord& u = Current();
    // A plain int addition would be undefined on overflow, which is why both the balance and the
    // lifetime total use SaturatingAdd.
    u.coins = SaturatingAdd(u.coins, count);
    u.totalGotCoins = SaturatingAdd(u.totalGotCoins, count);
    // Saved before the events, so a handler that reads or changes the balance starts from the
    // stored state.
    u.Save();
    onSetUserCoins.Raise(u.coins);
    onMoneyUpdate.Raise(u);
    onAddUserCoins.Raise(count, reason);
}

void UserTable::AddGems(int count, IncomeMoneyReasons reason) {
    if (count <= 0) return;
    UserRecord& u = Current();
    u.gems = SaturatingAdd(u.gems, count);
    u.totalGotGems = SaturatingAdd(u.totalGotGems, count);
    u.Save();
    onSetUserGems.Raise(u.gems);
    onMoneyUpdate.Raise(u);
    onAddUserGems.Raise(count, reason);
}

void UserTable::AddKeys(int count, IncomeMoneyReasons reason) {
    if (count <= 0) return;
    UserRecord& u = Current();
    u.keys = SaturatingAdd(u.keys, count);
    u.totalGotKeys = SaturatingAdd(u.totalGotKeys, count);
    u.Save();
    onSetUserKeys.Raise(u.keys);
    onMoneyUpdate.Raise(u);
    onAddUserKeys.Raise(count, reason);
}

void UserTable::AddMoney(int count, MoneyType type, IncomeMoneyReasons reason) {
    switch (type) {
        case MoneyType::Coins: AddCoins(count, reason); break;
        case MoneyType::Gems: AddGems(count, reason); break;
        case MoneyType::Keys: AddKeys(count, reason); break;
        // None has no balance behind it, so nothing is added and no event is raised.
        case MoneyType::None: break;
    }
}

void UserTable::RemoveCoins(int count, OutcomeMoneyReasons reason) {
    if (count <= 0) return;
    UserRecord& u = Current();
    // The guard above leaves count positive, which also makes negating it free of overflow. The
    // balance is not compared here; TrySpentMoney does that before it calls.
    u.coins = SaturatingAdd(u.coins, -count);
    u.totalSpentCoins = SaturatingAdd(u.totalSpentCoins, count);
    u.Save();
    onSetUserCoins.Raise(u.coins);
    onSpentUserCoins.Raise(u.totalSpentCoins, count, reason);
    onMoneyUpdate.Raise(u);
}

void UserTable::RemoveGems(int count, OutcomeMoneyReasons reason) {
    if (count <= 0) return;
    UserRecord& u = Current();
    u.gems = SaturatingAdd(u.gems, -count);
    u.totalSpentGems = SaturatingAdd(u.totalSpentGems, count);
    u.Save();
    onSetUserGems.Raise(u.gems);
    onSpentUserGems.Raise(u.totalSpentGems, count, reason);
    onMoneyUpdate.Raise(u);
}

void UserTable::RemoveKeys(int count, OutcomeMoneyReasons reason) {
    if (count <= 0) return;
    UserRecord& u = Current();
    u.keys = SaturatingAdd(u.keys, -count);
    u.totalSpentKeys = SaturatingAdd(u.totalSpentKeys, count);
    u.Save();
    onSetUserKeys.Raise(u.keys);
    onSpentUserKeys.Raise(u.totalSpentKeys, count, reason);
    onMoneyUpdate.Raise(u);
}

bool UserTable::TrySpentMoney(const ItemRecord& item, MoneyType moneyType, int cost, int customCardCost,
                              OutcomeMoneyReasons reason) {
    UserRecord& u = Current();
    DBManager& game = *_manager.context().game;
    // All checks come before any deduction. A purchase that has the money but lacks the cards
    // therefore fails with both untouched.
    switch (moneyType) {
        case MoneyType::Keys:
            if (u.keys < cost) return NotEnough("NotEnoughKeys"), false;
            break;
        case MoneyType::Gems:
            if (u.gems < cost) return NotEnough("NotEnoughGems"), false;
            break;
        case MoneyType::Coins:
            if (u.coins < cost) return NotEnough("NotEnoughCoins"), false;
            break;
        case MoneyType::None: break;
    }
    const TankUpgradeRecord* upgrade = nullptr;
    if (customCardCost > 0) {
        if (item.Type() == ItemType::TankUpgrade) {
            upgrade = game.tankUpgradeTable->GetRecordByItemId(item.id);
            // An item without an upgrade record counts as having 0 cards, so the purchase is
            // refused, and upgrade is non-null whenever the deduction below is reached for a card
            // price.
            const int cards = upgrade ? _manager.userInventory->GetCardCountForIdTank(upgrade->idTank) : 0;
            if (cards < customCardCost) {
                // The message is logged for real upgrades; at level 0 or without a record the
                // refusal is silent.
                if (upgrade && upgrade->upgradeLevel > 0) NotEnough("NotEnoughCards");
                return false;
            }
        } else if (item.Type() == ItemType::Skill) {
            // skillPoints holds what was earned and is not reduced by spending. With 10 earned and
            // 7 spent, 3 are available and a cost of 4 is refused.
            if (u.skillPoints - u.totalSpentSkillPoints < customCardCost) return NotEnough("NotEnoughSkillPoints"), false;
        }
    }
    switch (moneyType) {
        case MoneyType::Keys: RemoveKeys(cost, reason); break;
        case MoneyType::Gems: RemoveGems(cost, reason); break;
        case MoneyType::Coins: RemoveCoins(cost, reason); break;
        case MoneyType::None: break;
    }
    // Cards are held as the tank's own item, not as the upgrade item being bought, hence the step
    // from upgrade to tank to idItem. Other item types leave customCardCost uncharged; for
    // ConvertGemsToCoins it is the number of coins per unit.
    if (customCardCost > 0 && item.Type() == ItemType::TankUpgrade && upgrade)
        if (const TankRecord* tank = game.tankTable->GetRecordById(upgrade->idTank))
            _manager.userInventory->RemoveItem(tank->idItem, customCardCost);
    if (customCardCost > 0 && item.Type() == ItemType::Skill) SpentSkillPoints(customCardCost, reason);
    return true;
}

bool UserTable::TrySpentCards(int idItem, int idTank, int cost) {
    (void)idItem;
    const TankRecord* tank = _manager.context().game->tankTable->GetRecordById(idTank);
    // An unknown tank is reported like a lack of cards, and the short circuit keeps the inventory
    // from being asked about it.
    if (!tank || _manager.userInventory->GetCardCountForIdTank(idTank) < cost) return NotEnough("NotEnoughCards"), false;
    _manager.userInventory->RemoveItem(tank->idItem, cost);
    return true;
}

// ---- skill points and experience -------------------------------------------------------------------------------

void UserTable::AddSkillPoints(int count, IncomeMoneyReasons reason) {
    if (count <= 0) return;
    UserRecord& u = Current();
    u.skillPoints = SaturatingAdd(u.skillPoints, count);
    u.Save();
    onSkillPointsChange.Raise();
    onAddUserSkillPoint.Raise(count, reason);
}

bool UserTable::CanSpentSkillPoints(int count) {
    const UserRecord& u = Current();
    // Widened to 64 bits because count plus the points already spent could exceed an int.
    return static_cast<long long>(u.skillPoints) >= static_cast<long long>(count) + u.totalSpentSkillPoints;
}

void UserTable::SpentSkillPoints(int count, OutcomeMoneyReasons reason) {
    if (count <= 0 || !CanSpentSkillPoints(count)) return;
    UserRecord& u = Current();
    // Needs no saturation: CanSpentSkillPoints has just shown that the sum does not exceed
    // skillPoints.
    u.totalSpentSkillPoints += count;
    u.Save();
    onSkillPointsChange.Raise();
    onSpentSkillPoints.Raise(count, reason);
}

void UserTable::ClearSpentSkillPoints() {
    UserRecord& u = Current();
    // Hands all spent points back, since availability is earned minus spent: 10 earned and 7 spent
    // becomes 10 available.
    u.totalSpentSkillPoints = 0;
    u.Save();
    onSkillPointsChange.Raise();
}

void UserTable::AddExp(int exp) {
    UserRecord& u = Current();
    // Remembered before the update so that the loop below can tell which levels were gained.
    const int oldLevel = u.playerLevel;
    u.exp = SaturatingAdd(u.exp, exp);
    // If no level record matches, the player keeps the current level and no reward follows.
    if (const PlayerLevelRecord* level = _manager.context().game->playerLevelTable->GetRecordByExp(u.exp))
        u.playerLevel = level->id;
    u.Save();
    onSetUserExp.Raise(u.exp);
    onSetUserLevel.Raise(u.playerLevel);
    onExpUpdate.Raise(u);
    // One large gain can cross several levels. Going from 3 to 5 pays the rewards of 4 and then 5,
    // each followed by its own onLevelUp.
    for (int level = oldLevel + 1; level <= u.playerLevel; ++level) {
        AddRewardOnLevelUp(level);
        onLevelUp.Raise(level);
    }
}

void UserTable::AddRewardOnLevelUp(int levelId) {
    const PlayerLevelRecord* level = _manager.context().game->playerLevelTable->GetRecordById(levelId);
    if (!level) return;
    if (level->addCoins > 0) AddCoins(level->addCoins, IncomeMoneyReasons::LevelUp);
    if (level->addGems > 0) AddGems(level->addGems, IncomeMoneyReasons::LevelUp);
    // Needs no check of its own, because AddSkillPoints ignores amounts of zero or less.
    AddSkillPoints(level->addSkillPoints, IncomeMoneyReasons::LevelUp);
}

// ---- items -----------------------------------------------------------------------------------------------------

bool UserTable::AddItemToUser(int itemId, int count, IncomeItemReasons reason) {
    DBManager& game = *_manager.context().game;
    const ItemRecord* item = game.itemTable->GetRecordById(itemId);
    if (!item) return false;
    // A count of zero or less is treated as one item.
    count = std::max(count, 1);
    onBuyItemRecorded.Raise(itemId, item->cost, item->cardCost, item->Money(), count);
    if (item->Type() == ItemType::ConvertGemsToCoins) {
        // For a conversion item cardCost is the number of coins per unit: 3 units at 500 give
        // 1500. The product is formed in 64 bits and capped at the int maximum, because casting a
        // larger value would corrupt the amount.
        const long long coins = static_cast<long long>(count) * item->cardCost;
        AddCoins(static_cast<int>(std::min<long long>(coins, std::numeric_limits<int>::max())),
                 IncomeMoneyReasons::ConvertHardToSoft);
    } else {
        _manager.userInventory->AddItem(itemId, count, reason);
    }
    if (item->Type() != ItemType::TankUpgrade) return true;
    const TankUpgradeRecord* upgrade = game.tankUpgradeTable->GetRecordByItemId(itemId);
    if (!upgrade) return true;
    // The reward depends on rarity and upgrade level and is given once per call, whatever count
    // is.
    if (const TankUpgradeRewardRecord* reward =
            game.tankUpgradeRewardTable->GetRecordByType(item->Rarity(), upgrade->upgradeLevel)) {
        AddExp(reward->addExp);
        AddSkillPoints(reward->addSkillPoints, IncomeMoneyReasons::TankUpgrade);
    }
    // Level 0 is delivered without an upgrade event, though its reward above, if there is one, is
    // still given.
    if (upgrade->upgradeLevel > 0)
        if (const TankRecord* tank = game.tankTable->GetRecordById(upgrade->idTank))
            onTankUpgrade.Raise(tank->tankName, upgrade->upgradeLevel);
    return true;
}

bool UserTable::TryAddItemToUser(int itemId, bool, int count, IncomeItemReasons reason) {
    return AddItemToUser(itemId, count, reason);
}

bool UserTable::BuyItem(int itemId, int customCost, int customCardCost, MoneyType moneyType, int count,
                        OutcomeMoneyReasons reason) {
    SQLiteDB2* database = _manager.database();
    // Without an open database there is nothing to group, so the purchase runs directly.
    if (!database || !database->IsOpen()) return PayAndGrant(itemId, customCost, customCardCost, moneyType, count, reason);
    // Payment and delivery save several records; the transaction makes those writes succeed or
    // fail together in the file.
    database->BeginTransaction();
    bool bought = false;
    try {
        // A false result comes before any payment is taken, so the transaction can be ended
        // normally in that case too.
        bought = PayAndGrant(itemId, customCost, customCardCost, moneyType, count, reason);
        // A save inside that failed has undone the whole transaction already.
        if (database->TransactionDepth() > 0) database->EndTransaction();
    } catch (...) {
        if (database->TransactionDepth() > 0) {
            try {
                database->RollbackTransaction();
            } catch (const DBError&) {
            }
        }
        throw;
    }
    return bought;
}

bool UserTable::PayAndGrant(int itemId, int customCost, int customCardCost, MoneyType moneyType, int count,
                            OutcomeMoneyReasons reason) {
    // A negative price would pass the balance check, since no balance is below it, and then be
    // ignored by the Remove methods, giving the item away.
    if (customCost < 0 || customCardCost < 0) return false;
    onBuyItemRecorded.Raise(itemId, customCost, customCardCost, moneyType, count);
    const ItemRecord* item = _manager.context().game->itemTable->GetRecordById(itemId);
    if (!item) return false;
    // customCost is the price of the whole purchase and is not multiplied by count.
    // MoneyType::None skips this step altogether, its card check included.
    if (moneyType != MoneyType::None && !TrySpentMoney(*item, moneyType, customCost, customCardCost, reason)) return false;
    if (item->Type() == ItemType::ConvertGemsToCoins) {
        onBuyItemRecorded.Raise(itemId, customCost, customCardCost, moneyType, count);
        // Uses the price passed in by the caller rather than the item's own cardCost, which is why
        // conversions are settled here and not in AddItemToUser.
        const long long coins = static_cast<long long>(customCardCost) * std::max(count, 0);
        AddCoins(static_cast<int>(std::min<long long>(coins, std::numeric_limits<int>::max())),
                 IncomeMoneyReasons::ConvertHardToSoft);
        return true;
    }
    return AddItemToUser(itemId, count, IncomeItemReasons::Buy);
}

bool UserTable::BuyItem(int itemId, OutcomeMoneyReasons reason) {
    const ItemRecord* item = _manager.context().game->itemTable->GetRecordById(itemId);
    if (!item) return false;
    // Buys a single unit at the prices and in the currency recorded on the item.
    return BuyItem(itemId, item->cost, item->cardCost, item->Money(), 1, reason);
}

bool UserTable::CanBuy(int itemId) {
    const ItemRecord* item = _manager.context().game->itemTable->GetRecordById(itemId);
    // Tells whether the item exists and is not hidden. The balance is not considered; that is
    // checked when the purchase is made.
    return item && !item->isHidden;
}

}  // namespace data
