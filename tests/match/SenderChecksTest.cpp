/*
 * Calls the remote-call handlers of a running offline match directly, with a chosen sender, and
 * checks which calls change the match. The answer of onRpc and the effect are separate matters: a
 * well-formed call from the wrong sender returns true and is ignored, while a malformed one
 * returns false. The tests therefore look at the state afterwards, by single getters or by a
 * snapshot taken before and after. The last tests follow the ready call, by which a player asks
 * for a side and is given a slot, an old entry or a refusal.
 */
#include "match/MatchFixture.h"
#include "match/TandemMultiplayerService.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

namespace match {
namespace {

using match::testing::OfflineBattle;
using platform::relay::RpcInfo;

constexpr RpcInfo kStranger{7, 0};  ///< a peer that is not the master (actor 1 offline)
// Offline, actor 1 is the master and also the local player, so this sender may make the master's
// calls as well as those about the local player's tanks.
constexpr RpcInfo kMaster{1, 0};

TEST(SenderChecks, CallsOnlyTheMasterSendsAreIgnoredFromAnyoneElse) {
    OfflineBattle battle(GameMode::TeamPointCapture, 6);
    auto& mode = *battle.mode;
    battle.controller->SetGamePhase(GamePhase::Playing, 0, GameEndTypes::Kills);
    mode.AddBotGameInfo("a", 0, 0);
    CapturePoint& point = *battle.points->capturePoints()[0];

    // True only says that the call was well formed; that it had no effect is shown by the side
    // staying -1, the value before a side is given.
    EXPECT_TRUE(mode.onRpc("SendTeamRPC", {1}, kStranger));
    EXPECT_EQ(mode.OurPlayerPathIndex(), -1);
    EXPECT_TRUE(mode.onRpc("RemoveGameInfoRPC", {-1}, kStranger));
    EXPECT_NE(mode.GetGameInfoById(-1), nullptr);
    EXPECT_TRUE(mode.onRpc("SetGameModeStateRPC", {0, 5}, kStranger));
    EXPECT_EQ(mode.GetGameModeState(0), -1);
    EXPECT_TRUE(point.onRpc("SyncProgressRPC", {10}, kStranger));
    EXPECT_EQ(point.Progress(), 0);
    EXPECT_TRUE(battle.points->onRpc("SetPlayerScoreRPC", {std::vector<std::int32_t>{0, 250}}, kStranger));
    EXPECT_EQ(battle.points->playerScores(), (std::array<std::int32_t, 2>{0, 0}));
    // A tank is reported inside or out by the peer that controls it, and by nobody else.
    const std::int32_t view = battle.relay.instantiate("Tanks/Light/PlayerLight", {}, {}, 0, {})->viewId;
    EXPECT_TRUE(point.onRpc("AddCaptureIdRPC", {1, view}, kStranger));
    EXPECT_TRUE(point.relayViewIds().empty());
    // The master's call puts the tank inside first, so that the stranger's removal has something
    // it could take away.
    ASSERT_TRUE(point.onRpc("AddCaptureIdRPC", {1, view}, kMaster));
    EXPECT_TRUE(point.onRpc("RemoveCaptureIdRPC", {1, view}, kStranger));
    EXPECT_EQ(point.relayViewIds().size(), 1u);

    // The same calls from the master take effect.
    EXPECT_TRUE(mode.onRpc("SetGameModeStateRPC", {0, 5}, kMaster));
    EXPECT_EQ(mode.GetGameModeState(0), 5);
    EXPECT_TRUE(point.onRpc("SyncProgressRPC", {10}, kMaster));
    EXPECT_EQ(point.Progress(), 10);
    EXPECT_TRUE(battle.points->onRpc("SetPlayerScoreRPC", {std::vector<std::int32_t>{0, 250}}, kMaster));
    EXPECT_EQ(battle.points->playerScores(), (std::array<std::int32_t, 2>{0, 250}));
    EXPECT_TRUE(mode.onRpc("RemoveGameInfoRPC", {-1}, kMaster));
    EXPECT_EQ(mode.GetGameInfoById(-1), nullptr);
}

// The call carries the player's id and the length of the series. Actor 7 sends the id 1, so the
// call is dropped although its arguments are well formed; the local player's own message then
// arrives as {1, 3}.
TEST(SenderChecks, AKillSeriesIsTheSendersOwn) {
    OfflineBattle battle(GameMode::TeamPointCapture, 6);
    std::vector<std::vector<std::int32_t>> heard;
    // Keeps a copy of each list it is told of, so an empty `heard` means that no notification went
    // out.
    struct Listen {
        std::vector<std::vector<std::int32_t>>* into;
        void on(framework::NotificationType, const framework::NotificationParams& p) {
            into->push_back(framework::ParamAs<std::vector<std::int32_t>>(p));
        }
    } listen{&heard};
    battle.bus.subscribe(framework::NotificationType::KillSeriesMessage, framework::NotificationHandler(&listen, &Listen::on));
    EXPECT_TRUE(battle.mode->onRpc("SendKillSeriesMessageRPC", {1, 3}, kStranger));
    EXPECT_TRUE(heard.empty());
    battle.mode->SendKillSeriesMessage(3);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], (std::vector<std::int32_t>{1, 3}));
}

