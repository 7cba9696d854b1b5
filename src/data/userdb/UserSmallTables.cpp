/*
 * Keeps the player's smaller saved tables in step with game data: the device id, reached rating
 * rewards, tank shop offers, a cached leaderboard and recently used tanks. Columns() ties record
 * fields to stored column names, and the methods change a record in memory and then call Save() on
 * it. Limits and offers come from the game tables behind _manager.context().game, while the
 * player's rank comes from _manager.user, which may be null here. The leaderboard table also holds
 * two lookup maps of raw pointers into its own rows, so they are rebuilt after a load or restore
 * and trimmed before a row is removed.
 */
#include "data/userdb/UserSmallTables.h"

#include "data/gamedb/DBManager.h"
#include "data/userdb/UserDBManager.h"

#include <algorithm>

namespace data {

const std::vector<ColumnDef>& UserDeviceRecord::Columns() {
    // Built on the first call and shared afterwards, so the returned reference stays valid for the
    // rest of the run.
    static const std::vector<ColumnDef> columns = {Column("id", &UserDeviceRecord::id),
                                                   Column("deviceId", &UserDeviceRecord::deviceId)};
    return columns;
}

UserDeviceRecord& UserDeviceTable::Current() {
    // The cached pointer saves the lookup on later calls. OnRecordsRestored clears it, because a
    // restore may replace the record it points to.
    if (_current) return *_current;
    UserDeviceRecord* record = GetObjectById(1);
    if (!record) {
        record = &MakeNew();
        record->deviceId = _manager.DeviceIdentifier();
        record->Save();
    }
    _current = record;
    return *record;
}

void UserDeviceTable::OnLoadDataFromDiskComplete(bool) {
    UserDeviceRecord& device = Current();
    // Current() fills the id just for a record it creates, so a loaded row with an empty deviceId
    // is completed here.
    if (device.deviceId.empty()) {
        device.deviceId = _manager.DeviceIdentifier();
        device.Save();
    }
}

// ---- rating road -----------------------------------------------------------------------------------------------

const std::vector<ColumnDef>& UserRaitingRewardRecord::Columns() {
    static const std::vector<ColumnDef> columns = {Column("id", &UserRaitingRewardRecord::id),
                                                   Column("getReward", &UserRaitingRewardRecord::getReward, Protected{"0"})};
    return columns;
}

void UserRaitingRewardTable::CheckRaiting(int raiting) {
    // Opens a reward once its threshold is reached. With raiting 250 and thresholds 100, 200 and
    // 300, the first two get a row and the third stays NotFound. Rows already present are skipped,
    // so repeated calls change nothing, and a later drop in rating takes no reward back.
    for (const RaitingRewardRecord& reward : _manager.context().game->raitingRewardTable->Rows())
        if (raiting >= reward.raiting && GetState(reward.id) == RaitingRewardStates::NotFound) Add(reward.id);
}

UserRaitingRewardTable::RaitingRewardStates UserRaitingRewardTable::GetState(int id) const {
    // The state is derived rather than stored: no row means not reached, a row with getReward
    // false means reached but not taken, and true means taken.
    const UserRaitingRewardRecord* record = id > 0 ? GetObjectById(id) : nullptr;
    if (!record) return RaitingRewardStates::NotFound;
    return record->getReward ? RaitingRewardStates::Complete : RaitingRewardStates::NotComplete;
}

void UserRaitingRewardTable::Add(int id) {
    // The row takes the reward's own id, so a second Add must not reset a taken reward to untaken,
    // and an id without a game record gets no row.
    if (id <= 0 || GetObjectById(id) || !_manager.context().game->raitingRewardTable->GetRecordById(id)) return;
    UserRaitingRewardRecord& record = MakeNew(id);
    record.getReward = false;
    record.Save();
}

void UserRaitingRewardTable::Complete(int id) {
    UserRaitingRewardRecord* record = id > 0 ? GetObjectById(id) : nullptr;
    // A reward that was never reached has no row and cannot be completed; Add has to come first.
    if (!record) return;
    record->getReward = true;
    record->Save();
}

// ---- tank shop slots -------------------------------------------------------------------------------------------

const std::vector<ColumnDef>& UserTankShopSlotRecord::Columns() {
    using R = UserTankShopSlotRecord;
    static const std::vector<ColumnDef> columns = {Column("id", &R::id),
                                                   Column("idItem", &R::idItem),
                                                   Column("count", &R::count),
                                                   Column("totalPrice", &R::totalPrice),
                                                   Column("idMoneyType", &R::idMoneyType),
                                                   Column("buyed", &R::buyed)};
    return columns;
}

int UserTankShopSlotTable::OpenSlotCount() const {
    // Without a user table the rank falls back to 0. A rank with no game record opens no slots,
    // which makes the generators blank the slots they visit.
    const int rank = _manager.user ? _manager.user->Current().playerRank : 0;
    const PlayerRankRecord* row = _manager.context().game->playerRankTable->GetRecordById(rank);
    return row ? row->tankCardShopSlotCount : 0;
}

UserTankShopSlotRecord& UserTankShopSlotTable::FillSlot(int slotIndex) {
    // slotIndex is the record id and counts from 1, unlike the slot arguments of the generators,
    // which count from 0.
    if (UserTankShopSlotRecord* record = GetObjectById(slotIndex)) return *record;
    return MakeNew(slotIndex);
}

bool UserTankShopSlotTable::GenerateTankInSlot(const GameSettings& settings, int slot, int slotCount,
                                               std::vector<int>& dublicateItems) {
    if (slot < 0 || slot >= static_cast<int>(settings.shopTankSlotSettings.size())) return false;
    UserTankShopSlotRecord& record = FillSlot(slot + 1);
    // A slot beyond the open count is blanked and saved, so an offer left from a time with more
    // open slots cannot be bought. With slotCount 3, slots 0 to 2 get offers and slot 3 is
    // cleared.
    if (slot >= slotCount) {
        record.idItem = record.count = record.totalPrice = record.idMoneyType = 0;
        record.buyed = false;
        record.Save();
        return false;
    }
    auto& ranks = *_manager.context().game->chestPlayerRankTable;
    const int rank = _manager.user ? _manager.user->Current().playerRank : 0;
    const auto& slotSetting = settings.shopTankSlotSettings[static_cast<std::size_t>(slot)];
    auto offer = ranks.GetRandomShopSlotItem(settings.shopTankGenerationSetting, slotSetting, rank, dublicateItems);
    // The first draw avoids items already on show. If that leaves nothing, a repeat is better than
    // an empty slot, so the second draw excludes nothing.
    if (!offer) offer = ranks.GetRandomShopSlotItem(settings.shopTankGenerationSetting, slotSetting, rank, {});
    // The record keeps its previous contents when neither draw finds an offer.
    if (!offer) return false;
    record.idItem = offer->idItem;
    record.count = offer->count;
    record.totalPrice = offer->totalPrice;
    record.idMoneyType = static_cast<int>(offer->moneyType);
    record.buyed = false;
    record.Save();
    // Handing the item back through the caller's list is what keeps the following slots of the
    // same pass from repeating it.
    dublicateItems.push_back(offer->idItem);
    return true;
}

void UserTankShopSlotTable::GenerateAllSlots(const GameSettings& settings) {
    const int slotCount = OpenSlotCount();
    std::vector<int> dublicates;
    for (int slot = 0; slot < static_cast<int>(settings.shopTankSlotSettings.size()); ++slot)
        GenerateTankInSlot(settings, slot, slotCount, dublicates);
    // The date is stamped once after the whole pass. Rerolling a single slot leaves it alone.
    if (_manager.user) {
        UserRecord& u = _manager.user->Current();
        u.shopTankSlotsGenerationDate = _manager.UtcNow();
        u.Save();
    }
}

bool UserTankShopSlotTable::GenerateTankInSlot(const GameSettings& settings, int slot) {
    const int slotCount = OpenSlotCount();
    std::vector<int> dublicates;
    // Rerolling one slot avoids the items of the other open slots, but not the item it replaces,
    // which may be drawn again.
    for (int other = 0; other < slotCount; ++other)
        if (other != slot)
            if (const UserTankShopSlotRecord* record = GetObjectById(other + 1)) dublicates.push_back(record->idItem);
    return GenerateTankInSlot(settings, slot, slotCount, dublicates);
}

bool UserTankShopSlotTable::BuySlot(int slotIndex) {
    UserTankShopSlotRecord* record = GetObjectById(slotIndex);
    // An idItem of 0 marks a blanked slot, so it is refused along with missing and already bought
    // ones.
    if (!record || record->buyed || record->idItem <= 0 || !_manager.user) return false;
    if (!_manager.user->BuyItem(record->idItem, record->totalPrice, 0, static_cast<MoneyType>(record->idMoneyType), record->count,
                                OutcomeMoneyReasons::ShopSlotTank))
        return false;
    // Marked after BuyItem succeeds, so a refused payment leaves the offer available.
    record->buyed = true;
    record->Save();
    return true;
}

// ---- leaderboard cache -----------------------------------------------------------------------------------------

const std::vector<ColumnDef>& UserPlayersRaitingRecord::Columns() {
    using R = UserPlayersRaitingRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &R::id),
        Column("recordType", &R::recordType),
        Column("rank", &R::rank),
        Column("raiting", &R::raiting),
        Column("position", &R::position),
        Column("deltaPosition", &R::deltaPosition),
        Column("playerName", &R::playerName),
        Column("playerId", &R::playerId),
        Column("isFriend", &R::isFriend),
    };
    return columns;
}

