// The contract that the game relies on, checked against a real relay and against offline mode alike.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "platform/RelayTestPeer.h"
#include "server/ServerProcess.h"

namespace testing_support {
namespace {

// Each test runs twice, with the parameter true against a server process and false in offline
// mode. The same expectations serve both, so a difference between the modes has to be written out,
// as with "master" after leaving.
class RelayContract : public ::testing::TestWithParam<bool> {
protected:
    bool online() const { return GetParam(); }

    // Leaves the test as the only player in a room, with view 7 registered and an empty journal.
    // Online this goes from the master server straight to the room, without a lobby.
    void SetUp() override {
        if (online()) {
            server = std::make_unique<ServerProcess>();
            ASSERT_TRUE(peer.client.connect({"127.0.0.1", server->port(), "1.0", server->ticket("solo")}));
            ASSERT_TRUE(PollUntil({&peer}, [&] { return peer.journal.has("master"); }));
        } else {
            peer.client.setOfflineMode(true);
        }
        RoomOptions options;
        options.maxPlayers = 6;
        options.properties = {{"C0", 4}, {"C1", 1}};
        ASSERT_TRUE(peer.client.createRoom(options));
        ASSERT_TRUE(PollUntil({&peer}, [&] { return peer.client.room() != nullptr; }));
        peer.view(7);
        // Drops the lines from connecting and creating, which differ between the modes, so that
        // tests can compare the whole journal with an exact list.
        peer.journal.lines.clear();
    }

    // Waits a fixed time instead of for a condition, because many tests check that something does
    // not happen.
    void poll(double seconds = 0.15) { PollFor({&peer}, seconds); }

    // Stays null in offline mode. It is declared before the peer, so the peer is destroyed first
    // and the server outlives its client.
    std::unique_ptr<ServerProcess> server;
    TestPeer peer;
};

TEST_P(RelayContract, TheCreatorIsActorOneAndMaster) {
    EXPECT_EQ(peer.client.localPlayer().actor, 1);
    EXPECT_TRUE(peer.client.isMasterClient());
    EXPECT_EQ(peer.client.room()->maxPlayers, 6);
    EXPECT_EQ(peer.client.room()->playerCount, 1);
    EXPECT_TRUE(peer.client.isConnectedAndReady());
    EXPECT_EQ(peer.client.state(), ClientState::Joined);
}

// Each key is written twice before anything is polled, so the echo of the first write comes back
// when the second is already in place. If echoes were simply applied, C6 would go from 2 back to 1
// for a moment.
TEST_P(RelayContract, AWriteIsReadableAtOnceAndAnEchoNeverUndoesANewerOne) {
    peer.client.setRoomProperties({{"C6", 1}});
    EXPECT_EQ(peer.client.room()->properties.at("C6"), Value(1));
    // A null value is kept under its key instead of removing it, which is why at("C3") can still
    // be read below.
    peer.client.setRoomProperties({{"C6", 2}, {"C3", nullptr}});
    peer.client.setPlayerProperties({{"ITUC", 12}});
    peer.client.setPlayerProperties({{"ITUC", 0}});
    EXPECT_TRUE(peer.client.room()->properties.at("C3").isNull());
    EXPECT_EQ(peer.client.room()->properties.at("C0"), Value(4)) << "writes merge by key";
    ASSERT_TRUE(PollUntil({&peer}, [&] {
        // These checks stand inside the condition so that they run on each pass of the wait. A
        // value that slipped back only briefly would be missed by a check at the end.
        EXPECT_EQ(peer.client.room()->properties.at("C6"), Value(2));
        EXPECT_EQ(peer.client.localPlayer().properties.at("ITUC"), Value(0));
        return peer.journal.count("room-prop C6") == 2 && peer.journal.count("player-prop 1 ITUC") == 2;
    }));
    EXPECT_EQ(peer.client.room()->properties.at("C6"), Value(2));
}

// The journal is read twice for each target: right after the call, to see whether it ran inside,
// and after a poll, to see the final count. A count of 1 for All also shows that the sender does
// not get a second copy back.
TEST_P(RelayContract, TheSendersOwnCopyRunsInsideTheCallExceptThroughTheServer) {
    for (auto [target, inside] : {std::pair{RpcTarget::All, true},
                                  {RpcTarget::AllBuffered, true},
                                  {RpcTarget::MasterClient, true},
                                  {RpcTarget::Player, true},
                                  {RpcTarget::Others, false},
                                  {RpcTarget::AllViaServer, false}}) {
        peer.journal.lines.clear();
        ValueList arguments{1, 2.5f, "text", std::vector<std::int32_t>{3, 4}, protocol::Vector3{1, 2, 3}};
        // The target actor matters for RpcTarget::Player, where 1 is this very player, so the call
        // counts as one to oneself.
        ASSERT_TRUE(peer.client.rpc(7, "Hit", target, arguments, /*targetActor=*/1));
        EXPECT_EQ(peer.journal.has("rpc Hit"), inside) << static_cast<int>(target);
        // Emptied before the poll, so a call that comes back through the server can show five
        // arguments only if it kept a copy.
        arguments.clear();
        poll();
        const bool arrives = inside || target == RpcTarget::AllViaServer;
        EXPECT_EQ(peer.journal.count("rpc Hit"), arrives ? 1u : 0u) << static_cast<int>(target);
        if (!arrives) continue;
        EXPECT_EQ(peer.journal.rpcArguments.back().size(), 5u) << "arguments are copied";
        EXPECT_EQ(peer.journal.rpcInfos.back().sender, 1);
        EXPECT_GT(peer.journal.rpcInfos.back().sentTime, 0);
    }
}

// Two different misses: view 99 was not registered at all, while view 7 was and has no use for the
// method name. Both calls run inside rpc(), so the warnings are there without a poll.
TEST_P(RelayContract, UnknownViewsAndHandlersAreLoggedAndDropped) {
    std::vector<std::string> warnings;
    const int handle = engine::Log::addListener([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Warning) warnings.emplace_back(line);
    });
    peer.client.rpc(99, "Hit", RpcTarget::All, {});
    peer.client.rpc(7, "Unknown", RpcTarget::All, {});
    // Removed before the ASSERT, which may leave the test early, since the listener writes to a
    // local vector.
    engine::Log::removeListener(handle);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("unknown view 99"), std::string::npos);
    EXPECT_NE(warnings[1].find("Unknown"), std::string::npos);
}

