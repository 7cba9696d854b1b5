#include "DataFixture.h"

#include "data/core/Sha1.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <random>

namespace data::testing {
namespace {

/// Every check row of a player table matches its digest.
void ExpectCheckRowsHold(const fs::path& file, const std::string& table, const std::string& device) {
    SQLiteDB2 db;
    db.Open(file.string(), false);
    std::map<int, std::map<std::string, std::string>> rows;
    auto q = db.PrepareQuery("SELECT id, field, value FROM " + table + ";");
    while (q->Step()) rows[q->GetInt("id")][q->GetString("field")] = q->GetString("value");
    q->Release();
    int records = 0;
    for (const auto& [id, fields] : rows) {
        if (id == 0) continue;
        ++records;
        int checks = 0;
        for (const auto& [field, value] : fields) {
            if (!field.starts_with("h_")) continue;
            ++checks;
            const std::string column = field.substr(2);
            ASSERT_TRUE(fields.contains(column)) << table << " " << id << " " << field;
            EXPECT_EQ(value, Sha1Hex(fields.at(column) + column + device)) << table << " " << id << " " << column;
        }
        if (checks == 0) continue;
        ASSERT_TRUE(fields.contains("profico")) << table << " " << id;
        EXPECT_EQ(fields.at("profico"), Sha1Hex(std::to_string(checks) + std::to_string(id) + table + device))
            << table << " " << id;
    }
    if (rows.contains(0)) {
        EXPECT_EQ(rows[0].at("rc"), Sha1Hex(std::to_string(records) + table + device)) << table;
    }
}

/// Saves in a loop and reports each finished save's balance through the pipe, until it is killed.
[[noreturn]] void SaveForever(ShippedGame& g, int reportFd) {
    try {
        UserDBManager manager(g.context, g.folder.path / "persistent", [] { return "device-A"; });
        manager.LoadNow();
        for (int i = 0;; ++i) {
            manager.user->AddCoins(1, IncomeMoneyReasons::MatchEnd);
            if (i % 7 == 0) manager.userInventory->AddItem(1 + i % 15, 1, IncomeItemReasons::Cheat);
            const int coins = manager.user->Current().coins;
            if (::write(reportFd, &coins, sizeof coins) != sizeof coins) ::_exit(3);
        }
    } catch (...) {
        ::_exit(2);
    }
}

TEST(PlayerDatabaseCrash, EveryFinishedSaveSurvivesAKillAtAnyMoment) {
    ShippedGame g;
    const int start = g.Me().coins;
    int finished = start;
    g.user.reset();
    std::mt19937 moments(20261229);
    std::uniform_int_distribution<int> microseconds(0, 30000);
    for (int round = 0; round < 200; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            SaveForever(g, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        ::usleep(static_cast<useconds_t>(microseconds(moments)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round << ": the saving process ended by itself, status " << status;
        int reported = 0;
        while (::read(pipeFds[0], &reported, sizeof reported) == sizeof reported) finished = std::max(finished, reported);
        ::close(pipeFds[0]);

        g.OpenPlayer();
        ASSERT_TRUE(g.user->WasInited()) << "round " << round;
        // The save in flight may or may not have landed; every finished one has.
        EXPECT_GE(g.Me().coins, finished) << "round " << round;
        EXPECT_LE(g.Me().coins, finished + 1) << "round " << round;
        finished = g.Me().coins;
        g.user.reset();
        for (const char* table : {"User", "UserInventory", "UserMission", "UserMissionTarget"})
            ExpectCheckRowsHold(g.PlayerFile(), table, "device-A");
        if (::testing::Test::HasFailure()) break;
    }
    // Kills landed in the middle of the stream of saves, not all before it began: several thousand saves finish in an
    // optimised build, a hundred or so under the sanitizers on a busy machine.
    EXPECT_GT(finished - start, 20) << "saves finished in all";
    std::printf("%d saves finished over 200 kills\n", finished - start);
}

}  // namespace
}  // namespace data::testing