void UserPlayersRaitingTable::BuildIndexes() {
    // The maps hold raw pointers into the rows, so old entries must go before the current rows are
    // indexed.
    _all.clear();
    _friends.clear();
    for (UserPlayersRaitingRecord& row : Rows()) {
        Index& index = row.recordType == 0 ? _all : _friends;
        // If two rows share a playerId within one list, try_emplace keeps the first and ignores
        // the later one.
        index.try_emplace(row.playerId, &row);
    }
}

void UserPlayersRaitingTable::OnLoadDataFromDiskComplete(bool) { BuildIndexes(); }
void UserPlayersRaitingTable::OnRecordsRestored() { BuildIndexes(); }

void UserPlayersRaitingTable::ApplyRaitings(const std::vector<LeaderboardInfo>& infos, PlayerRaitingRecordTypes type) {
    if (type != PlayerRaitingRecordTypes::All && type != PlayerRaitingRecordTypes::Friends) return;
    Index& index = IndexOf(type);
    // Dropping absent players first means CalculateUsers works on an index whose entries all
    // appear in infos.
    DeleteLostUsers(infos, index);
    CalculateUsers(infos, index, type);
}

void UserPlayersRaitingTable::DeleteLostUsers(const std::vector<LeaderboardInfo>& infos, Index& index) {
    // Ids are collected first because erasing from the map while iterating over it would
    // invalidate the iterator in use.
    std::vector<std::string> lost;
    for (const auto& [id, row] : index)
        if (std::none_of(infos.begin(), infos.end(), [&](const LeaderboardInfo& info) { return info.playerId == id; }))
            lost.push_back(id);
    for (const std::string& id : lost) {
        // The pointer is read before the entry is erased, and the entry goes before the record
        // does, so the index never points at a removed row.
        const UserPlayersRaitingRecord* row = index[id];
        index.erase(id);
        // Only forgotten for this run: the rows stay in the file.
        for (std::size_t i = 0; i < Records().size(); ++i)
            if (Records()[i].get() == row) {
                RemoveRecordAt(i);
                break;
            }
    }
}

