/*
 * Saves the contents of an opened chest as one unit and turns chest data into the texts, colours
 * and paths the chest views show. A caller puts a ChestGrantTransaction in a block, takes the
 * payment or empties the slot inside it, and passes the rolled list to GrantChestRewards before
 * the block ends; leaving the block commits or rolls back. The other functions keep no state.
 */
#include "ui/shop/chests/ChestRewards.h"

#include "data/gamedb/ChestTables.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "data/sqlite/SQLiteDB.h"
#include "data/userdb/UserDBManager.h"
#include "engine/core/Log.h"
#include "framework/locale/ILocaleService.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>

namespace ui::chests {

using data::ChestPackTypes;
using data::MoneyType;

// Without an open database _database stays null, and the destructor then has nothing to commit or
// roll back.
ChestGrantTransaction::ChestGrantTransaction(data::DataContext& context) {
    if (!context.user || !context.user->database() || !context.user->database()->IsOpen()) return;
    _database = context.user->database();
    // A count and not a flag: a grant begun while another exception is already unwinding starts at
    // 1, ends at 1 and is still committed.
    _exceptions = std::uncaught_exceptions();
    _database->BeginTransaction();
}

// Only an exception raised since the constructor rolls back. Leaving the block by an early return
// commits what was written up to then.
ChestGrantTransaction::~ChestGrantTransaction() {
    if (!_database) return;
    try {
        if (std::uncaught_exceptions() > _exceptions) {
            _database->RollbackTransaction();
            return;
        }
        _database->EndTransaction();
    } catch (const std::exception& error) {
        // A commit that fails leaves the grant undone as a whole, never half of it.
        engine::Log::error("[ChestGrant] the grant could not be saved: {}", error.what());
        // The failed commit may already have closed the transaction, so the rollback runs only
        // while one is still open.
        if (_database->TransactionDepth() > 0) _database->RollbackTransaction();
    }
}

void GrantChestRewards(data::IPlayerDataService& player, std::vector<data::ItemData> rewards,
                       data::IncomeMoneyReasons moneyReason, data::IncomeItemReasons itemReason) {
    // The list is moved before the loop, which therefore reads the player's copy; `rewards` no
    // longer holds the entries.
    player.BoxOpenRewardList = std::move(rewards);
    player.BoxOpenNewTanksList.clear();
    for (const data::ItemData& reward : player.BoxOpenRewardList) {
        // An entry without a positive item id is currency, and its moneyType says which one.
        if (reward.idItem <= 0)
            player.AddResource(reward.moneyType, reward.count, moneyReason);
        else
            player.AddItemToInventory(reward.idItem, reward.count, itemReason);
    }
}

ChestContents ReadChestContents(const data::ChestTable& chests, int chestId) {
    ChestContents c;
    c.common = chests.GetMinMaxDataFromChest(chestId, ChestPackTypes::CommonTank, MoneyType::None);
    c.epic = chests.GetMinMaxDataFromChest(chestId, ChestPackTypes::EpicTank, MoneyType::None);
    // Coins and gems share the Money pack type and are told apart by currency alone; the other
    // packs are asked for with None.
    c.coins = chests.GetMinMaxDataFromChest(chestId, ChestPackTypes::Money, MoneyType::Coins);
    c.gems = chests.GetMinMaxDataFromChest(chestId, ChestPackTypes::Money, MoneyType::Gems);
    c.rare = chests.GetMinMaxDataFromChest(chestId, ChestPackTypes::RareTank, MoneyType::None);
    c.other = chests.GetMinMaxDataFromChest(chestId, ChestPackTypes::Unknown, MoneyType::None);
    return c;
}

std::string RangeText(const data::MinMaxData& range) {
    if (range.minCount == range.maxCount) return fmt::format("{}", range.minCount);
    return fmt::format("{}-{}", range.minCount, range.maxCount);
}

namespace {

struct Clock {
    std::int64_t hours, minutes, seconds;
};

/// Whole hours, minutes and seconds, each cut toward zero.
Clock Split(double seconds) {
    // A negative time becomes 0 before the cast, so no field can be negative.
    const auto total = static_cast<std::int64_t>(std::max(0.0, seconds));
    // 3725 seconds give 3725 / 3600 = 1 hour, 62 % 60 = 2 minutes and 5 seconds. Hours are not
    // wrapped at 24.
    return {total / 3600, total / 60 % 60, total % 60};
}

}  // namespace

std::string FormatCountdown(double seconds) {
    const Clock c = Split(seconds);
    return fmt::format("{:02}:{:02}:{:02}", c.hours, c.minutes, c.seconds);
}

// Zero parts are left out, except the minutes below an hour: 45 seconds read "0min 45sec". From an
// hour up the seconds are dropped, so 7259 gives "2h".
std::string FormatUnlockDuration(double seconds, const framework::ILocaleService& locale) {
    const Clock c = Split(seconds);
    if (c.hours == 0) {
        std::string text = fmt::format("{}{}", c.minutes, locale.GetString("ids_min"));
        if (c.seconds > 0) text += fmt::format(" {:02}{}", c.seconds, locale.GetString("ids_sec"));
        return text;
    }
    std::string text = fmt::format("{}{}", c.hours, locale.GetString("ids_h"));
    if (c.minutes > 0) text += fmt::format(" {:02}{}", c.minutes, locale.GetString("ids_min"));
    return text;
}

// Both parts stay even when zero, so the text keeps its shape while it ticks: 3600 gives "1h
// 00min", and 3599 gives "59min 59sec".
std::string FormatUnlockCountdown(double seconds, const framework::ILocaleService& locale) {
    const Clock c = Split(seconds);
    if (c.hours == 0)
        return fmt::format("{}{} {:02}{}", c.minutes, locale.GetString("ids_min"), c.seconds, locale.GetString("ids_sec"));
    return fmt::format("{}{} {:02}{}", c.hours, locale.GetString("ids_h"), c.minutes, locale.GetString("ids_min"));
}

engine::Color PriceColor(const data::DataContext& context, bool enough) {
    // White stands in while no settings are loaded.
    if (!context.settings) return engine::Color(1, 1, 1, 1);
    const data::Color& c = enough ? context.settings->priceTextColorEnough : context.settings->priceTextColorNotEnough;
    return engine::Color(c.r, c.g, c.b, c.a);
}

std::string ChestResourcePath(const data::ChestRecord& chest) { return "Chests/" + chest.prefabName; }

}  // namespace ui::chests
