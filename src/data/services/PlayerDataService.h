#pragma once

#include "data/DataContext.h"
#include "data/gamedb/Economy.h"
#include "data/gamedb/MissionTables.h"
#include "data/services/DBDataService.h"
#include "data/services/ILocalNotificationService.h"
#include "data/userdb/Event.h"
#include "data/userdb/UserTable.h"

#include "engine/core/Routine.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace data {

class ChestRecord;
class ItemRecord;
class TankRecord;
class TankUpgradeRecord;

enum class HangarTankSort { Rank = 0, Power = 1, Rarity = 2, Class = 3 };
enum class ShopTab { Tanks = 0, Chests = 1, Bank = 2, Offers = 3 };
enum class LeaderboardTab { Global = 0, Local = 1, Friends = 2 };
enum class MainMenuTab { Lobby = 0, Hangar = 1, Mastery = 2, Shop = 3, Missions = 4 };
enum class InstantShopTab { Bank = 2, Exchange = 3, Keys = 5 };

/// What the profile-choice screen needs: the local tables and the server's player row and inventory.
struct UserProfileChoice {
    nlohmann::json oldProgressUser;       ///< null when the server copy has no player row
    nlohmann::json oldProgressInventory;  ///< null when it has no inventory array
    std::function<void()> OnSelectNewProgress;
    std::function<void()> OnSelectOldProgress;
};

/// What the player-data service asks of the interface. The framework's adapter dispatches these as
/// notifications (ShowDialog, ShowAlert, UpdateNotifyIcons, NewTankListUpdate).
class IPlayerDataUi {
public:
    virtual ~IPlayerDataUi() = default;
    virtual void ShowInstantShop(InstantShopTab tab) = 0;
    /// An Ok alert, title and body centred, with the three texts given by their localisation ids.
    virtual void ShowAlert(const std::string& titleId, const std::string& bodyId, const std::string& okId) = 0;
    virtual void ShowUserProfileChoice(UserProfileChoice choice) = 0;
    virtual void UpdateNotifyIcons() = 0;
    virtual void NewTankListUpdate() = 0;
};

/// The player's progress as every screen reads and changes it, without touching the tables.
class IPlayerDataService {
public:
    using PlayerDataHandler = std::function<void(bool instant)>;
    virtual ~IPlayerDataService() = default;

    virtual int PlayerLevel() const = 0;
    virtual int PlayerExp() const = 0;
    virtual int Coins() const = 0;
    virtual int Gems() const = 0;
    virtual int Keys() const = 0;
    virtual int Rank() const = 0;
    virtual int Rating() const = 0;
    virtual int SlotCount() const = 0;
    virtual int SkillPoints() const = 0;
    virtual int SelectedIdLevel() const = 0;
    virtual void SetSelectedIdLevel(int idLevel) = 0;
    virtual std::string PlayerName() const = 0;
    virtual void SetPlayerName(const std::string& name) = 0;
    virtual HangarTankSort CurrentSort() const = 0;
    virtual void SetCurrentSort(HangarTankSort sort) = 0;
    virtual int CurrentDeck() const = 0;
    virtual void SetCurrentDeck(int deck) = 0;
    virtual int CrewCount() const = 0;
    virtual int MaxCrewCount() const = 0;
    virtual ItemRecord* ItemCrew() const = 0;
    virtual std::string BackendId() const = 0;
    virtual void SetBackendId(const std::string& id) = 0;
    virtual std::vector<int> TankList() const = 0;
    virtual std::vector<TankRecord*> TankRecordsDataList() const = 0;

    /// Adds a handler and calls it at once with `instant` false; returns the handle for removal.
    virtual int AddPlayerDataBinding(PlayerDataHandler handler) = 0;
    virtual void RemovePlayerDataBinding(int handle) = 0;
    virtual void UpdatePlayerData(bool instant) = 0;
    virtual void SetPlayerTankToSlot(int tankUpgradeId, int slot) = 0;
    virtual void AddCoins(int value, IncomeMoneyReasons reason) = 0;
    virtual void AddGems(int value, IncomeMoneyReasons reason) = 0;
    virtual void AddResource(MoneyType type, int count, IncomeMoneyReasons reason) = 0;
    virtual bool IsEnoughCoins(int coins, bool showDialog) = 0;
    virtual bool IsEnoughGems(int gems, bool showDialog) = 0;
    virtual bool IsEnoughKeys(int keys, bool showDialog) = 0;
    virtual bool IsEnoughSkillPoints(int skillPoints, bool showDialog) = 0;
    virtual void AddItemToInventory(int itemId, int count, IncomeItemReasons reason) = 0;
    virtual void CheckNewSlots() = 0;
    virtual void RemoveAndSetLocalNotifications() = 0;

