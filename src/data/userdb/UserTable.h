/*
 * Keeps the player's whole state in one record and puts the rules for changing it on the table
 * that owns that record. A typical method fetches the record through Current(), changes its fields
 * and saves it, and some then raise events for the rest of the game. Money and item changes carry
 * a reason code, and the EnumTable overloads pair money reasons with their names. Instance events
 * belong to one table, while the static ones are shared by the whole process and keep their
 * subscribers until cleared. AfterLoad must wait until the rows are read, because its set-up and
 * repairs work on the loaded record.
 */
#pragma once

#include "data/gamedb/Economy.h"
#include "data/userdb/Event.h"
#include "data/userdb/WriteableDBTable2.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace data {

class ILocalNotificationService;
class ItemRecord;

// Tells where money came from, as OutcomeMoneyReasons tells where it went. The two enums are
// numbered independently: TankUpgrade is 1 here and 7 there, so a bare number means nothing
// without its enum. A new reason also needs a pair in the matching EnumTable.
enum class IncomeMoneyReasons : std::int32_t {
    LevelUp = 0,
    TankUpgrade = 1,
    ConvertHardToSoft = 2,
    IapShop = 3,
    DailyMission = 4,
    LobbyChestOpen = 5,
    ShopChest = 6,
    IapOffer = 7,
    LobbyChestUnlockNow = 8,
    ShopFreeChest = 9,
    MatchEnd = 10,
    MatchEndAdv = 11,
    TrophyRoad = 12,
};
// Zero is None here, so a zero-initialised value names no reason, whereas a zero
// IncomeMoneyReasons reads as LevelUp.
enum class OutcomeMoneyReasons : std::int32_t {
    None = 0,
    LobbyChestUnlockNow = 1,
    ShopChestUnlockNow = 2,
    FastConvertHardToSoft = 3,
    ShopSlotTank = 4,
    SkillUpgrade = 5,
    ConvertHardToSoft = 6,
    TankUpgrade = 7,
    ResultChestUnlockNow = 8,
    BuyCards = 9,
    BuyTank = 10,
};
// The unnamed parameter only selects the overload by its type; its value is never read.
constexpr auto EnumTable(IncomeMoneyReasons) {
    using R = IncomeMoneyReasons;
    // Pair deduction turns each literal into const char*, so names of different lengths still give
    // one element type, as std::array deduction requires. The size follows from the list, so
    // forgetting an enumerator still compiles.
    return std::array{std::pair{R::LevelUp, "LevelUp"},
                      std::pair{R::TankUpgrade, "TankUpgrade"},
                      std::pair{R::ConvertHardToSoft, "ConvertHardToSoft"},
                      std::pair{R::IapShop, "IapShop"},
                      std::pair{R::DailyMission, "DailyMission"},
                      std::pair{R::LobbyChestOpen, "LobbyChestOpen"},
                      std::pair{R::ShopChest, "ShopChest"},
                      std::pair{R::IapOffer, "IapOffer"},
                      std::pair{R::LobbyChestUnlockNow, "LobbyChestUnlockNow"},
                      std::pair{R::ShopFreeChest, "ShopFreeChest"},
                      std::pair{R::MatchEnd, "MatchEnd"},
                      std::pair{R::MatchEndAdv, "MatchEndAdv"},
                      std::pair{R::TrophyRoad, "TrophyRoad"}};
}

constexpr auto EnumTable(OutcomeMoneyReasons) {
    using R = OutcomeMoneyReasons;
    return std::array{std::pair{R::None, "None"},
                      std::pair{R::LobbyChestUnlockNow, "LobbyChestUnlockNow"},
                      std::pair{R::ShopChestUnlockNow, "ShopChestUnlockNow"},
                      std::pair{R::FastConvertHardToSoft, "FastConvertHardToSoft"},
                      std::pair{R::ShopSlotTank, "ShopSlotTank"},
                      std::pair{R::SkillUpgrade, "SkillUpgrade"},
                      std::pair{R::ConvertHardToSoft, "ConvertHardToSoft"},
                      std::pair{R::TankUpgrade, "TankUpgrade"},
                      std::pair{R::ResultChestUnlockNow, "ResultChestUnlockNow"},
                      std::pair{R::BuyCards, "BuyCards"},
                      std::pair{R::BuyTank, "BuyTank"}};
}
// Numbered apart from the money reasons as well: IapShop is 4 here but 3 in IncomeMoneyReasons.
enum class IncomeItemReasons : std::int32_t {
    FirstItemOnDataBaseInit = 0,
    ShopChest = 1,
    LobbyChestOpen = 2,
    IapOffer = 3,
    IapShop = 4,
    DailyMission = 5,
    LobbyChestUnlockNow = 6,
    ShopFreeChest = 7,
    RefreshBrachSkills = 8,
    Buy = 9,
    TrophyRoad = 10,
    Cheat = 11,
    Fix = 12,
};
const char* IncomeItemReasonName(IncomeItemReasons reason);

