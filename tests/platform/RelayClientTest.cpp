/*
 * Runs relay clients against a real server process and checks what each one sees of rooms,
 * objects, calls, streams and the master role. Requests go out through a TestPeer's client, and
 * answers reach its journal when that client is polled, so a test has to poll every peer whose
 * progress it waits for. The fixture's helpers bring a peer from connecting through the lobby into
 * a room, in that order, and the tests start from there. Some tests step below the client: one
 * forks a process to freeze it, one writes wire messages directly, and one kills and restarts the
 * server.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "platform/RelayTestPeer.h"
#include "platform/relay/RelayConnection.h"
#include "platform/relay/RelayNetworkView.h"
#include "protocol/RelayCodec.h"
#include "server/ServerProcess.h"

namespace testing_support {
namespace {

namespace wire = protocol::relay;

// C4 is left out although BattleRoom sets it. That gap is what makes the filter "C4 = 7" find no
// room, while filters on the listed keys can match.
const std::vector<std::string> kLobbyKeys{"C0", "C1", "C2", "C3", "C5", "C6", "C7"};

// Only C0 and C2 differ between rooms. The rest is constant, so filter terms such as "C1 = 1" or
// "C7 = 0" hold for each room made here, and arena and rating decide the match.
Properties BattleRoom(std::int32_t arena, std::int32_t rating) {
    return {{"C0", arena}, {"C1", 1}, {"C2", rating}, {"C4", 7}, {"C5", "token"}, {"C6", 0}, {"C7", 0}};
}

class RelayOnline : public ::testing::Test {
protected:
    // Each call asks the server for a ticket for the account and reads its current port, so the
    // result is good for the server as it runs now. A test that needs a dead link noticed sooner
    // passes a shorter timeout.
    ConnectSettings settings(const std::string& account, std::uint32_t timeoutMs = 10'000) {
        return {"127.0.0.1", server.port(), "1.0", server.ticket(account), timeoutMs};
    }

    // Ends in the lobby with the first room list received, or at the master server when lobby is
    // false. A failed ASSERT returns from this helper only, so the calling test carries on and
    // fails again at its next step.
    void connect(TestPeer& peer, const std::string& account, bool lobby = true) {
        ASSERT_TRUE(peer.client.connect(settings(account)));
        ASSERT_TRUE(PollUntil({&peer}, [&] { return peer.journal.has("master"); })) << account << " never reached the relay";
        EXPECT_TRUE(peer.client.isConnectedAndReady());
        EXPECT_EQ(peer.client.region(), "EU");
        if (!lobby) return;
        ASSERT_TRUE(peer.client.joinLobby("BattleLobby"));
        ASSERT_TRUE(PollUntil({&peer}, [&] { return peer.journal.has("room-list"); })) << "the list comes even when empty";
        EXPECT_EQ(peer.client.state(), ClientState::JoinedLobby);
    }

    // Polls the creator alone until it has a room, so the peer must be connected already. The
    // lobby keys are the same for each room, even one with empty properties.
    void create(TestPeer& peer, const std::string& name, Properties properties, std::int32_t maxPlayers = 8) {
        RoomOptions options;
        options.name = name;
        options.maxPlayers = maxPlayers;
        options.properties = std::move(properties);
        options.lobbyKeys = kLobbyKeys;
        ASSERT_TRUE(peer.client.createRoom(options));
        ASSERT_TRUE(PollUntil({&peer}, [&] { return peer.client.room() != nullptr; })) << name;
        EXPECT_EQ(peer.client.room()->name, name);
    }

    // Other players already in the room go in others, so that they keep handling their own events
    // while the join is under way. The request is sent once; the loop then waits up to five
    // seconds for the room to appear.
    void join(TestPeer& peer, const std::string& name, std::initializer_list<TestPeer*> others = {}) {
        ASSERT_TRUE(peer.client.joinRoom(name));
        std::vector<TestPeer*> all(others);
        all.push_back(&peer);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!peer.client.room() && std::chrono::steady_clock::now() < until) {
            for (auto* p : all) p->client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(peer.client.room()) << name;
    }

    // gtest builds a new fixture for each test, so each test gets its own server and names such as
    // "arena" can be used again. Peers are locals of the test body and are gone before the server
    // is destroyed.
    ServerProcess server;
};

// Four rooms differ in one respect each, so a wrong choice shows which rule broke. For the long
// filter "oldest" and "younger" both match, with C0 5 or 6 and C2 1000; "richer" fails on 3000 >
// 1100; "duel" has fitting properties but was made for 2 players where 8 are asked for.
TEST_F(RelayOnline, RandomJoinTakesTheOldestMatchingRoomCreatedForTheExpectedSize) {
    TestPeer oldest, younger, duel, richer, seeker;
    connect(oldest, "a");
    connect(younger, "b");
    connect(duel, "c");
    connect(richer, "d");
    connect(seeker, "e");
    create(oldest, "oldest", BattleRoom(5, 1000));
    create(younger, "younger", BattleRoom(6, 1000));
    create(duel, "duel", BattleRoom(5, 1000), 2);
    create(richer, "richer", BattleRoom(5, 3000));
    // A departure lowers the maximum; the room still counts as one for eight.
    ASSERT_TRUE(oldest.client.setRoomMaxPlayers(7));
    // No event is awaited here; the short poll gives the new maximum of 7 time to reach the server
    // before the seeker asks for a room of 8.
    PollFor({&oldest}, 0.1);

    const std::string filter = "C1 = 1 AND (C0 = 5 OR C0 = 6) AND C2 >= 950 AND C2 <= 1100 AND C7 = 0 AND C6 <= 1 AND C0 >= 0";
    // An empty expected name means that the join has to fail. The failing and the matching filters
    // are mixed, so a failure is also shown to leave the seeker able to join afterwards.
    for (const auto& [text, expected] : std::vector<std::pair<std::string, std::string>>{
             {"C4 = 7", ""},  // hidden from the lobby: never matches
             {"C2 >= 2000 AND C2 <= 4000", "richer"},
             {"C0 = 7", ""},
             {"C2 = 'text'", ""},  // wrongly typed
             {"C1 = 1 AND", ""},   // malformed: an ordinary failure
             {filter, "oldest"},
         }) {
        // Without this, a "random-failed", "left" or "master" line from an earlier round would end
        // this round's waits before its own answer came.
        seeker.journal.lines.clear();
        ASSERT_TRUE(seeker.client.joinRandomRoom("BattleLobby", text, 8));
        ASSERT_TRUE(PollUntil({&seeker}, [&] { return seeker.client.room() || seeker.journal.has("random-failed"); })) << text;
        if (expected.empty()) {
            EXPECT_TRUE(seeker.journal.has("random-failed")) << text;
            EXPECT_EQ(seeker.client.state(), ClientState::JoinedLobby) << "a failed join stays in the lobby";
            continue;
        }
        ASSERT_TRUE(seeker.client.room()) << text;
        EXPECT_EQ(seeker.client.room()->name, expected) << text;
        // The room's creator took actor number 1, so the seeker is the second to enter and gets 2.
        EXPECT_EQ(seeker.client.masterActor(), 1);
        EXPECT_EQ(seeker.client.localPlayer().actor, 2);
        ASSERT_TRUE(seeker.client.leaveRoom());
        EXPECT_EQ(seeker.client.room(), nullptr) << "the room reads as none at once";
        // Leaving takes the client back to the master server, not to the lobby. Both events must
        // be in before the lobby is joined again, as the next round's failure case expects the
        // state JoinedLobby.
        ASSERT_TRUE(PollUntil({&seeker}, [&] { return seeker.journal.has("left") && seeker.journal.has("master"); }));
        ASSERT_TRUE(seeker.client.joinLobby("BattleLobby"));
        PollFor({&seeker}, 0.05);
    }
    RoomOptions taken;
    taken.name = "younger";
    // The peer named younger is still inside its room, so the name is taken at this point.
    ASSERT_TRUE(seeker.client.createRoom(taken));
    ASSERT_TRUE(PollUntil({&seeker}, [&] { return seeker.journal.has("create-failed"); })) << "a name in use fails";
    EXPECT_EQ(seeker.client.state(), ClientState::JoinedLobby);
    // A room lives as long as a player is in it; the name is then free again.
    ASSERT_TRUE(younger.client.leaveRoom());
    PollFor({&younger}, 0.1);
    create(seeker, "younger", {});
}

// Virtual time waits while a join is on its way, so the client says so until something has come back, and only then.
TEST_F(RelayOnline, AJoinOnItsWayIsAwaitedUntilItsAnswerHasArrived) {
    // The wait below must not poll: the point is that awaitingAnswer() drops when the answer
    // reaches the client, while the state changes only when a poll takes that answer.
    TestPeer seeker;
    EXPECT_FALSE(seeker.client.awaitingAnswer()) << "offline nothing is on its way";
    connect(seeker, "a");
    EXPECT_FALSE(seeker.client.awaitingAnswer()) << "in the lobby nothing is on its way";
    // No room exists on this server, so the answer is sure to be a failure.
    ASSERT_TRUE(seeker.client.joinRandomRoom("BattleLobby", "C0 = 99", 8));
    EXPECT_TRUE(seeker.client.awaitingAnswer());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The five second limit turns a lost answer into a failed expectation instead of a test that
    // hangs.
    while (seeker.client.awaitingAnswer() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(seeker.client.awaitingAnswer()) << "the answer has arrived, though it is not taken yet";
    EXPECT_EQ(seeker.client.state(), ClientState::Joining);
    ASSERT_TRUE(PollUntil({&seeker}, [&] { return seeker.journal.has("random-failed"); }));
    EXPECT_FALSE(seeker.client.awaitingAnswer());
}

// Checks all three ways to a room: the lobby's list, a random join and a join by name. The two
// clients differ in appVersion, "1.0" against "0.9", and share the server and the lobby name.
TEST_F(RelayOnline, ClientsOfDifferentVersionsNeverMeet) {
    TestPeer current, older;
    connect(current, "current");
    create(current, "arena", BattleRoom(5, 1000));
    ConnectSettings old = settings("older");
    old.appVersion = "0.9";
    ASSERT_TRUE(older.client.connect(old));
    ASSERT_TRUE(PollUntil({&older}, [&] { return older.journal.has("master"); }));
    ASSERT_TRUE(older.client.joinLobby("BattleLobby"));
    ASSERT_TRUE(PollUntil({&older}, [&] { return older.journal.has("room-list"); }));
    EXPECT_TRUE(older.client.roomList().empty());
    // The refusal arrives as an event on a later poll, so the test looks at the journal and not at
    // the returned value.
    older.client.joinRandomRoom("BattleLobby", "", 0);
    ASSERT_TRUE(PollUntil({&older}, [&] { return older.journal.has("random-failed"); }));
    older.client.joinRoom("arena");
    ASSERT_TRUE(PollUntil({&older}, [&] { return older.journal.has("join-failed"); }));
}

// The host prepares a room with calls that must be replayed and calls that must not, and then a
// second client joins. "Gone" drops out because its object was destroyed, and "NotKept" because
// the target Others is not buffered; "First" and "Second" have to arrive in the order they were
// made, ahead of "Live".
TEST_F(RelayOnline, LateJoinerReceivesLivingObjectsAndBufferedCallsInOrderBeforeLiveTraffic) {
    TestPeer host, late;
    connect(host, "host");
    connect(late, "late");
    create(host, "arena", BattleRoom(5, 1000));
    host.view(5);
    // Ids are handed out from one run for the actor, room objects included: the tank gets 1001,
    // the wreck 1002 and the flag 1003. A destroyed object leaves a gap, which is why the late
    // joiner sees 1001 and 1003.
    const auto tank = host.client.instantiate("Tanks/M/PlayerM", {1, 2, 3}, {}, 0, {1.0f, 4, "crew"});
    const auto wreck = host.client.instantiate("Tanks/M/PlayerM", {}, {}, 0, {});
    const auto flag = host.client.instantiate("Flag", {}, {}, 0, {}, /*roomObject=*/true);
    ASSERT_TRUE(tank && wreck && flag);
    EXPECT_EQ(tank->viewId, 1001);
    EXPECT_EQ(flag->owner, 0);
    EXPECT_TRUE(host.client.isMine(flag->viewId));
    host.view(tank->viewId);
    host.client.rpc(tank->viewId, "First", RpcTarget::AllBuffered, {1});
    host.client.rpc(5, "Second", RpcTarget::AllBuffered, {});
    host.client.rpc(wreck->viewId, "Gone", RpcTarget::AllBuffered, {});
    host.client.rpc(5, "NotKept", RpcTarget::Others, {});
    ASSERT_TRUE(host.client.destroy(wreck->viewId));
    PollFor({&host}, 0.1);

    // The views are set up before the join because the buffered calls follow it directly, and a
    // call to an unknown view is dropped.
    late.view(5);
    late.view(tank->viewId);
    late.client.setNickname("Late");
    late.client.setPlayerProperties({{"PR", 1200}});
    std::int32_t masterInJoined = 0;
    // The value is taken inside the callback. Reading masterActor() after the join would pass even
    // if the master became known only later.
    late.journal.whenJoined = [&] { masterInJoined = late.client.masterActor(); };
    join(late, "arena", {&host});
    EXPECT_EQ(masterInJoined, 1) << "the master is known in the joined callback";
    ASSERT_TRUE(PollUntil({&host, &late}, [&] { return host.journal.has("entered 2"); }));
    ASSERT_TRUE(host.client.player(2));
    EXPECT_EQ(host.client.player(2)->nickname, "Late") << "set outside the room, it travels with the join";
    EXPECT_EQ(host.client.player(2)->properties.at("PR"), Value(1200));
    host.client.rpc(5, "Live", RpcTarget::Others, {});
    ASSERT_TRUE(PollUntil({&host, &late}, [&] { return late.journal.has("rpc Live"); }));
    std::vector<std::string> seen;
    // Other journal lines may fall between these, so only creations and calls are kept, in their
    // order of arrival.
    for (const auto& line : late.journal.lines)
        if (line.starts_with("rpc") || line.starts_with("create")) seen.push_back(line);
    EXPECT_EQ(seen, (std::vector<std::string>{"create 1001", "create 1003", "rpc First", "rpc Second", "rpc Live"}));
    ASSERT_TRUE(late.client.object(1001));
    EXPECT_EQ(late.client.object(1001)->data, (ValueList{1.0f, 4, "crew"}));
    EXPECT_TRUE(late.client.object(1001)->data[0].get<float>()) << "a whole float stays a float";
    EXPECT_EQ(late.client.ownerOf(1001), 1);
    EXPECT_FALSE(late.client.isMine(1003)) << "a room object is the master's to control";
    EXPECT_EQ(late.journal.rpcInfos.back().sender, 1);

    // Leaving takes the leaver's objects with it everywhere; the room's stay.
    host.client.setMasterClient(2);
    // The role has to be with the late player before the host goes, so that what follows tests the
    // leave alone and not a handover at the same time.
    ASSERT_TRUE(PollUntil({&host, &late}, [&] { return late.client.isMasterClient(); }));
    host.client.leaveRoom();
    ASSERT_TRUE(PollUntil({&host, &late}, [&] { return late.journal.has("destroy 1001"); }));
    EXPECT_TRUE(late.client.object(1003));
    EXPECT_TRUE(late.client.isMine(1003));
}

