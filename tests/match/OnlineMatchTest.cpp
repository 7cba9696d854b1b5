// Two players of one arena against the real server: the widening search puts them in one room, and their peers
// agree on sides, roster, scores and the winner.

#include "match/OnlinePeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace match {
namespace {

using testing::OnlinePeer;
using WallClock = std::chrono::steady_clock;

/// Both peers are in one room with the traffic flowing: their marks reach each other.
bool ShareARoom(OnlinePeer& a, OnlinePeer& b) {
    const auto* room = a.relay().room();
    return room && b.relay().room() && room->name == b.relay().room()->name && a.relay().players().size() >= 2 &&
           b.relay().players().size() >= 2 && a.relay().isMessageQueueRunning() && b.relay().isMessageQueueRunning();
}

/// Waits, on the wall clock with a generous limit, until each peer has heard the other's next mark; twice, so that
/// the answers to calls that arrived before the first marks have arrived too.
std::int32_t gMark = 0;

void Settle(OnlinePeer& a, OnlinePeer& b) {
    std::int32_t& mark = gMark;
    for (int round = 0; round < 2; ++round) {
        ++mark;
        a.marks.send(mark);
        b.marks.send(mark);
        const auto limit = WallClock::now() + std::chrono::seconds(30);
        while ((a.marks.heard < mark || b.marks.heard < mark) && WallClock::now() < limit && ShareARoom(a, b)) {
            a.relay().poll();
            b.relay().poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
}

/// Waits, on the wall clock with a generous limit, until the server has answered everything `b` sent so far.
void SettleAlone(OnlinePeer& b) {
    const std::int32_t mark = ++gMark;
    b.marks.echo(mark);
    const auto limit = WallClock::now() + std::chrono::seconds(30);
    while (b.marks.echoed < mark && WallClock::now() < limit && b.relay().room()) {
        b.relay().poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

/// How the harness runs `a` while it waits: as `b`, with its match held, or not at all (a peer whose game stands still
/// or has gone; then nothing waits for it).
enum class Pace { Both, HoldFirstMatch, FreezeFirst };

/// Runs both peers, 50 ms of match time a step, until `done`; false after `seconds` of match time. Match time never
/// runs ahead of the relay, however slow the machine: while the peers share a room, each second of it ends when both
/// have heard each other (so the master's answers to the watchdog and every roster and score call have arrived);
/// with `a` frozen, when the server has answered `b`; otherwise it keeps to the wall clock, as the connection's retry
/// and the search's waits do in the game.
template <class F>
bool RunUntil(OnlinePeer& a, OnlinePeer& b, F done, float seconds, Pace pace = Pace::Both) {
    auto next = WallClock::now();
    int steps = 0;
    for (float t = 0; t < seconds; t += 0.05f) {
        if (done()) return true;
        if (pace == Pace::FreezeFirst) {
            if (++steps % 20 == 0) SettleAlone(b);
            b.step(0.05f);
            continue;
        }
        if (ShareARoom(a, b)) {
            if (++steps % 20 == 0) Settle(a, b);
            next = WallClock::now();
        } else {
            next += std::chrono::milliseconds(50);
            std::this_thread::sleep_until(next);
        }
        a.step(0.05f, pace == Pace::HoldFirstMatch);
        b.step(0.05f);
    }
    return done();
}

/// Puts the tanks of `peer`'s side, the master's bots with it, on the three points, and returns that side.
std::int32_t SendSideToThePoints(OnlinePeer& peer) {
    const std::int32_t side = peer.mode->OurPlayerPathIndex();
    std::size_t i = 0;
    for (auto& [view, tank] : peer.spawner.tanks)
        if (tank->side == side) tank->where = testing::OfflineBattle::kPoints[i++ % 3].centre;
    return side;
}

TEST(OnlineMatch, TwoPlayersMeetByTheWideningSearchAndAgreeOnSidesRosterScoresAndWinner) {
    testing_support::ServerProcess server;
    OnlinePeer alice("alice", 1000, server), bob("bob", 1150, server);

    // Nobody has a room: each attempt widens the window until, at depth 0, alice makes a room of eight.
    alice.service.ConnectAndJoinRandomRoom(3, GameMode::TeamPointCapture, RoomSearch::ROOM_SEARCH_COUNT);
    ASSERT_TRUE(RunUntil(alice, bob, [&] { return alice.relay().room() != nullptr; }, 30)) << "alice never got a room";
    EXPECT_EQ(alice.relay().room()->maxPlayers, 8);
    EXPECT_EQ(alice.relay().room()->properties.at(keys::Rating), protocol::Value(1000));
    EXPECT_EQ(alice.relay().room()->properties.at(keys::WinScore), protocol::Value(375));
    EXPECT_EQ(alice.service.TargetGameLevel(), 3);
    EXPECT_EQ(alice.game.Me().relayNetworkRegion, "EU") << "the record keeps the relay's region";

    // Bob's rating is 150 above alice's: out of the first window (down to 50 below his), inside the wider ones. The
    // arenas played recently are the game's own; here both players share one process, so bob forgets alice's.
    TandemMultiplayerService::lastIdScene().clear();
    bob.service.ConnectAndJoinRandomRoom(5, GameMode::TeamPointCapture, RoomSearch::ROOM_SEARCH_COUNT);
    ASSERT_TRUE(RunUntil(alice, bob, [&] { return bob.relay().room() != nullptr; }, 30)) << "bob never got a room";
    EXPECT_EQ(bob.relay().room()->name, alice.relay().room()->name);
    EXPECT_EQ(bob.service.TargetGameLevel(), 3) << "the room's arena, not the one bob asked for";
    ASSERT_TRUE(RunUntil(
        alice, bob, [&] { return alice.relay().room()->properties.at(keys::Rating) == protocol::Value(1075); }, 5))
        << "the master keeps the room's average rating";
    EXPECT_FALSE(bob.relay().isMessageQueueRunning()) << "the others' calls wait for bob's arena";

    alice.loadArena();
    bob.loadArena();
    const auto roster = [](OnlinePeer& p) { return p.mode->playerGameInfos().size(); };
    ASSERT_TRUE(RunUntil(
        alice, bob,
        [&] {
            return alice.mode->OurPlayerPathIndex() >= 0 && bob.mode->OurPlayerPathIndex() >= 0 && roster(alice) == 8 &&
                   roster(bob) == 8 && alice.mode->OurPlayerDamageHandler() && bob.mode->OurPlayerDamageHandler();
        },
        20))
        << roster(alice) << " and " << roster(bob) << " entries";
    EXPECT_NE(alice.mode->OurPlayerPathIndex(), bob.mode->OurPlayerPathIndex()) << "two players, two sides";
    EXPECT_EQ(bob.relay().room()->properties.at(keys::Rating), protocol::Value(1075));
    for (std::int32_t side : {0, 1}) {
        EXPECT_EQ(alice.mode->GetTeamMemberCount(side), 4);
        EXPECT_EQ(bob.mode->GetTeamMemberCount(side), 4);
        EXPECT_EQ(alice.mode->GetBotCount(side), 3);
    }
    for (const auto& entry : alice.mode->playerGameInfos()) {
        const auto* theirs = bob.mode->GetGameInfoById(entry.id);
        ASSERT_NE(theirs, nullptr) << entry.name;
        EXPECT_EQ(theirs->team, entry.team);
        EXPECT_EQ(theirs->name, entry.name);
        EXPECT_EQ(theirs->spawnIndex, entry.spawnIndex);
    }

    // Alice's side takes all three points with the master's bots; both peers see the same scores and the same end.
    const std::int32_t side = SendSideToThePoints(alice);
    ASSERT_TRUE(RunUntil(
        alice, bob,
        [&] { return alice.controller->phase() == GamePhase::GameEnd && bob.controller->phase() == GamePhase::GameEnd; }, 120))
        << alice.points->playerScores()[0] << ":" << alice.points->playerScores()[1];
    EXPECT_TRUE(alice.mode->winnerState);
    EXPECT_FALSE(bob.mode->winnerState);
    EXPECT_EQ(alice.controller->lastEndType(), static_cast<std::int32_t>(GameEndTypes::Scores));
    EXPECT_EQ(bob.controller->lastEndType(), static_cast<std::int32_t>(GameEndTypes::Scores));
    EXPECT_EQ(alice.points->playerScores(), bob.points->playerScores());
    EXPECT_GE(alice.points->playerScores()[static_cast<std::size_t>(side)], alice.capture.winScore);
    for (auto* p : bob.points->capturePoints()) EXPECT_EQ(p->OwnerId(), side) << "bob learnt every point's owner";
}

TEST(OnlineMatch, ALateJoinerTakesTheSlotOfABotOfTheSideWithMoreBotsAndSeesEveryTank) {
    testing_support::ServerProcess server;
    OnlinePeer alice("alice", 1000, server), bob("bob", 1000, server);
    alice.service.ConnectAndJoinRandomRoom(3, GameMode::TeamPointCapture, RoomSearch::ROOM_SEARCH_COUNT);
    ASSERT_TRUE(RunUntil(alice, bob, [&] { return alice.relay().room() != nullptr; }, 30));
    alice.loadArena();
    ASSERT_TRUE(RunUntil(
        alice, bob, [&] { return alice.mode->playerGameInfos().size() == 8 && alice.mode->OurPlayerDamageHandler(); }, 20));
    const std::int32_t aliceSide = alice.mode->OurPlayerPathIndex();
    ASSERT_EQ(alice.mode->GetBotCount(1 - aliceSide), 4);
    ASSERT_EQ(alice.spawner.tanks.size(), 8u);
    std::vector<std::int32_t> before;
    for (const auto& [view, tank] : alice.spawner.tanks) before.push_back(view);

    TandemMultiplayerService::lastIdScene().clear();  // both players share one process
    bob.service.ConnectAndJoinRandomRoom(3, GameMode::TeamPointCapture, RoomSearch::ROOM_SEARCH_COUNT);
    // Alice's match waits while bob searches: however long the search takes here, her room stays open (it closes 30 s
    // into her match).
    ASSERT_TRUE(RunUntil(alice, bob, [&] { return bob.relay().room() != nullptr; }, 30, Pace::HoldFirstMatch));
    ASSERT_EQ(bob.relay().room()->name, alice.relay().room()->name) << "the match is still open";
    bob.loadArena();
    ASSERT_TRUE(RunUntil(
        alice, bob,
        [&] {
            return bob.mode->OurPlayerPathIndex() >= 0 && bob.mode->playerGameInfos().size() == 8 &&
                   bob.mode->OurPlayerDamageHandler();
        },
        20))
        << bob.mode->playerGameInfos().size() << " entries";
    EXPECT_EQ(bob.mode->OurPlayerPathIndex(), 1 - aliceSide) << "the side with more bots gives up one";
    EXPECT_EQ(alice.mode->GetBotCount(1 - aliceSide), 3);
    // The master removed the bot's tank and copied bob's; bob copied every tank of the room as he came in.
    const std::int32_t bobsTank = bob.mode->OurPlayerDamageHandler()->relayViewId();
    ASSERT_TRUE(RunUntil(alice, bob, [&] { return alice.spawner.tanks.contains(bobsTank); }, 10)) << "alice never saw bob";
    EXPECT_EQ(alice.spawner.tanks.size(), 8u);
    EXPECT_EQ(std::ranges::count_if(before, [&](std::int32_t view) { return !alice.spawner.tanks.contains(view); }), 1)
        << "one bot's tank went";
    EXPECT_EQ(bob.spawner.tanks.size(), 8u);
    for (const auto& [view, tank] : alice.spawner.tanks) {
        const auto copy = bob.spawner.tanks.find(view);
        ASSERT_NE(copy, bob.spawner.tanks.end()) << "bob does not see tank " << view;
        EXPECT_EQ(copy->second->side, tank->side);
        EXPECT_EQ(copy->second->rosterId, tank->rosterId);
        EXPECT_EQ(copy->second->bot, tank->bot);
        EXPECT_EQ(copy->second->ours, view == bobsTank);
    }
    EXPECT_EQ(bob.mode->OurPlayerDamageHandler(), bob.spawner.tanks.at(bobsTank).get());
    for (const auto& entry : bob.mode->playerGameInfos()) {
        const auto* theirs = alice.mode->GetGameInfoById(entry.id);
        ASSERT_NE(theirs, nullptr) << entry.name;
        EXPECT_EQ(theirs->team, entry.team);
        EXPECT_EQ(theirs->spawnIndex, entry.spawnIndex);
    }
    const auto* bobsEntry = alice.mode->GetGameInfoById(bob.relay().localPlayer().actor);
    ASSERT_NE(bobsEntry, nullptr);
    EXPECT_FALSE(bobsEntry->isBot);
}

/// A view of the arena: it exists only once the arena has loaded, as the match's own do.
class ArenaView final : public platform::relay::RelayView {
public:
    static constexpr std::int32_t kView = 991;  // no view of the game's
    bool onRpc(const std::string& method, const protocol::ValueList&, const platform::relay::RpcInfo&) override {
        calls += method == "HelloRPC";
        return true;
    }
    int calls = 0;
};

TEST(OnlineMatch, APlayerWaitingInTheLobbyKeepsTheCallsOfANewcomerForItsArena) {
    constexpr int kLobbyScene = 1;
    ArenaView view;
    testing_support::ServerProcess server;
    OnlinePeer alice("alice", 1000, server), bob("bob", 1000, server);
    alice.world.setActiveScene(kLobbyScene);
    alice.service.ConnectAndJoinRandomRoom(3, GameMode::TeamPointCapture, RoomSearch::ROOM_SEARCH_COUNT);
    ASSERT_TRUE(RunUntil(alice, bob, [&] { return alice.relay().room() != nullptr; }, 30));
    TandemMultiplayerService::lastIdScene().clear();  // both players share one process
    bob.service.ConnectAndJoinRandomRoom(3, GameMode::TeamPointCapture, RoomSearch::ROOM_SEARCH_COUNT);
    ASSERT_TRUE(RunUntil(alice, bob, [&] { return alice.relay().players().size() == 2; }, 30)) << "bob never came";

    // Bob's arena is up well before alice's, and his first calls reach her while she is still on her way there.
    bob.loadArena();
    bob.relay().rpc(ArenaView::kView, "HelloRPC", platform::relay::RpcTarget::Others, {});
    RunUntil(alice, bob, [] { return false; }, 3);
    alice.relay().registerView(ArenaView::kView, &view);
    alice.world.setActiveScene(3);
    alice.loadArena();
    EXPECT_TRUE(RunUntil(alice, bob, [&] { return view.calls == 1; }, 20)) << "bob's call was lost on the way";
    ASSERT_TRUE(RunUntil(
        alice, bob,
        [&] {
            return bob.mode->OurPlayerPathIndex() >= 0 && bob.mode->OurPlayerDamageHandler() &&
                   bob.mode->playerGameInfos().size() == 8;
        },
        20))
        << "bob was never placed: " << bob.mode->playerGameInfos().size() << " entries";
    EXPECT_TRUE(alice.relay().isMasterClient()) << "bob's watchdog heard alice";
}

/// Alice makes the room and bob joins it; both have their side, the full roster and a tank.
void Meet(OnlinePeer& alice, OnlinePeer& bob) {
    alice.service.ConnectAndJoinRandomRoom(3, GameMode::TeamPointCapture, RoomSearch::ROOM_SEARCH_COUNT);
    ASSERT_TRUE(RunUntil(alice, bob, [&] { return alice.relay().room() != nullptr; }, 30));
    TandemMultiplayerService::lastIdScene().clear();  // both players share one process
    bob.service.ConnectAndJoinRandomRoom(3, GameMode::TeamPointCapture, RoomSearch::ROOM_SEARCH_COUNT);
    ASSERT_TRUE(RunUntil(alice, bob, [&] { return bob.relay().room() != nullptr; }, 30));
    alice.loadArena();
    bob.loadArena();
    ASSERT_TRUE(RunUntil(
        alice, bob,
        [&] {
            return bob.mode->playerGameInfos().size() == 8 && alice.mode->OurPlayerDamageHandler() &&
                   bob.mode->OurPlayerDamageHandler();
        },
        20));
}

/// `Meet`, and then alice's side (the master's bots with her) takes all three points.
void MeetAndTakeThePoints(OnlinePeer& alice, OnlinePeer& bob) {
    Meet(alice, bob);
    if (::testing::Test::HasFatalFailure()) return;
    const std::int32_t side = SendSideToThePoints(alice);
    ASSERT_TRUE(RunUntil(
        alice, bob,
        [&] { return std::ranges::all_of(bob.points->capturePoints(), [&](const auto* p) { return p->OwnerId() == side; }); },
        60));
}

TEST(OnlineMatch, WhenTheMasterStandsStillOrGoesTheOtherPlayerTakesOverAndEndsTheMatch) {
    for (const bool frozen : {true, false}) {
        SCOPED_TRACE(frozen ? "the master stands still" : "the master leaves");
        testing_support::ServerProcess server;
        OnlinePeer alice("alice", 1000, server), bob("bob", 1000, server);
        MeetAndTakeThePoints(alice, bob);
        if (HasFatalFailure()) return;
        const std::int32_t aliceSide = alice.mode->OurPlayerPathIndex();
        ASSERT_TRUE(alice.relay().isMasterClient());
        if (!frozen) alice.relay().disconnect();

        // Alice's game answers nothing: bob's watchdog, or the relay, makes bob the master, and his match goes on with
        // the points as they stand to the end by score.
        ASSERT_TRUE(RunUntil(
            alice, bob, [&] { return bob.relay().isMasterClient(); }, 60, Pace::FreezeFirst))
            << "bob never took over";
        ASSERT_TRUE(RunUntil(
            alice, bob, [&] { return bob.controller->phase() == GamePhase::GameEnd; }, 120, Pace::FreezeFirst))
            << bob.points->playerScores()[0] << ":" << bob.points->playerScores()[1];
        EXPECT_EQ(bob.controller->lastEndType(), static_cast<std::int32_t>(GameEndTypes::Scores));
        EXPECT_FALSE(bob.mode->winnerState) << "alice's side held the points";
        EXPECT_GE(bob.points->playerScores()[static_cast<std::size_t>(aliceSide)], bob.capture.winScore);
        if (!frozen) continue;
        // When alice's game moves again, the new master has put her out of the room, and her match is over too.
        ASSERT_TRUE(RunUntil(alice, bob, [&] { return alice.relay().room() == nullptr; }, 30)) << "alice is still in";
        EXPECT_EQ(alice.controller->phase(), GamePhase::GameEnd);
        EXPECT_TRUE(bob.relay().isMasterClient());
    }
}

TEST(OnlineMatch, APlayerWhoseLinkIsCutComesBackToItsSideKillsAndLivesAfterTheRoomClosed) {
    testing_support::ServerProcess server;
    OnlinePeer alice("alice", 1000, server), bob("bob", 1000, server);
    Meet(alice, bob);
    if (HasFatalFailure()) return;
    const std::int32_t before = bob.relay().localPlayer().actor;
    PlayerGameInfo* own = bob.mode->GetGameInfoById(before);
    ASSERT_NE(own, nullptr);
    own->killCount = 3;  // as the owner's tank counts its kills
    bob.mode->SyncGameInfo(*own);
    const PlayerGameInfo was = *own;
    ASSERT_TRUE(RunUntil(alice, bob, [&] { return alice.mode->GetGameInfoById(before)->killCount == 3; }, 10));

    // Half a minute into the match the master closes the room to the search; the link goes; bob's game searches again
    // with the room's token, and finds the match it left.
    const auto closed = [&] {
        const auto& properties = alice.relay().room()->properties;
        const auto it = properties.find(keys::Closed);
        return it != properties.end() && it->second == protocol::Value(1);
    };
    ASSERT_TRUE(RunUntil(alice, bob, closed, 40)) << "the room stays open to newcomers";
    bob.relay().disconnect();
    ASSERT_TRUE(RunUntil(alice, bob, [&] { return !alice.relay().player(before); }, 30)) << "the relay never saw bob go";
    ASSERT_FALSE(bob.service.RoomToken().empty());
    bob.service.ConnectAndJoinRandomRoom(5, GameMode::TeamPointCapture, RoomSearch::ROOM_SEARCH_COUNT);
    ASSERT_TRUE(RunUntil(alice, bob, [&] { return bob.relay().room() != nullptr; }, 30, Pace::HoldFirstMatch));
    ASSERT_EQ(bob.relay().room()->name, alice.relay().room()->name);
    const std::int32_t after = bob.relay().localPlayer().actor;
    ASSERT_NE(after, before);
    bob.loadArena();
    ASSERT_TRUE(RunUntil(
        alice, bob,
        [&] {
            return bob.mode->OurPlayerPathIndex() >= 0 && bob.mode->GetGameInfoById(after) && bob.mode->OurPlayerDamageHandler();
        },
        20));

    EXPECT_EQ(bob.mode->OurPlayerPathIndex(), was.team);
    EXPECT_EQ(alice.mode->GetGameInfoById(before), nullptr) << "the entry moved to the new actor number";
    EXPECT_EQ(alice.mode->playerGameInfos().size(), 8u) << "no entry was added";
    for (OnlinePeer* peer : {&alice, &bob}) {
        const PlayerGameInfo* entry = peer->mode->GetGameInfoById(after);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->team, was.team);
        EXPECT_EQ(entry->spawnIndex, was.spawnIndex);
        EXPECT_EQ(entry->killCount, 3);
        EXPECT_EQ(entry->lifeCount, was.lifeCount);
        EXPECT_EQ(entry->deathCount, was.deathCount);
    }
}

}  // namespace
}  // namespace match