void UserPlayersRaitingTable::CalculateUsers(const std::vector<LeaderboardInfo>& infos, Index& index,
                                             PlayerRaitingRecordTypes type) {
    const std::string self = localUserId ? localUserId() : std::string();
    for (const LeaderboardInfo& info : infos) {
        // Entries past the limit are skipped unless they are the local player's own. With no known
        // local id that exception does not apply.
        if (info.position > MaxUserCount && (self.empty() || info.playerId != self)) continue;
        if (auto it = index.find(info.playerId); it != index.end()) {
            UserPlayersRaitingRecord& row = *it->second;
            // A positive delta means a climb: moving from 12 to 9 stores 3. An unchanged position
            // keeps the delta of the last move.
            if (row.position != info.position) {
                row.deltaPosition = row.position - info.position;
                row.position = info.position;
            }
            row.rank = info.rank;
            row.raiting = info.raiting;
            row.playerName = info.playerName;
            row.isFriend = info.isFriend;
            row.Save();
            continue;
        }
        UserPlayersRaitingRecord& row = MakeNew();
        row.recordType = type == PlayerRaitingRecordTypes::Friends ? 1 : 0;
        row.rank = info.rank;
        row.raiting = info.raiting;
        row.position = info.position;
        row.playerName = info.playerName;
        row.playerId = info.playerId;
        row.isFriend = info.isFriend;
        row.deltaPosition = 0;
        row.Save();
        index[info.playerId] = &row;
    }
}

std::vector<UserPlayersRaitingRecord*> UserPlayersRaitingTable::GetAllRecords(PlayerRaitingRecordTypes type) const {
    if (type != PlayerRaitingRecordTypes::All && type != PlayerRaitingRecordTypes::Friends) return {};
    const Index& index = type == PlayerRaitingRecordTypes::All ? _all : _friends;
    std::vector<UserPlayersRaitingRecord*> out;
    for (const auto& [id, row] : index)
        if (row->position <= MaxUserCount) out.push_back(row);
    // Sorted by falling position, so positions 1, 2 and 3 come back as 3, 2, 1. The local player's
    // row beyond MaxUserCount was left out above, although it is stored.
    std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->position > b->position; });
    return out;
}

// ---- preferred tanks -------------------------------------------------------------------------------------------

const std::vector<ColumnDef>& UserPreferredTankRecord::Columns() {
    static const std::vector<ColumnDef> columns = {Column("id", &UserPreferredTankRecord::id),
                                                   Column("idTank", &UserPreferredTankRecord::idTank)};
    return columns;
}

void UserPreferredTankTable::RemoveFirstTank() {
    if (const DBRecord* first = GetRecordByIndex(0)) DeleteObject(first->id);
}

void UserPreferredTankTable::ApplyTank(int idTankUpgrade) {
    while (Count() >= MaxTankCount) RemoveFirstTank();
    const TankUpgradeRecord* upgrade = _manager.context().game->tankUpgradeTable->GetRecordById(idTankUpgrade);
    if (!upgrade) return;
    UserPreferredTankRecord& row = MakeNew();
    // Stores the tank rather than the upgrade, so different upgrade levels of one tank add up in
    // GetTanks().
    row.idTank = upgrade->idTank;
    row.Save();
}

std::map<int, int> UserPreferredTankTable::GetTanks() const {
    std::map<int, int> counts;
    for (const UserPreferredTankRecord& row : Rows()) ++counts[row.idTank];
    return counts;
}

}  // namespace data