// The views keep no answer of their own: isMine() is asked again after each change of master,
// object or client, and has to give the new result without another Setup.
TEST_F(RelayOnline, AViewsControlFollowsTheMasterRoleItsObjectAndTheClientAsked) {
    TestPeer host, guest;
    connect(host, "host");
    connect(guest, "guest");
    create(host, "arena", BattleRoom(5, 1000));
    join(guest, "arena", {&host});
    const auto flag = host.client.instantiate("Flag", {}, {}, 0, {}, /*roomObject=*/true);
    ASSERT_TRUE(flag);
    ASSERT_TRUE(PollUntil({&host, &guest}, [&] { return guest.client.object(flag->viewId) != nullptr; }));
    // The client is set for the class, not for one view, so the call also changes what views
    // already set up will answer.
    RelayNetworkView::SetClient(&guest.client);
    engine::World world;
    auto& flagView = world.createObject("Flag").addComponent<RelayNetworkView>();
    flagView.Setup(*guest.client.object(flag->viewId));
    // The guest's first room object, before the guest makes it.
    auto& shellView = world.createObject("Shell").addComponent<RelayNetworkView>();
    // The guest is actor 2, so its first object gets the first id of that actor's range, even when
    // the object belongs to the room. The id is worked out here ahead of time and compared with
    // the real one below.
    shellView.Setup({2 * wire::kViewsPerActor + 1});

    EXPECT_FALSE(flagView.isMine()) << "the room's objects are the master's";
    EXPECT_FALSE(shellView.isMine()) << "no such object yet";
    host.client.setMasterClient(2);
    ASSERT_TRUE(PollUntil({&host, &guest}, [&] { return guest.client.isMasterClient(); }));
    EXPECT_TRUE(flagView.isMine()) << "the role brought the room's objects with it";
    const auto shell = guest.client.instantiate("Shell", {}, {}, 0, {}, /*roomObject=*/true);
    ASSERT_TRUE(shell);
    ASSERT_EQ(shell->viewId, shellView.viewId());
    EXPECT_TRUE(shellView.isMine()) << "the object came";
    RelayNetworkView::SetClient(&host.client);
    // The host handed its role to the guest above, so the room's flag is no longer the host's to
    // control.
    EXPECT_FALSE(flagView.isMine()) << "another client answers for itself";
    RelayNetworkView::SetClient(&guest.client);
    EXPECT_TRUE(flagView.isMine());
    ASSERT_TRUE(guest.client.destroy(shell->viewId));
    EXPECT_FALSE(shellView.isMine()) << "the object went";
    // The setting outlives the test, while the client it points to is a local that ends with it.
    RelayNetworkView::SetClient(nullptr);
}

