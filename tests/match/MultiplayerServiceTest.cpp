/*
 * Checks how the multiplayer service makes and leaves offline rooms, names the local player and
 * gives up a search, and which relay regions the player's record keeps. The service is initialised
 * with a notification bus and then moved on by tick, so leaving a room and failing to connect are
 * looked at only after ticking. Player data, where a test needs it, comes from a freshly loaded
 * game.
 */
#include "data/DataFixture.h"
#include "framework/core/NotificationDispatcher.h"
#include "match/MatchData.h"
#include "match/TandemMultiplayerService.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using platform::relay::ClientState;

TEST(MultiplayerService, OfflineRoomsHoldOnePlaceForTheSoloMatchAndSixForATeamMatch) {
    framework::NotificationDispatcher bus;
    TandemMultiplayerService service;
    service.initialize(&bus);
    ASSERT_TRUE(service.relay().offlineMode()) << "the game starts offline";
    EXPECT_TRUE(service.isRelayConnected()) << "offline counts as connected: the loading screen warns of nothing";
    // -1 stands for no target level; it comes back once the room is left.
    EXPECT_EQ(service.TargetGameLevel(), -1);

    // Both joins in this test pass the same last argument, so the different number of places comes
    // from the mode alone.
    service.JoinRandomRoom(4, GameMode::PointsCapture, 6);
    ASSERT_NE(service.relay().room(), nullptr);
    EXPECT_EQ(service.relay().room()->maxPlayers, 1);
    EXPECT_EQ(service.TargetGameLevel(), 4);
    EXPECT_EQ(service.relay().room()->properties.at(keys::Mode), protocol::Value(0));
    service.LeaveRoom(true);
    // Leaving is given one tick to complete before the level is checked.
    service.tick(0.05f);
    EXPECT_EQ(service.TargetGameLevel(), -1);

    service.JoinRandomRoom(5, GameMode::TeamPointCapture, 6);
    ASSERT_NE(service.relay().room(), nullptr);
    EXPECT_EQ(service.relay().room()->maxPlayers, 6);
    EXPECT_EQ(service.TargetGameLevel(), 5);
    EXPECT_TRUE(service.relay().isMasterClient());
    service.CloseCurrentRoomForOtherPlayers();
    EXPECT_EQ(service.relay().room()->properties.at(keys::Closed), protocol::Value(0)) << "only an online room closes";
}

TEST(MultiplayerService, APlayerWithoutANameYetPlaysAsPlayerAndANamedOneUnderTheirName) {
    for (const char* name : {"", "Scout"}) {
        data::testing::ShippedGame game;
        game.Me().playerName = name;
        const data::RandomNamesSettings names = data::RandomNamesSettings::Load(game.assets);
        framework::NotificationDispatcher bus;
        TandemMultiplayerService service;
        // The player's record is attached before the join, because the nickname is taken from it.
        service.attach(game.context, names);
        service.initialize(&bus);
        service.JoinRandomRoom(4, GameMode::PointsCapture, 6);
        EXPECT_EQ(service.relay().localPlayer().nickname, *name ? name : "Player") << "name '" << name << "'";
    }
}

TEST(MultiplayerService, TheRecordKeepsTheLastKnownRelayRegionOnly) {
    data::testing::ShippedGame game;
    const data::RandomNamesSettings names = data::RandomNamesSettings::Load(game.assets);
    MatchData data(game.context, names);
    // The rows share one record and build on each other, so their order matters. Unknown regions
    // leave the record as it was: "eu" after "AS" still gives "AS", because the match is case
    // sensitive, and only "EU" replaces it.
    for (const auto& [region, kept] : std::vector<std::pair<std::string, std::optional<std::string>>>{
             {"", std::nullopt}, {"XX", std::nullopt}, {"US", "US"}, {"AS", "AS"}, {"eu", "AS"}, {"EU", "EU"}}) {
        data.RememberRelayRegion(region);
        EXPECT_EQ(game.Me().relayNetworkRegion, kept) << "after \"" << region << "\"";
    }
}

TEST(MultiplayerService, GoingOfflineEndsTheSearchAndThePendingReconnection) {
    framework::NotificationDispatcher bus;
    TandemMultiplayerService service;
    service.initialize(&bus);
    service.connectSettings.port = 1;  // nothing listens there
    service.connectSettings.timeoutMs = 200;
    service.Connect();
    EXPECT_FALSE(service.isRelayConnected()) << "not yet connected, and not offline";
    // The search starts before there is a connection, so it stays pending; this is the state that
    // going offline has to cancel.
    service.JoinRandomRoom(5, GameMode::TeamPointCapture, 6);
    EXPECT_TRUE(service.searching());
    // Twenty ticks of 0.05 make one second, five times the connection timeout, and the loop stops
    // as soon as the retry is scheduled.
    for (int i = 0; i < 20 && !service.retryPending(); ++i) service.tick(0.05f);
    ASSERT_TRUE(service.retryPending());

    service.SwitchToOffline();
    EXPECT_FALSE(service.searching());
    EXPECT_FALSE(service.retryPending());
    // A retry that survived the switch would fire within this time and take up the search again.
    for (int i = 0; i < 200; ++i) service.tick(0.05f);  // ten seconds, twice the retry delay
    EXPECT_TRUE(service.relay().offlineMode());
    EXPECT_EQ(service.relay().room(), nullptr) << "no room is made after the player left the search";
}

}  // namespace
}  // namespace match