enum class GameQualityLevel : std::int32_t { Low = 0, Normal = 1, High = 2 };

/// The player's single record: currencies, progress, decks, chest slots, key bank, timers and account data.
class UserRecord : public WriteableDBRecord {
public:
    // keys is the player's balance and keysInBankCount the separate store that refills with time;
    // taking from the bank lowers only the second.
    std::int32_t coins = 0, gems = 0, keys = 0, keysInBankCount = 0;
    // Start of the refill hour now running. It advances by whole hours, so a part hour is not
    // lost, and restarts when keys are taken from a full bank.
    DateTime lastRestoreKeyTime;
    std::int32_t skillPoints = 0, exp = 0, playerLevel = 0;
    std::string playerName;
    // playerRank is the id of a rank record, looked up again when a settled stake moves the rating
    // out of the rank's range. Settling never lowers maxPlayerRaiting or tankSlotCount, so a lost
    // match takes neither away.
    std::int32_t playerRank = 0, playerRating = 0, maxPlayerRaiting = 0, tankSlotCount = 0;
    // Above 0 while a rating stake is open, and 0 when none is. The same number is the expected
    // result in the formula of GetRaitingIncome.
    float playerBetRaiting = 0;
    // winLoseCount is a signed streak, not a total: 3 means three wins in a row, -2 two losses in
    // a row.
    std::int32_t winLoseCount = 0, winCount = 0, destroyEnemyTankCount = 0, maxLeaderBoardPosition = 0;
    float musicVolume = 0, sfxVolume = 0;
    bool firstInitDone = false, firstInitInventoryDone = false, firstInitKeyBank = false;
    std::int32_t launchCount = 0;
    std::optional<std::string> firstInitVersion;
    DateTime tableCreateTime;
    std::int32_t qualityLevel2 = 0;
    float lookSensor = 0;
    std::int32_t tankSorting = 0;
    std::int32_t totalSpentSkillPoints = 0, totalGotCoins = 0, totalGotGems = 0, totalGotKeys = 0;
    std::int32_t totalSpentCoins = 0, totalSpentGems = 0, totalSpentKeys = 0;
    std::int32_t totalSpentUSD = 0, totalGotIapCoins = 0, totalGotIapGems = 0, totalGotServerCoins = 0, totalGotServerGems = 0,
                 totalGotGameCoins = 0, totalGotAdGems = 0, totalAdRewards = 0;
    // The deck in use, held as copies of the ids in the stored deck that currentStorageSlot names.
    // Both places must change together, or the next deck switch brings back the old tank.
    std::int32_t idTankUpgradeSlot0 = 0, idTankUpgradeSlot1 = 0, idTankUpgradeSlot2 = 0;
    std::int32_t currentStorageSlot = 0;
    /// The three stored decks: deck digit then slot digit.
    std::int32_t idTankUpgradeStorageSlot00 = 0, idTankUpgradeStorageSlot01 = 0, idTankUpgradeStorageSlot02 = 0;
    std::int32_t idTankUpgradeStorageSlot10 = 0, idTankUpgradeStorageSlot11 = 0, idTankUpgradeStorageSlot12 = 0;
    std::int32_t idTankUpgradeStorageSlot20 = 0, idTankUpgradeStorageSlot21 = 0, idTankUpgradeStorageSlot22 = 0;
    // Chest id for each slot; 0 marks a free slot.
    std::int32_t idChestSlot0 = 0, idChestSlot1 = 0, idChestSlot2 = 0, idChestSlot3 = 0;
    // An unset time means the chest in that slot has not begun to open. The finish is not stored
    // but worked out from the chest's timeToOpen.
    DateTime idChestStartOpenTimeSlot0, idChestStartOpenTimeSlot1, idChestStartOpenTimeSlot2, idChestStartOpenTimeSlot3;
    DateTime shopTankSlotsGenerationDate, shopFreeChestOpenDate;
    std::int32_t idLevel = 0, tutorialBattleCount = 0, completeTutorialStages = 0, lastTutorialStep = -1;
    std::optional<std::string> offerOptions, backendId;
    bool profileWasCheckedOnServer = false;
    std::int32_t battleCount = 0;
    float paidTotal = 0;
    std::optional<std::string> paidCurrency, relayNetworkRegion;
    // Index of the next rarity to hand out from the chestCircle setting.
    std::int32_t chestCircleIndex = 0;
    bool disableMagnetAim = false;
    std::int32_t tankCrew = 0;

