// Two whole games, each in a driver process of its own, meet on a real server by the search: the first starts its
// battle in a room of eight filled with bots, the second comes in late in a bot's place, and each lists the tanks that
// its own scene holds.
#include "server/DriverProcess.h"
#include "server/ServerProcess.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// One tank as a driver's `tanks` command lists it.
struct SeenTank {
    int rosterId = 0;
    std::string name;
    int side = -1;
    bool bot = false;
    auto operator<=>(const SeenTank&) const = default;
};

/// Reads `driver` up to and through its next list of tanks; everything read goes to `log`. Empty when the driver ended
/// before it listed any.
std::vector<SeenTank> NextTanks(testing_support::DriverProcess& driver, std::string& log) {
    std::size_t count = 0;
    while (const auto text = driver.line()) {
        log += *text;
        if (std::sscanf(text->c_str(), "tanks %zu", &count) == 1) break;
    }
    std::vector<SeenTank> tanks;
    while (tanks.size() < count) {
        const auto text = driver.line();
        if (!text) break;
        log += *text;
        std::istringstream words(*text);
        std::string tank, side, kind;
        SeenTank seen;
        words >> tank >> seen.rosterId >> side >> seen.side >> kind >> std::ws;
        std::getline(words, seen.name);
        if (tank != "tank" || side != "side" || (kind != "bot" && kind != "player")) {
            ADD_FAILURE() << "not a tank: " << *text;
            break;
        }
        seen.bot = kind == "bot";
        tanks.push_back(seen);
    }
    return tanks;
}

std::string Script(const std::string& rest) {
    // Both press Battle on the real clock, as the search answers on it, and let the autopilot fight (it also picks the
    // next tank after a death, so that the player's tank comes back).
    return "until-scene Scenes/Lobby 60\n"
           "gone UILocker 30\n"
           "until BattleScreen/Battle 30\n"
           "realtime on\n"
           "tap BattleScreen/Battle\n"
           "autopilot on\n"
           "match Playing 240\n" +
           rest;
}

/// Every tank arrives with a shield that lasts an hour, so that no tank leaves the field while the two games compare
/// what they see.
std::vector<std::string> Player(const std::string& name, const testing_support::ServerProcess& server) {
    auto words = testing_support::DriverProcess::OnlinePlayer(name, server.address());
    words.insert(words.end(), {"--set", "Settings/GameSettings.startInvulnerabilityTime=3600"});
    return words;
}

std::set<std::string> Names(const std::vector<SeenTank>& tanks, bool bots) {
    std::set<std::string> names;
    for (const auto& tank : tanks)
        if (tank.bot == bots) names.insert(tank.name);
    return names;
}

TEST(TwoGames, ALateJoinerTakesABotsPlaceAndSeesEveryTankOfTheMatchAsTheFirstPlayerDoes) {
    testing_support::ServerProcess server;
    char pattern[] = "/tmp/treadline-late-joiner-XXXXXX";
    ASSERT_TRUE(mkdtemp(pattern));
    const fs::path folder = pattern;
    std::string log;
    {
        // The first lists its room of bots, and again once the newcomer's tank has come; it stays until the test ends.
        testing_support::DriverProcess first(folder, "Anvil", Player("Anvil", server),
                                             Script("tanks 8 1 30\ntanks 8 2 150\nwait 120\n"));
        const auto before = NextTanks(first, log);
        ASSERT_EQ(before.size(), 8u) << log;
        EXPECT_EQ(Names(before, false), std::set<std::string>{"Anvil"});

        // The room stays open to newcomers for the first 30 s of its match. Both games stay in it until the test ends.
        testing_support::DriverProcess second(folder, "Bolt", Player("Bolt", server), Script("tanks 8 2 90\nwait 120\n"));
        const auto joiner = NextTanks(second, log);
        const auto after = NextTanks(first, log);
        ASSERT_EQ(after.size(), 8u) << "the first player never saw the newcomer's tank\n" << log;
        ASSERT_EQ(joiner.size(), 8u) << log;

        EXPECT_EQ(joiner, after) << "the newcomer sees other tanks than the first player\n" << log;
        ASSERT_EQ(Names(after, false), (std::set<std::string>{"Anvil", "Bolt"})) << log;
        const auto side = [&](const std::string& name) { return std::ranges::find(after, name, &SeenTank::name)->side; };
        EXPECT_NE(side("Bolt"), side("Anvil")) << "the newcomer takes a bot's place on the side with more bots\n" << log;
        EXPECT_EQ(std::ranges::count(after, 0, &SeenTank::side), 4) << log;
        EXPECT_EQ(std::ranges::count(after, 1, &SeenTank::side), 4) << log;
        std::vector<std::string> gone;
        std::ranges::set_difference(Names(before, true), Names(after, true), std::back_inserter(gone));
        EXPECT_EQ(gone.size(), 1u) << "exactly one bot gave its place up\n" << log;
        for (const auto& tank : after) EXPECT_EQ(tank.bot, tank.rosterId < 0) << tank.name << " is a bot by its entry\n" << log;
    }
    if (HasFailure())
        fprintf(stderr, "the drivers' logs are in %s\n", folder.c_str());
    else
        fs::remove_all(folder);
}

}  // namespace