TEST(SenderChecks, MalformedCallsAreDropped) {
    OfflineBattle battle(GameMode::TeamPointCapture, 6);
    auto& mode = *battle.mode;
    CapturePoint& point = *battle.points->capturePoints()[0];
    // The id belongs to a real tank, so the capture calls below that pass it fail on the side
    // alone, or on its type.
    const std::int32_t view = battle.relay.instantiate("Tanks/Light/BotLight", {}, {}, 0, {})->viewId;
    struct Case {
        platform::relay::RelayView* view;
        const char* method;
        protocol::ValueList arguments;
    };
    const Case cases[] = {
        {&point, "AddCaptureIdRPC", {2, view}},
        {&point, "AddCaptureIdRPC", {-1, view}},
        {&point, "AddCaptureIdRPC", {1}},
        {&point, "RemoveCaptureIdRPC", {1.0f, view}},
        {&point, "SyncProgressRPC", {"10"}},
        {battle.points.get(), "SetPlayerScoreRPC", {std::vector<std::int32_t>{1, 2, 3}}},
        {battle.points.get(), "SetPlayerScoreRPC", {1, 2}},
        {&mode, "SendTeamRPC", {5}},
        {&mode, "SendTeamRPC", {}},
        {&mode, "RemoveGameInfoRPC", {"x"}},
        {&mode, "SendKillSeriesMessageRPC", {1}},
        {battle.manager.get(), "RequestPlayerSpawnRPC", {1}},
    };
    // These are sent as the master, so the sender cannot be the reason for the refusal; it has to
    // come from the arguments. Sides are 0 or 1 and given as integers, a float 1 is refused, and
    // the scores are one list of exactly two numbers rather than two arguments.
    for (const auto& c : cases) EXPECT_FALSE(c.view->onRpc(c.method, c.arguments, kMaster)) << c.method;
    EXPECT_TRUE(point.relayViewIds().empty());
    EXPECT_EQ(battle.points->playerScores(), (std::array<std::int32_t, 2>{0, 0}));
    EXPECT_EQ(mode.OurPlayerPathIndex(), -1);
    // A roster entry with a side that does not exist is not added.
    protocol::ValueList entry = PlayerGameInfo{}.Serialize();
    // Place 1 of the wire form is the side. The return value is left unchecked, because the empty
    // roster is what counts.
    entry[1] = 3;
    mode.onRpc("SyncGameInfoRPC", entry, kMaster);
    EXPECT_TRUE(mode.playerGameInfos().empty());
}

/// What a peer's match holds that another peer's calls could spoil.
struct Snapshot {
    // The members are copies, so a snapshot does not follow the battle. The defaulted comparison
    // covers all of them, which means that a member added here is compared without further work,
    // but the constructor has to fill it.
    GamePhase phase;
    std::int32_t side;
    std::array<std::int32_t, 2> scores;
    std::vector<std::tuple<std::int32_t, std::int32_t, std::vector<std::int32_t>>> points;  ///< progress, owner, inside
    std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t>> roster;
    std::int32_t state;
    bool open;
    bool operator==(const Snapshot&) const = default;

