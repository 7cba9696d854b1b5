// Chest slots, the free chest, the chest circle, the key bank, the rating stake and the decks of the player table.
#include "data/core/TextForm.h"
#include "data/gamedb/DBManager.h"
#include "data/services/ILocalNotificationService.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"

#include <algorithm>
#include <cmath>

namespace data {

// The lowest free slot wins; -1 means all four are taken.
int UserTable::GetFreeChestSlot() {
    for (int slot = 0; slot < 4; ++slot)
        if (Current().ChestSlot(slot) == 0) return slot;
    return -1;
}

int UserTable::GetFreeChestSlotCount() {
    int count = 0;
    for (int slot = 0; slot < 4; ++slot) count += Current().ChestSlot(slot) == 0;
    return count;
}

// The start time is cleared along with the id, otherwise a new chest would inherit the old one's
// progress and might be ready at once.
void UserTable::SetChestToSlot(int slot, int idChest) {
    if (!SlotOk(slot)) return;
    UserRecord& u = Current();
    u.ChestSlot(slot) = idChest;
    u.ChestStartTime(slot) = DateTime::Unset();
    u.Save();
}

int UserTable::GetChestInSlot(int slot) { return SlotOk(slot) ? Current().ChestSlot(slot) : 0; }

void UserTable::StartOpenChestInSlot(int slot) {
    if (!SlotOk(slot)) return;
    UserRecord& u = Current();
    // A chest already opening keeps its start time, so a repeated call cannot restart the wait.
    if (u.ChestSlot(slot) < 1 || !u.ChestStartTime(slot).IsUnset()) return;
    u.ChestStartTime(slot) = Now();
    u.Save();
}

bool UserTable::IsChestReadyInSlot(int slot) {
    if (!SlotOk(slot)) return false;
    UserRecord& u = Current();
    const ChestRecord* chest = _manager.context().game->chestTable->GetRecordById(u.ChestSlot(slot));
    if (!chest || u.ChestStartTime(slot).IsUnset()) return false;
    // The boundary counts as ready: a chest with timeToOpen 3600 started at 12:00:00 is ready from
    // 13:00:00 on.
    return u.ChestStartTime(slot).AddSeconds(chest->timeToOpen) <= Now();
}

double UserTable::GetChestTimerInSlot(int slot) {
    if (!SlotOk(slot)) return 0;
    UserRecord& u = Current();
    const ChestRecord* chest = _manager.context().game->chestTable->GetRecordById(u.ChestSlot(slot));
    if (!chest || u.ChestStartTime(slot).IsUnset()) return 0;
    const DateTime ready = u.ChestStartTime(slot).AddSeconds(chest->timeToOpen);
    const DateTime now = Now();
    return ready <= now ? 0 : SecondsBetween(now, ready);
}

// Shortens the wait by moving the start into the past, which every other timer method then picks
// up without a field of its own. With timeToOpen 3600 and 10 minutes gone, 50 minutes remain;
// afterwards the start lies 40 minutes back and 20 remain. If less than half an hour is left, the
// chest becomes ready.
void UserTable::DecreaseChestTimerInSlot(int slot) {
    UserRecord& u = Current();
    if (SlotOk(slot)) {
        const ChestRecord* chest = _manager.context().game->chestTable->GetRecordById(u.ChestSlot(slot));
        const bool opening =
            chest && !u.ChestStartTime(slot).IsUnset() && u.ChestStartTime(slot).AddSeconds(chest->timeToOpen) > Now();
        // An empty slot, a chest not started or one already finished is left as it is.
        if (!opening) return;
        u.ChestStartTime(slot) = u.ChestStartTime(slot).AddSeconds(-kChestHurrySeconds);
    }
    u.Save();
}

std::optional<std::vector<ItemData>> UserTable::GetItemsFromChestInSlot(int slot) {
    if (!SlotOk(slot)) return std::nullopt;
    UserRecord& u = Current();
    // The id is read before the slot is cleared. The emptied slot is saved before the contents are
    // worked out, so one chest cannot pay out twice.
    const int idChest = u.ChestSlot(slot);
    u.ChestSlot(slot) = 0;
    u.ChestStartTime(slot) = DateTime::Unset();
    u.Save();
    if (idChest == 0) return std::nullopt;
    return _manager.context().game->chestTable->GetChestItems(idChest);
}

std::optional<std::vector<ItemData>> UserTable::GetItemsFromFreeChest(int idChest) {
    if (idChest <= 0) return std::nullopt;
    UserRecord& u = Current();
    // Records the opening time before the contents are fetched. Whether a free chest is due is not
    // tested here.
    u.shopFreeChestOpenDate = Now();
    u.Save();
    return _manager.context().game->chestTable->GetChestItems(idChest);
}

// Walks the configured list in order: with three entries the index goes 0, 1, 2 and back to 0. An
// empty list gives Common and leaves the index alone.
ItemRarity UserTable::GetRandomChestCircleRarity() {
    const auto& circle = _manager.Settings().chestCircle;
    if (circle.empty()) return ItemRarity::Common;
    UserRecord& u = Current();
    int i = u.chestCircleIndex;
    // The saved index may not fit the list, for instance after the setting became shorter; it then
    // starts over.
    if (i < 0 || i >= static_cast<int>(circle.size())) i = 0;
    const ItemRarity rarity = circle[static_cast<std::size_t>(i)];
    u.chestCircleIndex = i + 1 >= static_cast<int>(circle.size()) ? 0 : i + 1;
    u.Save();
    return rarity;
}

int UserTable::GetKeysFromBank(int count, ILocalNotificationService*) {
    UserRecord& u = Current();
    if (u.keysInBankCount == 0 || count <= 0) return 0;
    const int taken = std::min(count, u.keysInBankCount);
    // UpdateKeysInBank leaves the time alone while the bank is full. Without this restart, the
    // hours spent full would count as refill time and replace the taken keys at once. It must run
    // before the count drops, since it tests for a full bank.
    if (u.keysInBankCount >= _manager.Settings().maxKeyInBankCount) u.lastRestoreKeyTime = Now();
    u.keysInBankCount -= taken;
    u.Save();
    return taken;
}

void UserTable::UpdateKeysInBank(ILocalNotificationService* notifications) {
    const GameSettings& settings = _manager.Settings();
    UserRecord& u = Current();
    if (u.keysInBankCount == settings.maxKeyInBankCount) return;
    // A count above the limit, as after a lowered setting, is cut down to it.
    if (u.keysInBankCount > settings.maxKeyInBankCount) {
        u.keysInBankCount = settings.maxKeyInBankCount;
        u.Save();
        return;
    }
    const double hours = SecondsBetween(u.lastRestoreKeyTime, Now()) / 3600.0;
    // A clock that stands at or before the last refill time changes nothing.
    if (hours <= 0) return;
    const long long whole = static_cast<long long>(std::floor(hours));
    // Only whole hours pay. With 3 keys, a limit of 10 and 2 keys per hour, 2.5 hours give 3 + 2 *
    // 2 = 7. The sum is done in 64 bits, so a very long absence cannot overflow before the limit
    // is applied.
    const long long refilled = static_cast<long long>(u.keysInBankCount) + whole * settings.restoreKeyInBankPerHour;
    u.keysInBankCount = static_cast<int>(std::min<long long>(settings.maxKeyInBankCount, refilled));
    // Moves on by the hours paid for, not to the present, so the half hour of that example counts
    // towards the next refill.
    u.lastRestoreKeyTime = {u.lastRestoreKeyTime.ms + whole * DateTime::kMsPerHour};
    // Nothing changes before the first whole hour: no write.
    if (whole > 0) u.Save();
    if (u.keysInBankCount >= settings.maxKeyInBankCount && notifications)
        notifications->RemoveNotification(LocalNotificationType::KeyBankFull);
}

double UserTable::TimeToUpdateKeysInBank() {
    const UserRecord& u = Current();
    if (u.keysInBankCount >= _manager.Settings().maxKeyInBankCount) return 0;
    // Ten minutes after the last refill this gives 3000. Once the hour has passed it turns
    // negative until UpdateKeysInBank runs.
    return SecondsBetween(Now(), u.lastRestoreKeyTime.AddHours(1));
}

void UserTable::MakeBet() {
    // A stake still open from an earlier match is settled as a loss before the new one replaces
    // it.
    LiquidateBet(0);
    UserRecord& u = Current();
    u.playerBetRaiting = 0.5f;
    u.Save();
}

int UserTable::GetRaitingIncome(bool win) {
    const UserRecord& u = Current();
    const PlayerRankRecord* rank = _manager.context().game->playerRankTable->GetRecordById(u.playerRank);
    if (!rank) return 0;
    const float k = win ? rank->formulaK : rank->formulaKDown;
    const float result = win ? 1.0f : 0.0f;
    // With a stake of 0.5 and a factor of 30, a win gives 30 * (1 - 0.5) = 15 and a loss 30 * (0 -
    // 0.5) = -15. The factor for losses is a separate field, so the two need not mirror each
    // other.
    return RoundToInt(k * (result - u.playerBetRaiting));
}

void UserTable::LiquidateBet(int win) {
    UserRecord& u = Current();
    if (u.playerBetRaiting <= 0) return;
    DBManager& game = *_manager.context().game;
    const PlayerRankRecord* rank = game.playerRankTable->GetRecordById(u.playerRank);
    // Has to come before the rank changes and the stake is zeroed, because the formula reads both.
    const int income = GetRaitingIncome(win == 1);
    lastRaitingReward = income;
    onRaitingRewardSettled.Raise(income);
    // The rating stops at 0 but the reported reward does not: a rating of 5 with a change of -15
    // ends at 0, and lastRaitingReward stays -15.
    u.playerRating = std::max(0, SaturatingAdd(u.playerRating, income));
    UpdateMaxPlayerRaiting();
    // The rank is kept while the rating lies within its bounds, both included. If no rank fits the
    // new rating, the old one stays.
    if (!rank || u.playerRating < rank->minRaiting || u.playerRating > rank->raiting) {
        if (const PlayerRankRecord* next = game.playerRankTable->GetRecordByRaiting(u.playerRating)) {
            u.playerRank = next->id;
            u.tankSlotCount = std::max(u.tankSlotCount, next->tankSlotCount);
        }
    }
    if (_manager.userRaitingReward) _manager.userRaitingReward->CheckRaiting(u.playerRating);
    if (win == 1) {
        ++u.winCount;
        // The first win after losses starts the streak at 1, and the first loss after wins at -1:
        // from -3 a win gives 1, from 2 a loss gives -1.
        u.winLoseCount = u.winLoseCount < 0 ? 1 : u.winLoseCount + 1;
    } else {
        u.winLoseCount = u.winLoseCount > 0 ? -1 : u.winLoseCount - 1;
    }
    // Closes the stake, so a further settlement returns at the top.
    u.playerBetRaiting = 0;
    u.Save();
    onSetUserRaiting.Raise(u.playerRating);
    onSetUserRank.Raise(u.playerRank);
    onRaitingChange.Raise(u.playerRating);
}

void UserTable::UpdateMaxPlayerRaiting() {
    UserRecord& u = Current();
    // The best rating only rises, and an unchanged best causes no save.
    if (u.maxPlayerRaiting >= u.playerRating) return;
    u.maxPlayerRaiting = u.playerRating;
    u.Save();
}

void UserTable::SetCurrentTankStorage(int deck) {
    if (deck < 0 || deck > 2) return;
    UserRecord& u = Current();
    // The stored deck overwrites the battle slots. Nothing is lost as long as changes went through
    // SetPlayerTankToSlot, which writes both.
    for (int slot = 0; slot < 3; ++slot) u.TankSlot(slot) = u.StorageSlot(deck, slot);
    u.currentStorageSlot = deck;
    u.Save();
}

void UserTable::SetPlayerTankToSlot(int tankUpgradeId, int slot) {
    if (slot < 0 || slot > 2) return;
    UserRecord& u = Current();
    u.TankSlot(slot) = tankUpgradeId;
    // Mirrors the change into the active stored deck, so that switching away and back keeps it. An
    // index outside 0 to 2 changes the battle slot only.
    if (u.currentStorageSlot >= 0 && u.currentStorageSlot <= 2) u.StorageSlot(u.currentStorageSlot, slot) = tankUpgradeId;
    u.Save();
}

}  // namespace data