// Covers the hard moment for a pause: the callback of the join itself, with a buffered call right
// behind it. Everything that arrives during the pause has to wait and then run in order.
TEST_F(RelayOnline, APausedQueueHoldsRoomEventsFromInsideTheJoinedCallbackAndLosesNone) {
    TestPeer host, loader;
    connect(host, "host");
    connect(loader, "loader");
    create(host, "arena", BattleRoom(5, 1000));
    host.view(5);
    loader.view(5);
    host.client.rpc(5, "Buffered", RpcTarget::AllBuffered, {});
    loader.journal.whenJoined = [&] { loader.client.setMessageQueueRunning(false); };
    join(loader, "arena", {&host});
    EXPECT_FALSE(loader.client.isMessageQueueRunning());
    // The calls are numbered so that the last one can be told apart, and the property set after
    // them serves as an end mark: once it has arrived, all the calls before it must have run.
    for (int i = 0; i < 50; ++i) host.client.rpc(5, "Live" + std::to_string(i), RpcTarget::Others, {i});
    host.client.setRoomProperties({{"C6", 1}});
    // A scene load: the main thread stops polling, the link stays up.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Now the loader is polled as well, which shows that the pause itself holds events back and
    // not merely the lack of polling.
    PollFor({&host, &loader}, 0.3);
    EXPECT_FALSE(loader.journal.has("rpc Buffered"));
    EXPECT_FALSE(loader.journal.has("room-prop C6"));
    loader.client.setMessageQueueRunning(true);
    ASSERT_TRUE(PollUntil({&host, &loader}, [&] { return loader.journal.has("room-prop C6"); }));
    std::vector<std::string> calls;
    for (const auto& line : loader.journal.lines)
        if (line.starts_with("rpc")) calls.push_back(line);
    // One buffered call and 50 live ones make 51; fewer would mean a loss, more a repeat.
    ASSERT_EQ(calls.size(), 51u);
    EXPECT_EQ(calls.front(), "rpc Buffered");
    EXPECT_EQ(calls.back(), "rpc Live49");

    // Leaving while paused works and runs the queue again.
    loader.client.setMessageQueueRunning(false);
    EXPECT_TRUE(loader.client.leaveRoom());
    EXPECT_TRUE(loader.client.isMessageQueueRunning());
    ASSERT_TRUE(PollUntil({&loader}, [&] { return loader.journal.has("left"); }));
}