    // Without a room `open` is false, so being thrown out of an open room shows up as a difference
    // too.
    explicit Snapshot(const OfflineBattle& battle)
        : phase(battle.controller->phase()),
          side(battle.mode->OurPlayerPathIndex()),
          scores(battle.points->playerScores()),
          state(battle.mode->GetGameModeState(0)),
          open(battle.relay.room() && battle.relay.room()->open) {
        // The ids inside are part of the tuple, so a tank wrongly added to or taken from a point
        // is noticed even while progress and owner are unchanged.
        for (const auto* p : battle.points->capturePoints()) points.emplace_back(p->Progress(), p->OwnerId(), p->relayViewIds());
        for (const auto& e : battle.mode->playerGameInfos())
            roster.emplace_back(e.id, e.team, e.spawnIndex, e.lifeCount, e.deathCount);
    }
};

TEST(SenderChecks, AHostilePeerSendingEveryCallWithAnyArgumentsChangesNothing) {
    OfflineBattle battle(GameMode::TeamPointCapture, 6);
    // The match is played on until there is something to lose: six tanks are out, a bot of side 0
    // is moved into the first point, and time runs until that side scores. On an empty match many
    // of the calls would change nothing anyway.
    ASSERT_TRUE(battle.manager->ActivateGameMode(GameMode::TeamPointCapture));
    ASSERT_TRUE(battle.runUntil([&] { return battle.spawner.tanks.size() == 6; }, 10));
    auto* bot = battle.spawner.of(0, true).front();
    bot->where = OfflineBattle::kPoints[0].centre;
    battle.runUntil([&] { return battle.points->playerScores()[0] > 0; }, 30);
    // No frame runs between this snapshot and the comparison at the end, so a difference can only
    // come from the calls.
    const Snapshot before(battle);
    ASSERT_FALSE(std::get<2>(before.points[0]).empty()) << "a bot stands in point C";

    // Phase and roster syncs are every peer's to send; here only their malformed forms are sent.
    const std::vector<std::pair<platform::relay::RelayView*, std::vector<const char*>>> calls{
        {battle.controller.get(), {"SetGamePhaseRPC", "PingMasterClientRPC", "ResponseMasterClientRPC"}},
        {battle.manager.get(), {"RequestPlayerSpawnRPC"}},
        {battle.mode.get(),
         {"SendReadyRPC", "SendTeamRPC", "RemoveGameInfoRPC", "SetGameModeStateRPC", "RequestGameModeStatesRPC",
          "SendKillSeriesMessageRPC"}},
        {battle.points.get(), {"SetPlayerScoreRPC"}},
        {battle.points->capturePoints()[0], {"AddCaptureIdRPC", "RemoveCaptureIdRPC", "SyncProgressRPC", "RequestProgressRPC"}},
    };
    // The lists mix wrong counts, wrong types, sides out of range and views that do not exist with
    // arguments that are valid for some calls, such as {0, bot->view}. Those valid ones get past
    // the argument checks, so the sender check has to stop them.
    const std::vector<protocol::ValueList> arguments{
        {},
        {0},
        {-1},
        {1},
        {std::int32_t{1} << 30},
        {"x"},
        {1.5f},
        {true},
        {nullptr},
        {std::vector<std::int32_t>{0, 9999}},
        {std::vector<std::int32_t>{}},
        {0, bot->view},
        {1, bot->view},
        {5, bot->view},
        {0, -1},
        {1, 2, 3},
        {"a", "b", "c"},
        {protocol::ObjectArray{{1, 2}}},
    };
    // 15 methods with 18 lists make 270 calls. Their return values are not looked at, since true
    // and false are both proper answers here.
    for (const auto& [view, methods] : calls)
        for (const char* method : methods)
            for (const auto& a : arguments) view->onRpc(method, a, kStranger);
    battle.mode->onRpc("SyncGameInfoRPC", {1, 2, 3}, kStranger);
    battle.mode->onRpc("SyncGameInfoRPC", {}, kStranger);
    EXPECT_TRUE(Snapshot(battle) == before);
}

