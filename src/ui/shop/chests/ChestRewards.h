#pragma once

#include "data/DataContext.h"
#include "data/gamedb/Economy.h"
#include "data/userdb/UserTable.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace data {
class ChestRecord;
class ChestTable;
class IPlayerDataService;
class SQLiteDB2;
}  // namespace data

namespace framework {
class ILocaleService;
}

namespace ui::chests {

/// Everything a chest grant writes to the player's database, committed as one: a process that ends half-way
/// leaves the chest unpaid and unopened rather than paid for and lost, or granted twice. A grant that fails with
/// an exception is undone.
class ChestGrantTransaction {
public:
    explicit ChestGrantTransaction(data::DataContext& context);
    ~ChestGrantTransaction();
    ChestGrantTransaction(const ChestGrantTransaction&) = delete;
    ChestGrantTransaction& operator=(const ChestGrantTransaction&) = delete;

private:
    data::SQLiteDB2* _database = nullptr;
    int _exceptions = 0;  ///< In flight when the grant began.
};

/// Hands a rolled chest to the player: stores it as the opening's list, empties the list of new tanks, then adds
/// every currency entry with `moneyReason` and every item with `itemReason`.
void GrantChestRewards(data::IPlayerDataService& player, std::vector<data::ItemData> rewards,
                       data::IncomeMoneyReasons moneyReason, data::IncomeItemReasons itemReason);

/// What the chest previews show of a chest: the range of each kind of pack.
struct ChestContents {
    data::MinMaxData coins, gems, common, rare, epic, other;

    /// The cards every opening gives at least.
    int guaranteedCards() const { return other.minCount + common.minCount + rare.minCount + epic.minCount; }
};
ChestContents ReadChestContents(const data::ChestTable& chests, int chestId);

/// "100" for a fixed amount, "50-150" for a range.
std::string RangeText(const data::MinMaxData& range);
/// "HH:MM:SS" of the whole hours (above 24 too), minutes and seconds of a time left; never below zero.
std::string FormatCountdown(double seconds);
/// A closed chest's unlock time: "45min 30sec", "1h 30min" or "2h" with the localised units.
std::string FormatUnlockDuration(double seconds, const framework::ILocaleService& locale);
/// A running countdown: "12min 05sec" below an hour, else "1h 04min", with the localised units.
std::string FormatUnlockCountdown(double seconds, const framework::ILocaleService& locale);

/// The colour of a price the player can or cannot pay, from the tuning.
engine::Color PriceColor(const data::DataContext& context, bool enough);

/// The resource path of a chest's picture and of its model: "Chests/" and its prefab name.
std::string ChestResourcePath(const data::ChestRecord& chest);

}  // namespace ui::chests