TEST_F(RelayOnline, TheMasterLeavingHandsTheRoleToTheLowestActorBeforePlayerLeftRuns) {
    TestPeer first, second, third;
    connect(first, "1");
    connect(second, "2");
    connect(third, "3");
    create(first, "arena", BattleRoom(5, 1000));
    join(second, "arena", {&first});
    join(third, "arena", {&first, &second});
    // Records what the client reports from inside onPlayerLeft. After the callback it would be too
    // late to tell whether the role had moved before or after it ran.
    struct Check : RelayListener {
        RelayClient* client = nullptr;
        std::int32_t masterSeen = 0;
        bool leaverListed = true;
        void onPlayerLeft(const RelayPlayer& leaver) override {
            masterSeen = client->masterActor();
            leaverListed = client->player(leaver.actor) != nullptr;
        }
    } check;
    check.client = &third.client;
    third.client.addListener(&check);
    first.client.leaveRoom();
    // Each peer hears of the leave in its own time.
    ASSERT_TRUE(PollUntil({&first, &second, &third},
                          [&] { return third.journal.has("player-left 1") && second.journal.has("player-left 1"); }));
    // Actors 2 and 3 remain, so the role goes to 2.
    EXPECT_EQ(check.masterSeen, 2);
    EXPECT_FALSE(check.leaverListed);
    EXPECT_TRUE(second.client.isMasterClient());
    EXPECT_EQ(third.client.room()->playerCount, 2);
    PollFor({&second, &third}, 1.2);  // the clocks settle
    EXPECT_NEAR(second.client.time(), third.client.time(), 0.02) << "one clock for every peer";
    // The listener is declared after the peers and is destroyed before them, so it has to be taken
    // off while it still exists.
    third.client.removeListener(&check);
}