    /// Not a column.
    std::string graphicDeviceName;

    GameQualityLevel QualityLevel() const;
    void SetQualityLevel(GameQualityLevel level);
    /// Battle slot 0 to 2.
    std::int32_t& TankSlot(int slot);
    /// Slot 0 to 2 of stored deck 0 to 2.
    std::int32_t& StorageSlot(int deck, int slot);
    // Slot 0 to 3. The reference writes straight into the record, and the file sees the change
    // only at the next save.
    std::int32_t& ChestSlot(int slot);
    DateTime& ChestStartTime(int slot);
    // The columns that saving and profile export go through; a member without an entry lives in
    // memory only.
    static const std::vector<ColumnDef>& Columns();
};

/// The player table "User" and every rule that changes the player's record.
class UserTable final : public WriteableTable<UserRecord> {
public:
    static constexpr const char* DEFAULT_PLAYER_NAME = "";
    static constexpr int kDefaultArena = 5;
    // Seconds that one DecreaseChestTimerInSlot call takes off a running wait: 1800.
    static constexpr double kChestHurrySeconds = 30 * 60;

    explicit UserTable(UserDBManager& manager) : WriteableTable(manager, "User", true) {}

    /// The player's record: row 1, created on first use.
    UserRecord& Current();
    // ImportFromJSON reaches this override too, since it empties the table through the virtual
    // call before filling it.
    void DeleteAll() override;

    // Currencies. Amounts of 0 or below are ignored; removals do not check the balance.
    void AddCoins(int count, IncomeMoneyReasons reason);
    void AddGems(int count, IncomeMoneyReasons reason);
    void AddKeys(int count, IncomeMoneyReasons reason);
    void AddMoney(int count, MoneyType type, IncomeMoneyReasons reason);
    void RemoveCoins(int count, OutcomeMoneyReasons reason);
    void RemoveGems(int count, OutcomeMoneyReasons reason);
    void RemoveKeys(int count, OutcomeMoneyReasons reason);
    bool TrySpentMoney(const ItemRecord& item, MoneyType moneyType, int cost, int customCardCost, OutcomeMoneyReasons reason);
    bool TrySpentCards(int idItem, int idTank, int cost);

    void AddSkillPoints(int count, IncomeMoneyReasons reason);
    bool CanSpentSkillPoints(int count);
    void SpentSkillPoints(int count, OutcomeMoneyReasons reason);
    void ClearSpentSkillPoints();

    void AddExp(int exp);
    void AddRewardOnLevelUp(int level);

    bool AddItemToUser(int itemId, int count, IncomeItemReasons reason);
    bool TryAddItemToUser(int itemId, bool isZeroCost, int count, IncomeItemReasons reason);
    /// The payment and what it buys are saved in one commit: a game that ends between them keeps neither.
    bool BuyItem(int itemId, int customCost, int customCardCost, MoneyType moneyType, int count, OutcomeMoneyReasons reason);
    bool BuyItem(int itemId, OutcomeMoneyReasons reason);
    bool CanBuy(int itemId);