TEST_P(RelayContract, APausedQueueHoldsEventsUntilItRunsAgain) {
    peer.client.setMessageQueueRunning(false);
    peer.client.setRoomProperties({{"C6", 3}});
    peer.client.rpc(7, "Later", RpcTarget::AllViaServer, {});
    poll();
    EXPECT_FALSE(peer.journal.has("room-prop C6"));
    EXPECT_FALSE(peer.journal.has("rpc Later"));
    peer.client.setMessageQueueRunning(true);
    poll();
    // The exact list shows that both events ran once and in the order they were made.
    EXPECT_EQ(peer.journal.lines, (std::vector<std::string>{"room-prop C6", "rpc Later"}));
}

// The first two objects get 1001 and 1002 although one belongs to the player and the other to the
// room: the ids share one run, and only the owner differs, 1 against 0.
TEST_P(RelayContract, ObjectsComeBackAtOnceWithTheirIdsAndOwners) {
    const auto tank = peer.client.instantiate("Tanks/M/PlayerM", {0, 1, 0}, {}, 0, {7, 1.0f});
    const auto bot = peer.client.instantiate("Tanks/M/BotM", {}, {}, 0, {}, /*roomObject=*/true);
    ASSERT_TRUE(tank && bot);
    EXPECT_EQ(tank->viewId, 1001);
    EXPECT_EQ(bot->viewId, 1002);
    EXPECT_EQ(peer.client.ownerOf(tank->viewId), 1);
    EXPECT_EQ(peer.client.ownerOf(bot->viewId), 0) << "a room object has no owning player";
    EXPECT_TRUE(peer.client.isMine(tank->viewId));
    EXPECT_TRUE(peer.client.isMine(bot->viewId)) << "the master controls room objects";
    EXPECT_TRUE(peer.client.isMine(7)) << "and scene views";
    EXPECT_TRUE(peer.client.destroy(tank->viewId));
    EXPECT_EQ(peer.client.object(tank->viewId), nullptr);
    // A second destroy finds no such object and reports that instead of succeeding again.
    EXPECT_FALSE(peer.client.destroy(tank->viewId));
}