// The master must be a process of its own, since a stop signal freezes a whole process. The child
// creates the room and keeps polling; this process supplies the two players who notice and act.
TEST_F(RelayOnline, AFrozenMasterIsReplacedByTheFirstClaimAndRemovedByTheServer) {
    const std::uint16_t port = server.port();
    const std::string ticket = server.ticket("frozen");
    // The port and the ticket are fetched before the fork, so the child needs nothing from the
    // server object. The parent makes its own peers only afterwards, and the child inherits none
    // of them.
    const pid_t child = fork();
    if (child == 0) {
        TestPeer master;
        master.client.connect({"127.0.0.1", port, "1.0", ticket});
        PollUntil({&master}, [&] { return master.journal.has("master"); });
        RoomOptions options;
        options.name = "arena";
        master.client.createRoom(options);
        // Polling keeps the child's link alive, and the limit of 60 ends the child even if nobody
        // kills it.
        PollFor({&master}, 60);
        // Leaves without running destructors or exit handlers, so the child does not tear down its
        // copy of the fixture or finish the parent's test run.
        _exit(0);
    }
    TestPeer second, third;
    connect(second, "2");
    connect(third, "3");
    ASSERT_TRUE(PollUntil(
        {&second},
        [&] {
            // The child may not have created the room yet. A failed join puts the client back in
            // the lobby, where the next check tries again; while a join is pending the state
            // differs and no second request is sent.
            if (second.client.state() == ClientState::JoinedLobby) second.client.joinRoom("arena");
            return second.client.room() != nullptr;
        },
        10));
    join(third, "arena", {&second});
    ASSERT_EQ(third.client.masterActor(), 1);
    // A stopped process closes nothing, so its connection falls silent instead of ending as it
    // would on a kill.
    kill(child, SIGSTOP);

    // Both claim the frozen master's role; only the first claim counts.
    EXPECT_TRUE(second.client.setMasterClient(2));
    // Only the second player is polled, which gives its claim a head start, and the third makes
    // its own claim without having taken in that the role has moved.
    PollFor({&second}, 0.05);
    EXPECT_TRUE(third.client.setMasterClient(3));
    ASSERT_TRUE(PollUntil({&second, &third}, [&] { return third.journal.has("master-is 2"); }));
    PollFor({&second, &third}, 0.1);
    EXPECT_EQ(second.client.masterActor(), 2);
    EXPECT_EQ(third.client.masterActor(), 2);
    EXPECT_FALSE(third.client.kickPlayer(1)) << "only the master removes a player";
    ASSERT_TRUE(second.client.kickPlayer(1));
    // The short limit is part of the check: the frozen peer cannot answer the kick, so the server
    // has to remove it without its help.
    ASSERT_TRUE(PollUntil(
        {&second, &third}, [&] { return third.journal.has("player-left 1"); }, 3))
        << "the server removes a frozen peer at once";
    // Unlike most signals, SIGKILL ends a process that is stopped. The wait then collects it, so
    // that no zombie is left behind.
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

TEST_F(RelayOnline, TheControllerStreamsFifteenTimesASecondAndOthersRead) {
    TestPeer host, guest;
    connect(host, "host");
    connect(guest, "guest");
    create(host, "arena", BattleRoom(5, 1000));
    join(guest, "arena", {&host});
    // One type plays both ends: the host's copy counts writes, the guest's copy counts reads that
    // arrived intact. The running number changes with each write, while the vector stays fixed so
    // that the reader can check it.
    struct Stream : RelayView {
        int written = 0, read = 0;
        std::int32_t lastSender = 0;
        bool onRpc(const std::string&, const ValueList&, const RpcInfo&) override { return false; }
        bool writeStream(ValueList& values) override {
            values = {Vector3{1, 2, 3}, 0.5f, static_cast<std::int32_t>(++written)};
            return true;
        }
        void readStream(const ValueList& values, const StreamInfo& info) override {
            if (values.size() == 3 && values[0] == Value(Vector3{1, 2, 3})) ++read;
            lastSender = info.sender;
        }
    } sending, receiving;
    const auto tank = host.client.instantiate("Tank", {}, {}, 0, {});
    host.client.registerView(tank->viewId, &sending);
    PollUntil({&host, &guest}, [&] { return guest.client.object(tank->viewId) != nullptr; });
    guest.client.registerView(tank->viewId, &receiving);
    // Writes made while waiting for the object to reach the guest are subtracted, so the count
    // covers just the measured second.
    const int before = sending.written;
    PollFor({&host, &guest}, 1.0);
    EXPECT_NEAR(sending.written - before, 15, 3) << "changed or not, 15 a second";
    EXPECT_GT(receiving.read, 8);
    EXPECT_EQ(receiving.lastSender, 1);
    EXPECT_EQ(receiving.written, 0) << "only the controller writes";
}

// Guards against a timer that restarts from the frame that wrote. At 50 frames a second a slot of
// 1/15 s is 3.33 frames, so such a timer would write each fourth frame, about 25 times in 2 s
// instead of 30, outside the tolerance of 1.
TEST_F(RelayOnline, StreamsKeepFifteenASecondAtEveryFrameRateAndStartAfreshAfterAStall) {
    struct Counting : RelayView {
        int written = 0;
        bool onRpc(const std::string&, const ValueList&, const RpcInfo&) override { return false; }
        bool writeStream(ValueList& values) override {
            values = {static_cast<std::int32_t>(++written)};
            return true;
        }
        void readStream(const ValueList&, const StreamInfo&) override {}
    };
    for (const double fps : {30.0, 50.0, 60.0, 144.0}) {
        // The host's frames run on a clock of the test's own: uneven frames of the given rate.
        double now = 0;
        // The clock moves only when this test changes now, so the result does not depend on how
        // fast the machine runs. It stays at 0 while the peer connects and creates its room.
        TestPeer host([&] { return now; });
        connect(host, "host", /*lobby=*/false);
        create(host, "rate-" + std::to_string(static_cast<int>(fps)), {});
        Counting view;
        const auto tank = host.client.instantiate("Tank", {}, {}, 0, {});
        ASSERT_TRUE(tank);
        host.client.registerView(tank->viewId, &view);
        // The factors add up to 4, so four frames last as long as four even ones and the average
        // rate stays exact.
        constexpr double kUneven[] = {0.9, 1.1, 1.05, 0.95};
        for (int frame = 0; now < 2.0; ++frame) {
            now += kUneven[frame % 4] / fps;
            host.client.poll();
        }
        EXPECT_NEAR(view.written, 30, 1) << "2 s at " << fps << " frames a second";

        // A frame of a second: one write, then the schedule goes on from there.
        now += 1.0;
        host.client.poll();
        const int afterStall = view.written;
        // The stall covered 15 slots. If the missed ones were still owed, this poll a millisecond
        // later would write again.
        now += 0.001;
        host.client.poll();
        EXPECT_EQ(view.written, afterStall) << "no burst to catch up";
        // A full slot has now passed, so exactly one more write is due.
        now += 1.0 / 15;
        host.client.poll();
        EXPECT_EQ(view.written, afterStall + 1);
    }
}

// The client refuses some requests on its own, such as a kick by a player who is not master, so
// this test sends wire messages directly to see what the server itself enforces. The two ordinary
// players have to keep their room throughout.
TEST_F(RelayOnline, TheServerStampsTheSenderAndDropsOnlyAHostilePeer) {
    TestPeer host, guest;
    connect(host, "host");
    connect(guest, "guest");
    create(host, "arena", BattleRoom(5, 1000));
    join(guest, "arena", {&host});
    host.view(5);
    guest.view(5);

    // A hostile peer that speaks the wire directly.
    auto hostile = [&](const std::string& account) {
        return std::make_unique<RelayConnection>(
            settings(account), wire::Encode(wire::ClientMessage(wire::Hello{"1.0", server.ticket(account), "x", {}})));
    };
    auto lost = [&](RelayConnection& link) {
        // Drains the link while the ordinary players keep polling, and succeeds on the first item
        // marked lost. Whatever else the link delivered is thrown away.
        return PollUntil({&host, &guest}, [&] {
            for (auto& item : link.take())
                if (item.lost) return true;
            return false;
        });
    };
    auto forger = hostile("forger");
    forger->send(wire::Encode(wire::ClientMessage(wire::JoinRoom{"arena"})), wire::kReliableChannel);
    ASSERT_TRUE(PollUntil({&host, &guest}, [&] { return host.journal.has("entered 3"); }));
    forger->send(wire::Encode(wire::ClientMessage(wire::SendRpc{5, "Claim", 0, 0, {1}})), wire::kReliableChannel);
    ASSERT_TRUE(PollUntil({&host, &guest}, [&] { return guest.journal.has("rpc Claim"); }));
    // The forger was third to enter, after the host and the guest, so the call must carry actor 3.
    EXPECT_EQ(guest.journal.rpcInfos.back().sender, 3) << "the sender is the server's word, not the peer's";
    // An object in the host's range of view ids, a destruction of the host's tank, a kick: the forger goes, nobody else.
    const auto tank = host.client.instantiate("Tank", {}, {}, 0, {});
    ASSERT_TRUE(tank);
    ASSERT_TRUE(PollUntil({&host, &guest}, [&] { return guest.client.object(tank->viewId) != nullptr; }));
    forger->send(wire::Encode(wire::ClientMessage(wire::DestroyObject{tank->viewId})), wire::kReliableChannel);
    forger->send(wire::Encode(wire::ClientMessage(wire::KickPlayer{1})), wire::kReliableChannel);
    // The id 1999 lies in the range of actor 1, where the host's own tank also got its id, while
    // the sender is actor 3.
    forger->send(wire::Encode(wire::ClientMessage(wire::CreateObject{1999, "Tank", {}, {}, 0, {}, false})),
                 wire::kReliableChannel);
    ASSERT_TRUE(lost(*forger));
    ASSERT_TRUE(PollUntil({&host, &guest}, [&] { return guest.journal.has("player-left 3"); }));
    EXPECT_TRUE(guest.client.object(tank->viewId)) << "nobody destroys what it does not control";
    EXPECT_FALSE(guest.journal.has("create 1999"));
    EXPECT_EQ(guest.client.room()->playerCount, 2);

    auto garbage = hostile("garbage");
    PollFor({&host, &guest}, 0.1);
    garbage->send({0xc1, 0x00, 0xff}, wire::kReliableChannel);
    ASSERT_TRUE(lost(*garbage));
    // A call that still gets through proves more than an open link: the room goes on working after
    // both hostile peers were dropped.
    host.client.rpc(5, "StillHere", RpcTarget::Others, {});
    ASSERT_TRUE(PollUntil({&host, &guest}, [&] { return guest.journal.has("rpc StillHere"); }));
    EXPECT_TRUE(host.client.isConnected());
}

// Everything but the ticket is the same in each round, and the last round uses a good one, so a
// refusal can be traced to the ticket alone.
TEST_F(RelayOnline, OnlyATicketSignedWithTheServersKeyAndStillValidOpensTheRelay) {
    for (const auto& [ticket, opens] : std::vector<std::pair<std::string, bool>>{
             {protocol::MakeTicket(protocol::MakeTicketKey(), {"a", 4'000'000'000}), false},  // another server's key
             {server.ticket("a", -10), false},                                                // expired
             {"not-a-ticket", false},
             {server.ticket("a"), true},
         }) {
        TestPeer peer;
        ConnectSettings s = settings("a");
        s.ticket = ticket;
        // connect() returns true even for a ticket that will be refused, because the verdict comes
        // from the server and shows up as an event. The wait therefore accepts either outcome.
        ASSERT_TRUE(peer.client.connect(s));
        ASSERT_TRUE(PollUntil({&peer}, [&] { return peer.journal.has("master") || peer.journal.has("failed-to-connect"); }));
        EXPECT_EQ(peer.journal.has("master"), opens) << ticket;
        EXPECT_EQ(peer.client.isConnected(), opens);
        if (!opens) {
            EXPECT_EQ(peer.journal.lastCause.code, static_cast<std::int32_t>(wire::ErrorCode::BadTicket));
            EXPECT_EQ(peer.client.state(), ClientState::PeerCreated);
        }
    }
}

// SIGTERM lets a process react before it ends and SIGKILL does not; the client must report the
// same ending for both. The second round runs against the server that the first one restarted.
TEST_F(RelayOnline, ABrokenLinkLeavesTheRoomAndAReconnectAfterARestartWorks) {
    for (int signal : {SIGTERM, SIGKILL}) {
        TestPeer player;
        // The timeout of 1500 ms lets the client notice a server that vanished without a word well
        // inside the wait of 5 below.
        ASSERT_TRUE(player.client.connect(settings("p", 1500)));
        ASSERT_TRUE(PollUntil({&player}, [&] { return player.journal.has("master"); }));
        create(player, "arena", BattleRoom(5, 1000));
        // Read before the stop, so that the restarted server can be put on the same port.
        const auto port = server.port();
        server.stop(signal);
        ASSERT_TRUE(PollUntil({&player}, [&] { return player.journal.has("disconnected"); }, 5)) << signal;
        // Only the last three lines count, as connecting and creating the room wrote lines of
        // their own. The order matters: the cause first, then the room, then the connection.
        std::vector<std::string> ending(player.journal.lines.end() - 3, player.journal.lines.end());
        EXPECT_EQ(ending, (std::vector<std::string>{"connection-failed", "left", "disconnected"})) << signal;
        EXPECT_FALSE(player.client.isConnected());
        EXPECT_EQ(player.client.room(), nullptr);

        server.start(port);  // same folder, same key: the old ticket still opens it
        player.journal.lines.clear();
        ASSERT_TRUE(player.client.connect(settings("p")));
        ASSERT_TRUE(PollUntil({&player}, [&] { return player.journal.has("master"); })) << signal;
        player.client.disconnect();
        EXPECT_EQ(player.client.state(), ClientState::PeerCreated) << "a disconnect takes effect inside the call";
    }
}

}  // namespace
}  // namespace testing_support