    // Chest slots, free chest, chest circle and key bank.
    int GetFreeChestSlot();
    int GetFreeChestSlotCount();
    // Replaces whatever the slot holds, so pick the slot with GetFreeChestSlot first. Its -1 for
    // "none free" is ignored here.
    void SetChestToSlot(int slot, int idChest);
    int GetChestInSlot(int slot);
    void StartOpenChestInSlot(int slot);
    bool IsChestReadyInSlot(int slot);
    // Seconds left, never negative. A bad slot, an unknown chest and one not yet started also give
    // 0, so use IsChestReadyInSlot to learn whether it can be opened.
    double GetChestTimerInSlot(int slot);
    void DecreaseChestTimerInSlot(int slot);
    // Takes the chest out whatever its timer says; the caller decides beforehand whether the wait
    // is over or skipped.
    std::optional<std::vector<ItemData>> GetItemsFromChestInSlot(int slot);
    std::optional<std::vector<ItemData>> GetItemsFromFreeChest(int idChest);
    ItemRarity GetRandomChestCircleRarity();
    // Returns how many keys left the bank, which may be fewer than asked. The keys balance is not
    // raised here, so the result must be credited separately.
    int GetKeysFromBank(int count, ILocalNotificationService* notifications = nullptr);
    void UpdateKeysInBank(ILocalNotificationService* notifications = nullptr);
    /// Seconds until the next refill; 0 when the bank is full, negative when a refill is due.
    double TimeToUpdateKeysInBank();

    // Rating stake, match results and decks.
    void MakeBet();
    // Only computes the change; LiquidateBet applies it.
    int GetRaitingIncome(bool win);
    // Only 1 counts as a win, and any other value settles as a loss. With no open stake the call
    // does nothing, so settling twice is harmless.
    void LiquidateBet(int win);
    void UpdateMaxPlayerRaiting();
    void SetCurrentTankStorage(int slot);
    void SetPlayerTankToSlot(int tankUpgradeId, int slot);

    /// The rating change of the last settlement, for analytics.
    int lastRaitingReward = 0;

    static Event<> onFirstLogin, onLastLogin;
    // A settlement raises the rating, rank and rating-change events in that order, after the
    // record is saved.
    static Event<int> onSetUserExp, onSetUserLevel, onSetUserRaiting, onSetUserRank, onRaitingChange;
    static Event<int> onSetUserCoins, onSetUserGems, onSetUserKeys;
    static Event<int, IncomeMoneyReasons> onAddUserCoins, onAddUserGems, onAddUserKeys, onAddUserSkillPoint;
    static Event<int, int, OutcomeMoneyReasons> onSpentUserCoins, onSpentUserGems, onSpentUserKeys;
    static Event<const std::string&, int> onTankUpgrade;
    /// Every purchase and grant as analytics records it: item, cost, card cost, money type, count.
    static Event<int, int, int, MoneyType, int> onBuyItemRecorded;
    /// A settled rating stake, with its rating change, for analytics.
    static Event<int> onRaitingRewardSettled;
    /// Every static event above loses its subscribers (a new run, or a test).
    static void ClearStaticEvents();

    Event<UserRecord&> onMoneyUpdate, onExpUpdate, onQualityChange;
    Event<int> onLevelUp;
    Event<> onSkillPointsChange;
    Event<int, OutcomeMoneyReasons> onSpentSkillPoints;

    /// Run after the rows are read: first-run set-up, the repairs, then the stale stake and the rating road.
    void AfterLoad();

protected:
    // LoadDataFromDisk calls this with false once every row has become a record.
    void OnLoadDataFromDiskComplete(bool reinit) override;
    // A restored snapshot refills the table's record list, so the remembered pointer may name a
    // record that is no longer in it.
    void OnRecordsRestored() override { _currentUser = nullptr; }

private:
    bool PayAndGrant(int itemId, int customCost, int customCardCost, MoneyType moneyType, int count, OutcomeMoneyReasons reason);
    void OnReInit();
    void NotEnough(const char* what) const;
    // Covers the four chest slots only; battle and deck slots run from 0 to 2 and are checked
    // where they are used.
    bool SlotOk(int slot) const { return slot >= 0 && slot < 4; }
    DateTime Now() const;

    UserRecord* _currentUser = nullptr;
};

}  // namespace data