/// The service as far as a match leaves its room through it.
class LeavingService final : public ITandemMultiplayerService {
public:
    // Only a reference to the relay is kept, so the relay has to outlive the service.
    explicit LeavingService(platform::relay::RelayClient& relay) : _relay(relay) {}
    platform::relay::RelayClient& relay() override { return _relay; }
    int TargetGameLevel() const override { return -1; }
    const std::string& RoomToken() const override { return _token; }
    void Connect() override {}
    void SwitchToOffline() override {}
    void Disconnect() override {}
    // Notes the flag and then really leaves the relay room, so a test can check both that the
    // player left and whether the token was to be forgotten. The other actions do nothing.
    void LeaveRoom(bool clearToken) override {
        leaves.push_back(clearToken);
        _relay.leaveRoom();
    }
    void JoinRandomRoom(int, GameMode, int) override {}
    void StopRandomJoinCycle() override {}
    void CloseCurrentRoomForOtherPlayers() override {}
    bool searching() const override { return false; }
    bool retryPending() const override { return false; }
    std::vector<bool> leaves;

private:
    platform::relay::RelayClient& _relay;
    std::string _token;
};

TEST(SideAssignment, WithNoFreeSlotTheNewcomerIsTurnedAway) {
    // Seven places after a departure: three a side are full, and the seventh has no slot.
    OfflineBattle battle(GameMode::TeamPointCapture, 7);
    LeavingService service(battle.relay);
    // The mode leaves the room through this pointer, so it has to be set before the ready call.
    battle.context.multiplayer = &service;
    auto& mode = *battle.mode;
    // Slots 0 to 2 are filled on both sides, which makes six entries in a room of seven.
    for (std::int32_t slot = 0; slot < 3; ++slot) {
        mode.AddBotGameInfo("a" + std::to_string(slot), 0, slot);
        mode.AddBotGameInfo("b" + std::to_string(slot), 1, slot);
    }
    // The sender is the master itself, so one call runs the whole exchange: the search finds no
    // slot, the answer is side -1, and the receiver of that answer leaves the room.
    EXPECT_TRUE(mode.onRpc("SendReadyRPC", {}, kMaster));
    EXPECT_EQ(battle.relay.room(), nullptr) << "answered side -1, the player leaves";
    EXPECT_EQ(service.leaves, std::vector<bool>{true}) << "and forgets the room's token";
}

TEST(SideAssignment, AReturningPlayerGetsItsEntryBack) {
    OfflineBattle battle(GameMode::TeamPointCapture, 6);
    auto& mode = *battle.mode;
    PlayerGameInfo left;
    left.id = 5;  // the player's actor number before the link was cut
    // The back-end id links the old entry to the player who asks, as the ids differ: the entry
    // says 5 and the sender is actor 1.
    left.backendId = "me";
    left.team = 1;
    left.spawnIndex = 2;
    left.lifeCount = 3;
    left.deathCount = 1;
    left.killCount = 4;
    // The old entry enters the roster by the same sync that peers use.
    mode.onRpc("SyncGameInfoRPC", left.Serialize(), kMaster);
    EXPECT_TRUE(mode.onRpc("SendReadyRPC", {}, kMaster));
    EXPECT_EQ(mode.OurPlayerPathIndex(), 1);
    ASSERT_EQ(mode.playerGameInfos().size(), 1u) << "no new entry";
    // The entry is found under the new actor number 1 with its slot, kills and deaths kept, so a
    // player who comes back does not regain the life already spent.
    const auto* entry = mode.GetGameInfoById(1);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->spawnIndex, 2);
    EXPECT_EQ(entry->killCount, 4);
    EXPECT_EQ(entry->deathCount, 1);
    // Asking again changes nothing.
    EXPECT_TRUE(mode.onRpc("SendReadyRPC", {}, kMaster));
    EXPECT_EQ(mode.playerGameInfos().size(), 1u);
}

}  // namespace
}  // namespace match
