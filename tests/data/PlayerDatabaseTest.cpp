/*
 * Runs the player database against real SQLite files and checks what a save, an import or an
 * outside edit leaves behind. Each test builds its own ShippedGame, changes records through the
 * tables of g.user, and reads the result from memory, from the file over a second connection, or
 * after g.OpenPlayer() has loaded the file again. Tests that damage the file first reset g.user,
 * so that the next load starts from the edited bytes. The profile tests compare whole JSON
 * exports, which covers the exported tables at once.
 */
#include "DataFixture.h"

#include "data/core/Sha1.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <map>

namespace data::testing {
namespace {

/// The rows of one table of the player file, read with a connection of its own.
std::map<std::pair<int, std::string>, std::string> FileRows(const fs::path& file, const std::string& table) {
    SQLiteDB2 db;
    db.Open(file.string(), false);
    // A record is spread over several rows, one per field, so both the id and the field name are
    // needed to find a value: the balance of record 1 is at {1, "coins"} and its digest at {1,
    // "h_coins"}.
    std::map<std::pair<int, std::string>, std::string> rows;
    auto q = db.PrepareQuery("SELECT id, field, value FROM " + table + ";");
    while (q->Step()) rows[{q->GetInt("id"), q->GetString("field")}] = q->GetString("value");
    return rows;
}

// Goes past the table classes, so no check row is recomputed and an edited value keeps the digest
// of the old one. Callers reset g.user first and load with OpenPlayer afterwards.
void ExecOnFile(const fs::path& file, const std::string& sql) {
    SQLiteDB2 db;
    db.Open(file.string(), false);
    db.Exec(sql);
}

TEST(PlayerDatabase, WritesCheckRowsBesideTheData) {
    ShippedGame g;
    const auto rows = FileRows(g.PlayerFile(), "User");
    const std::string device = "device-A";
    // Id 0 holds the digest of the table as a whole: record count, table name and device id,
    // joined without separators. One record gives the text "1Userdevice-A".
    EXPECT_EQ(rows.at({0, "rc"}), Sha1Hex("1User" + device));
    const std::string coins = rows.at({1, "coins"});
    EXPECT_EQ(coins, std::to_string(g.settings.startCoins));
    // The digest covers value, column name and device, in that order; a balance of 500 would be
    // hashed as "500coinsdevice-A". A value copied to another column or device therefore no longer
    // fits.
    EXPECT_EQ(rows.at({1, "h_coins"}), Sha1Hex(coins + "coins" + device));
    int checkRows = 0;
    for (const auto& [key, value] : rows) checkRows += key.first == 1 && key.second.starts_with("h_");
    // profico covers the number of check rows, then the record id, table and device. With 20 check
    // rows the text would be "201Userdevice-A", so a deleted check row shows here even if the
    // remaining ones match.
    EXPECT_EQ(rows.at({1, "profico"}), Sha1Hex(std::to_string(checkRows) + "1User" + device));
    // Absent text has no row; empty text has one.
    EXPECT_FALSE(rows.contains({1, "backendId"}));
    EXPECT_EQ(rows.at({1, "playerName"}), "");
}

TEST(PlayerDatabase, ASaveWithoutChangesDoesNotTouchTheFile) {
    ShippedGame g;
    sqlite3* connection = g.user->database()->Connection();
    // SQLite counts the rows written since the connection was opened, including updates that store
    // the same value again, so an equal count means that no row was written at all.
    const int before = sqlite3_total_changes(connection);
    g.Me().Save();
    g.Me().Save();
    EXPECT_EQ(sqlite3_total_changes(connection), before);
    g.user->user->AddCoins(5, IncomeMoneyReasons::MatchEnd);
    // Two values change and each has a check row, which makes four. The record count and the
    // number of check rows stay the same, so the table digest and profico need no write.
    EXPECT_EQ(sqlite3_total_changes(connection), before + 4) << "the balance, the total and their check rows";
    // Nor the first save of the next run, whose records were read from the file.
    g.OpenPlayer();
    sqlite3* reopened = g.user->database()->Connection();
    // The new connection has a counter of its own, and loading may write rows too, so the baseline
    // is taken after the load and not carried over from before.
    const int loaded = sqlite3_total_changes(reopened);
    g.Me().Save();
    g.user->userDevice->Current().Save();
    EXPECT_EQ(sqlite3_total_changes(reopened), loaded);
}

TEST(PlayerDatabase, AnEditedProtectedValueFallsBackAndAnUnprotectedOneStays) {
    ShippedGame g;
    g.user.reset();
    ExecOnFile(g.PlayerFile(), "UPDATE User SET value = '999999' WHERE id = 1 AND field IN ('coins', 'lookSensor');");
    g.OpenPlayer();
    // The stored digest still belongs to the old balance, so the edited 999999 is rejected and the
    // field falls back to 0. The same text in lookSensor is accepted, because no digest guards
    // that column.
    EXPECT_EQ(g.Me().coins, 0);
    EXPECT_FLOAT_EQ(g.Me().lookSensor, 999999);
}

TEST(PlayerDatabase, UnreadableStoredValuesTakeTheirDefaults) {
    ShippedGame g;
    g.user.reset();
    const std::string device = "device-A";
    // The fallback of the refill time is empty text, and a stored false may read "0": both load, neither hangs.
    ExecOnFile(g.PlayerFile(), "UPDATE User SET value = 'soon' WHERE id = 1 AND field = 'lastRestoreKeyTime';");
    ExecOnFile(g.PlayerFile(), "UPDATE User SET value = 'many' WHERE id = 1 AND field = 'tutorialBattleCount';");
    // A plain UPDATE would match nothing if this table has no such row yet; INSERT OR REPLACE puts
    // the bad value there in either case.
    ExecOnFile(g.PlayerFile(), "INSERT OR REPLACE INTO UserRaitingReward (id, field, value) VALUES (1, 'getReward', 'garbage');");
    g.OpenPlayer();
    EXPECT_TRUE(g.user->WasInited());
    EXPECT_TRUE(g.Me().lastRestoreKeyTime.IsUnset());
    EXPECT_EQ(g.Me().tutorialBattleCount, 0);
}

TEST(PlayerDatabase, ExportImportExportGivesTheSameProfile) {
    ShippedGame g;
    g.user->user->AddCoins(1234, IncomeMoneyReasons::IapShop);
    // The apostrophe would end a quoted SQL literal and the braces look like a format placeholder,
    // so this name only survives if it is stored as plain data.
    g.Me().playerName = "O'Brien {0}";
    g.Me().backendId = "acc-1";
    // 0.25 has an exact binary form, so going through text and back cannot change it by rounding.
    g.Me().playerBetRaiting = 0.25f;
    g.Me().Save();
    g.user->userInventory->AddItem(5, 3, IncomeItemReasons::Cheat);
    const ProfileJson first = g.user->ExportToJSON();
    EXPECT_EQ(first["User"][0]["id"], "1");
    EXPECT_EQ(first["User"][0]["firstInitDone"], "true");
    EXPECT_FALSE(first.contains("UserPlayersRaiting"));
    EXPECT_FALSE(first.contains("UserPreferredTank"));
    // An empty optional means that the import was accepted; a refused profile returns a value
    // instead.
    ASSERT_EQ(g.user->ImportFromJSON(first), std::nullopt);
    EXPECT_EQ(g.user->ExportToJSON(), first);
    g.Me().playerBetRaiting = 0;  // an open stake is settled as a loss at the next start
    g.Me().Save();
    const ProfileJson settled = g.user->ExportToJSON();
    g.OpenPlayer();
    EXPECT_EQ(g.user->ExportToJSON().dump(), settled.dump()) << "and so after the next start";
}

TEST(PlayerDatabase, TheProfileIsWrittenInCreationAndColumnOrderAndOneInNameOrderStillReads) {
    ShippedGame g;
    // As a writer that sorts by name leaves it: tables and members by name.
    const std::string byName = R"({"UserDevice":[{"deviceId":"elsewhere","id":"1"}],)"
                               R"("UserInventory":[{"id":"7","itemCount":"3","itemId":"12"}],"UserMission":[]})";
    ASSERT_EQ(g.user->ImportFromJSON(ProfileJson::parse(byName)), std::nullopt);
    const ProfileJson profile = g.user->ExportToJSON();
    std::vector<std::string> tables;
    for (const auto& [name, table] : profile.items()) tables.push_back(name);
    // The order follows neither the input nor the alphabet. Tables that the input never mentions,
    // such as UserTankShopSlot, are exported as well.
    EXPECT_EQ(tables, (std::vector<std::string>{"UserDevice", "UserMission", "UserMissionTarget", "UserRaitingReward", "User",
                                                "UserInventory", "UserTankShopSlot"}));
    EXPECT_EQ(profile["UserInventory"].dump(), R"([{"id":"7","itemId":"12","itemCount":"3"}])");
    EXPECT_EQ(profile["UserDevice"][0]["deviceId"], "device-A") << "never imported";
    std::vector<std::string> members, columns;
    for (const auto& [name, value] : profile["User"][0].items()) members.push_back(name);
    // Columns() gives the expected order. Columns absent from the exported record are skipped, so
    // the comparison below tests the order and not completeness.
    for (const ColumnDef& column : g.user->user->Columns())
        if (profile["User"][0].contains(column.name)) columns.push_back(column.name);
    EXPECT_EQ(members, columns);
    EXPECT_EQ(members.front(), "id");
    // The text that goes up reads back to the same text.
    const std::string text = profile.dump();
    ASSERT_EQ(g.user->ImportFromJSON(ProfileJson::parse(text)), std::nullopt);
    EXPECT_EQ(g.user->ExportToJSON().dump(), text);
}

TEST(PlayerDatabase, AStoreTransactionIsKeptWithItsGrantOrNotAtAll) {
    ShippedGame g;
    const int coins = g.Me().coins;
    // The callback throws after the coins were added, and the exception must pass through
    // GrantStoreTransaction to the caller. Coins and transaction record are undone together;
    // otherwise a retry could pay twice or not at all.
    EXPECT_THROW(g.user->GrantStoreTransaction("t-1", "pack",
                                               [&] {
                                                   g.user->user->AddCoins(100, IncomeMoneyReasons::IapShop);
                                                   throw std::runtime_error("the game ends here");
                                               }),
                 std::runtime_error);
    EXPECT_FALSE(g.user->WasStoreTransactionGranted("t-1"));
    g.OpenPlayer();
    EXPECT_EQ(g.Me().coins, coins) << "the grant went with its transaction";
    g.user->GrantStoreTransaction("t-2", "pack", [&] { g.user->user->AddCoins(100, IncomeMoneyReasons::IapShop); });
    g.OpenPlayer();
    EXPECT_EQ(g.Me().coins, coins + 100);
    EXPECT_TRUE(g.user->WasStoreTransactionGranted("t-2"));
    EXPECT_FALSE(g.user->WasStoreTransactionGranted("t-1"));
    EXPECT_FALSE(g.user->ExportToJSON().contains("StoreTransaction")) << "the store's record stays on this device";
}

TEST(PlayerDatabase, AHostileProfileIsRefusedAndChangesNothing) {
    ShippedGame g;
    g.user->user->AddCoins(77, IncomeMoneyReasons::IapShop);
    const ProfileJson good = g.user->ExportToJSON();
    const auto fileBefore = FileRows(g.PlayerFile(), "User");
    // Swaps only the User table and leaves the others valid, and changed() below alters one member
    // of a valid record, so each of those cases is refused for a single reason.
    auto withUser = [&](ProfileJson user) {
        ProfileJson profile = good;
        profile["User"] = ProfileJson::array({user});
        return profile;
    };
    const ProfileJson user = good["User"][0];
    auto changed = [&](const char* key, ProfileJson value) {
        ProfileJson copy = user;
        copy[key] = std::move(value);
        return withUser(copy);
    };
    const std::vector<std::pair<const char*, ProfileJson>> cases = {
        {"id that is not a number", changed("id", "1; DROP TABLE User")},
        {"id 0, the check rows' id", changed("id", "0")},
        {"coins that are not a number", changed("coins", "lots")},
        {"a date out of range", changed("tableCreateTime", "-5")},
        {"a value that is an object", changed("playerName", {{"x", 1}})},
        {"an endless name", changed("playerName", std::string(1 << 20, 'a'))},
        {"two records with one id",
         [&] {
             ProfileJson p = good;
             p["User"].push_back(user);
             return p;
         }()},
        {"not an object", ProfileJson::array()},
    };
    for (const auto& [what, profile] : cases) {
        EXPECT_NE(g.user->ImportFromJSON(profile), std::nullopt) << what;
        // Compared after each case, so that a partly applied import is reported under the case
        // that caused it.
        EXPECT_EQ(g.user->ExportToJSON(), good) << what;
    }
    EXPECT_EQ(FileRows(g.PlayerFile(), "User"), fileBefore);
    EXPECT_TRUE(g.user->UploadsBlocked());
}

TEST(PlayerDatabase, AProfileWithoutAPlayerRowGivesRecordOne) {
    ShippedGame g;
    ProfileJson profile = g.user->ExportToJSON();
    // The table is present but empty, and the import still succeeds with a player record whose id
    // is 1. The reload below must find that record and not add a second one.
    profile["User"] = ProfileJson::array();
    ASSERT_EQ(g.user->ImportFromJSON(profile), std::nullopt);
    EXPECT_EQ(g.Me().id, 1);
    g.OpenPlayer();
    EXPECT_EQ(g.Me().id, 1);
    EXPECT_EQ(g.user->user->Count(), 1);
}

TEST(PlayerDatabase, AFullDiskFailsTheSaveAndKeepsTheLastGoodData) {
    ShippedGame g;
    g.user->user->AddCoins(10, IncomeMoneyReasons::MatchEnd);
    const int coins = g.Me().coins;
    SQLiteDB2& db = *g.user->database();
    auto pages = db.PrepareQuery("PRAGMA page_count;");
    ASSERT_TRUE(pages->Step());
    const int pageCount = pages->GetInt("page_count");
    pages->Release();
    // Capping the file at its present size makes SQLite report a full database as soon as a write
    // needs a new page, without filling a real disk.
    db.Exec("PRAGMA max_page_count = " + std::to_string(pageCount) + ";");
    // Must be too large for the free space inside existing pages: at SQLite's default page size of
    // 4096 bytes, 64 KiB needs about 16 new ones.
    g.Me().playerName = std::string(64 * 1024, 'n');
    EXPECT_THROW(g.Me().Save(), DBError);
    // A transaction left open here would swallow the later saves, which would then be nested in it
    // and never committed by themselves.
    EXPECT_EQ(db.TransactionDepth(), 0);
    EXPECT_FALSE(g.user->LastError().empty());
    // With room again the same save goes through, because the failed one left no trace in the saved texts.
    db.Exec("PRAGMA max_page_count = 1000000;");
    g.Me().playerName = "Tanker";
    g.Me().Save();
    g.OpenPlayer();
    EXPECT_EQ(g.Me().playerName, "Tanker");
    EXPECT_EQ(g.Me().coins, coins);
}

TEST(PlayerDatabase, ATruncatedFileIsAClearErrorAndIsLeftAsItIs) {
    ShippedGame g;
    g.user.reset();
    // At the default page size this cuts the file inside its first page: the 100-byte SQLite
    // header survives, but the content behind it is incomplete.
    fs::resize_file(g.PlayerFile(), 3000);
    std::ifstream in(g.PlayerFile(), std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(in)), {});
    // Built by hand so that the manager is still within reach after LoadNow throws, and its state
    // and shutdown can be checked.
    UserDBManager manager(g.context, g.folder.path / "persistent", [] { return "device-A"; });
    EXPECT_THROW(manager.LoadNow(), DBError);
    EXPECT_FALSE(manager.WasInited());
    // Shut down before the bytes are compared, so that anything written on closing would be
    // noticed too.
    manager.Shutdown();
    std::ifstream again(g.PlayerFile(), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), before);
}

}  // namespace
}  // namespace data::testing