    // Kept in memory for the screens.
    int OldRank = -1;
    bool NewTrophy = false;
    bool LastWinnerState = false;
    bool IsNewLevel = false;
    bool ShowOfferOnStartup = true;
    std::vector<ItemData> BoxOpenRewardList;
    ChestRecord* BattleChestReward = nullptr;
    ChestRecord* BattleChestUnlockedNowReward = nullptr;
    int BattleChestRewardSlot = 0;
    std::vector<int> BoxOpenNewTanksList;
    std::vector<TankRecord*> HangarSortedTankList;
    std::vector<std::string> AvailableSkillsList;
    std::vector<TankRecord*> EnemyTankRecordsDataList;
    std::vector<TankUpgradeRecord*> EnemyTankUpgradeRecordsDataList;
    ShopTab shopTab = ShopTab::Tanks;
    LeaderboardTab leaderboardTab = LeaderboardTab::Global;
    MainMenuTab mainMenuTab = MainMenuTab::Lobby;
    std::string UserAvatarUrl;
};

/// The player-data service. It holds no framework base yet: the owner calls Initialize, Run, OnPause, OnResume
/// and OnDestroy where the framework's service steps will.
class PlayerDataService final : public IPlayerDataService {
public:
    /// The item granted again while a third deck slot is open and at most two tanks are owned.
    static constexpr int kRepairCardItem = 12;
    static constexpr int kRepairCardCount = 5;

    PlayerDataService(DataContext& context, IDBDataService& dbData, IPlayerDataUi* ui, ILocalNotificationService* notifications);
    ~PlayerDataService() override;

    /// Subscribes to the rating change and keeps the leaderboard reporter.
    void Initialize(std::function<void(int)> reportScore);
    /// Resets the screen state and starts waiting for the player database on `host`.
    void Run(engine::Component& host);
    /// The first-launch grants and the subscriptions, once the player database is loaded.
    void OnPlayerDatabaseReady();
    void OnPause() { RemoveAndSetLocalNotifications(); }
    void OnResume();
    /// Closes the player database, then schedules the notifications from the records still in memory.
    void OnDestroy();
    /// The notification MissionTargetComplete.
    void OnMissionTargetComplete(MissionTargetTypes type);

    int PlayerLevel() const override;
    int PlayerExp() const override;
    int Coins() const override;
    int Gems() const override;
    int Keys() const override;
    int Rank() const override;
    int Rating() const override;
    int SlotCount() const override;
    int SkillPoints() const override;
    int SelectedIdLevel() const override;
    void SetSelectedIdLevel(int idLevel) override;
    std::string PlayerName() const override;
    void SetPlayerName(const std::string& name) override;
    HangarTankSort CurrentSort() const override;
    void SetCurrentSort(HangarTankSort sort) override;
    int CurrentDeck() const override;
    void SetCurrentDeck(int deck) override;
    int CrewCount() const override;
    int MaxCrewCount() const override;
    ItemRecord* ItemCrew() const override;
    std::string BackendId() const override;
    void SetBackendId(const std::string& id) override;
    std::vector<int> TankList() const override;
    std::vector<TankRecord*> TankRecordsDataList() const override;
    std::vector<int> NewTanksList() const;

    int AddPlayerDataBinding(PlayerDataHandler handler) override;
    void RemovePlayerDataBinding(int handle) override;
    void UpdatePlayerData(bool instant) override;
    void SetPlayerTankToSlot(int tankUpgradeId, int slot) override;
    void AddCoins(int value, IncomeMoneyReasons reason) override;
    void AddGems(int value, IncomeMoneyReasons reason) override;
    void AddKeys(int value, IncomeMoneyReasons reason);
    void AddResource(MoneyType type, int count, IncomeMoneyReasons reason) override;
    bool IsEnoughCoins(int coins, bool showDialog) override;
    bool IsEnoughGems(int gems, bool showDialog) override;
    bool IsEnoughKeys(int keys, bool showDialog) override;
    bool IsEnoughSkillPoints(int skillPoints, bool showDialog) override;
    void AddItemToInventory(int itemId, int count, IncomeItemReasons reason) override;
    void CheckNewSlots() override;
    void RemoveAndSetLocalNotifications() override;

    void OnSelectNewProgress();
    void OnSelectOldProgress();

private:
    engine::Routine WaitForSubscribe();
    engine::Routine CheckUserProfile();
    UserTable* Users() const;
    UserRecord* Record() const;
    int TankOfUpgrade(int upgradeId) const;
    void Unsubscribe();

    DataContext& _context;
    IDBDataService& _dbData;
    IPlayerDataUi* _ui;
    ILocalNotificationService* _notifications;
    engine::Component* _host = nullptr;
    std::function<void(int)> _reportScore;
    Event<bool> _playerDataBinding;
    HangarTankSort _currentSort = HangarTankSort::Rank;
    int _ratingHandle = 0;
    std::vector<std::function<void()>> _unsubscribe;
};

}  // namespace data