TEST_P(RelayContract, LeavingReadsAsNoRoomAtOnceAndReportsAtTheNextPoll) {
    const auto tank = peer.client.instantiate("Tank", {}, {}, 0, {});
    // Paused on purpose: the events of leaving could not come out at the next poll unless
    // leaveRoom() ran the queue again.
    peer.client.setMessageQueueRunning(false);
    ASSERT_TRUE(peer.client.leaveRoom());
    EXPECT_EQ(peer.client.room(), nullptr);
    EXPECT_TRUE(peer.client.isMessageQueueRunning()) << "leaving runs the queue again";
    EXPECT_TRUE(peer.journal.lines.empty()) << "nothing is raised inside the call";
    poll();
    // Must stop the test when it fails, as the next lines index into the journal. The objects go
    // before the room is reported as left.
    ASSERT_GE(peer.journal.lines.size(), 2u);
    EXPECT_EQ(peer.journal.lines[0], "destroy " + std::to_string(tank->viewId));
    EXPECT_EQ(peer.journal.lines[1], "left");
    EXPECT_EQ(peer.journal.has("master"), online()) << "the master server is reached again online only";
    EXPECT_TRUE(peer.client.isConnected());
}

TEST_P(RelayContract, TheClockIsPositiveAndRuns) {
    const double start = peer.client.time();
    EXPECT_GT(start, 0);
    poll(0.1);
    const double later = peer.client.time();
    EXPECT_GT(later, start);
    // The bound is far above the 0.1 s polled, so it catches a clock in the wrong unit or one that
    // jumps, not a slow machine.
    EXPECT_LT(later - start, 1.0);
}

TEST_P(RelayContract, DisconnectingTakesEffectInsideTheCallAndEndsOfflineMode) {
    peer.client.disconnect();
    EXPECT_FALSE(peer.client.offlineMode());
    EXPECT_FALSE(peer.client.isConnected());
    EXPECT_EQ(peer.client.room(), nullptr);
    EXPECT_EQ(peer.client.state(), ClientState::PeerCreated);
    poll();
    // A disconnect asked for by the player reports no "connection-failed". The state has changed
    // by the time the call returns, but the events still wait for a poll.
    EXPECT_EQ(peer.journal.lines, (std::vector<std::string>{"left", "disconnected"}));
}

// Names the two runs of each test, so that a failure shows its mode instead of an index.
INSTANTIATE_TEST_SUITE_P(OnlineAndOffline, RelayContract, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Online" : "Offline"; });

// Covers what differs from online play. There createRoom() needs polling before a room exists;
// here "created" and "joined" are in the journal when it returns.
TEST(RelayOffline, ARoomIsJoinedInsideTheCallAndTheMasterServerIsNeverReached) {
    TestPeer peer;
    peer.client.setOfflineMode(true);
    EXPECT_TRUE(peer.client.isConnectedAndReady());
    peer.client.setPlayerProperties({{"PR", 1000}});
    RoomOptions options;
    options.maxPlayers = 1;
    ASSERT_TRUE(peer.client.createRoom(options));
    EXPECT_EQ(peer.journal.lines, (std::vector<std::string>{"created", "joined"}));
    EXPECT_EQ(peer.client.room()->maxPlayers, 1);
    EXPECT_EQ(peer.client.localPlayer().properties.at("PR"), Value(1000)) << "properties travel with the join";
    peer.client.rpc(7, "ToOthers", RpcTarget::Others, {});
    // Asked for while already in a room; the checks after the poll make sure that the player still
    // has a room and was not sent by way of a master server.
    peer.client.joinRandomRoom("BattleLobby", "", 8);
    PollFor({&peer}, 0.05);
    EXPECT_FALSE(peer.journal.has("master"));
    EXPECT_FALSE(peer.journal.has("rpc ToOthers")) << "calls to others vanish";
    EXPECT_TRUE(peer.client.room());
}

}  // namespace
}  // namespace testing_support
