/*
 * Declares the records and tables for the device id, rating rewards, tank shop slots, cached
 * leaderboard and recent tanks. A record's fields are its columns, listed by its static Columns(),
 * and WriteableTable supplies storage and lookup by id. Tables receive the UserDBManager and reach
 * other tables through it. Those that cache pointers to records hook the load and restore
 * callbacks to refresh them.
 */
#pragma once

#include "data/userdb/WriteableDBTable2.h"

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace data {

struct GameSettings;

/// The device's identity; the check rows of every other table mix it in.
class UserDeviceRecord : public WriteableDBRecord {
public:
    std::string deviceId;
    static const std::vector<ColumnDef>& Columns();
};

class UserDeviceTable final : public WriteableTable<UserDeviceRecord> {
public:
    explicit UserDeviceTable(UserDBManager& manager) : WriteableTable(manager, "UserDevice", false) {}
    UserDeviceRecord& Current();

protected:
    void OnLoadDataFromDiskComplete(bool reinit) override;
    void OnRecordsRestored() override { _current = nullptr; }

private:
    // Not owned: it points into this table's records and is null until Current() has run.
    UserDeviceRecord* _current = nullptr;
};

/// Which rating-road rewards the player has reached and taken; the record id is the reward's id.
class UserRaitingRewardRecord : public WriteableDBRecord {
public:
    bool getReward = false;
    static const std::vector<ColumnDef>& Columns();
};

class UserRaitingRewardTable final : public WriteableTable<UserRaitingRewardRecord> {
public:
    // Worked out by GetState from the presence of a row and its getReward flag.
    enum class RaitingRewardStates { NotFound = 0, NotComplete = 1, Complete = 2 };
    explicit UserRaitingRewardTable(UserDBManager& manager) : WriteableTable(manager, "UserRaitingReward", true) {}
    void CheckRaiting(int raiting);
    RaitingRewardStates GetState(int idRaitingReward) const;
    void Add(int idRaitingReward);
    void Complete(int idRaitingReward);
};

/// The current offer of each tank-card shop slot; slot s is record s + 1.
class UserTankShopSlotRecord : public WriteableDBRecord {
public:
    // Zero means the slot has no offer, and BuySlot refuses it.
    std::int32_t idItem = 0;
    std::int32_t count = 0;
    // The price of the whole offer; it is charged once and not multiplied by count.
    std::int32_t totalPrice = 0;
    // A MoneyType stored as an integer column and cast back when the slot is bought.
    std::int32_t idMoneyType = 0;
    bool buyed = false;
    static const std::vector<ColumnDef>& Columns();
};

class UserTankShopSlotTable final : public WriteableTable<UserTankShopSlotRecord> {
public:
    explicit UserTankShopSlotTable(UserDBManager& manager) : WriteableTable(manager, "UserTankShopSlot", true) {}
    void GenerateAllSlots(const GameSettings& settings);
    // slot counts from 0 and slotCount is the number of open slots. dublicateItems is both read
    // and extended: items in it are avoided where possible, and the new offer is appended.
    bool GenerateTankInSlot(const GameSettings& settings, int slot, int slotCount, std::vector<int>& dublicateItems);
    // Rerolls one slot, working out the open count and the items to avoid from the other slots.
    bool GenerateTankInSlot(const GameSettings& settings, int slot);
    UserTankShopSlotRecord& FillSlot(int slotIndex);
    bool BuySlot(int slotIndex);

private:
    int OpenSlotCount() const;
};

/// One fetched leaderboard entry.
struct LeaderboardInfo {
    int rank = 0;
    int raiting = 0;
    int position = 0;
    int deltaPosition = 0;
    std::string playerName;
    std::string playerId;
    bool isFriend = false;
};

enum class PlayerRaitingRecordTypes { All = 0, Friends = 1 };

class UserPlayersRaitingRecord : public WriteableDBRecord {
public:
    // 0 for the overall list and 1 for the friends list. A player in both lists has a row in each.
    std::int32_t recordType = 0;
    std::int32_t rank = 0;
    std::int32_t raiting = 0;
    std::int32_t position = 0;
    // Old position minus new, so positive is a climb; a player new to the list starts at 0.
    std::int32_t deltaPosition = 0;
    std::string playerName;
    std::string playerId;
    bool isFriend = false;
    static const std::vector<ColumnDef>& Columns();
};

/// The last leaderboards seen, kept on this device only.
class UserPlayersRaitingTable final : public WriteableTable<UserPlayersRaitingRecord> {
public:
    // Limits stored and returned positions, not the number of rows; the local player's entry may
    // be stored beyond it.
    static constexpr int MaxUserCount = 50;
    explicit UserPlayersRaitingTable(UserDBManager& manager) : WriteableTable(manager, "UserPlayersRaiting", true) {
        notStoreOnServer = true;
    }
    void ApplyRaitings(const std::vector<LeaderboardInfo>& infos, PlayerRaitingRecordTypes type);
    std::vector<UserPlayersRaitingRecord*> GetAllRecords(PlayerRaitingRecordTypes type) const;
    /// The platform games id of the local user, whose own entry is always kept.
    std::function<std::string()> localUserId;

protected:
    void OnLoadDataFromDiskComplete(bool reinit) override;
    void OnRecordsRestored() override;

private:
    using Index = std::unordered_map<std::string, UserPlayersRaitingRecord*>;
    // Any type other than All yields the friends index, so callers rule out unexpected values
    // first.
    Index& IndexOf(PlayerRaitingRecordTypes type) { return type == PlayerRaitingRecordTypes::All ? _all : _friends; }
    void DeleteLostUsers(const std::vector<LeaderboardInfo>& infos, Index& index);
    void CalculateUsers(const std::vector<LeaderboardInfo>& infos, Index& index, PlayerRaitingRecordTypes type);
    void BuildIndexes();
    // Both map playerId to rows owned by the table. A row must leave its index before it is
    // removed.
    Index _all, _friends;
};

/// The last 30 tanks chosen for battle, oldest first, kept on this device only.
class UserPreferredTankRecord : public WriteableDBRecord {
public:
    std::int32_t idTank = 0;
    static const std::vector<ColumnDef>& Columns();
};

class UserPreferredTankTable final : public WriteableTable<UserPreferredTankRecord> {
public:
    // ApplyTank evicts from the front until the count is below this, then appends, so the table
    // holds at most 30 rows afterwards.
    static constexpr int MaxTankCount = 30;
    explicit UserPreferredTankTable(UserDBManager& manager) : WriteableTable(manager, "UserPreferredTank", true) {
        notStoreOnServer = true;
    }
    void ApplyTank(int idTankUpgrade);
    void RemoveFirstTank();
    // Maps a tank id to how often it occurs in the list: tanks 7, 4, 7 give 4 to 1 and 7 to 2.
    std::map<int, int> GetTanks() const;
};

}  // namespace data
