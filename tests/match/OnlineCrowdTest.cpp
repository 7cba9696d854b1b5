// Eight players through a bad line: every datagram between them and the real server is held 150 ms with jitter, and
// one in twenty is lost. They meet, fight and finish a match; every peer agrees on the result, and the copies of the
// others' tanks glide instead of jumping.

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "match/OnlinePeer.h"
#include "match/RelaySync.h"
#include "server/UdpProxy.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace match {
namespace {

using testing::OnlinePeer;
using testing::StandInTank;
using WallClock = std::chrono::steady_clock;

constexpr int kPlayers = 8;
constexpr float kSpeed = 8;  ///< metres a second, every tank that drives
/// The longest frame a tank drives through, as in the game: a stalled process does not move its tanks in one leap.
constexpr float kLongestFrame = 1.0f / 3;
constexpr float kJumpDistance = 20;  ///< beyond this a copy jumps to its tank
const WallClock::time_point kEpoch = WallClock::now();
double Now() { return std::chrono::duration<double>(WallClock::now() - kEpoch).count(); }

/// A tank's body on one peer: its owner streams the pose through the tank synchroniser, a copy follows the stream.
/// Its death reaches the copies before the object goes, as a tank's damage handler sends it.
class TankBody final : public platform::relay::RelayView {
public:
    TankBody(engine::World& world, StandInTank& tank, bool mine) : tank(tank), mine(mine) {
        root = &world.createObject("Tank");
        auto& turret = world.createObject("Turret");
        turret.setParent(root);
        auto& gun = world.createObject("Gun");
        gun.setParent(&turret);
        root->transform().setPosition(tank.where);
        sync = &root->addComponent<RelayTankSync>();
        for (auto* axis : {&sync->axes.transformPositionX, &sync->axes.transformPositionY, &sync->axes.transformPositionZ,
                           &sync->axes.transformRotationX, &sync->axes.transformRotationY, &sync->axes.transformRotationZ})
            *axis = root;
        sync->transformTowerRotationY = &turret;
        sync->transformTowerRotationX = &gun;
        sync->holdCurrentPose();
    }
    bool onRpc(const std::string& method, const protocol::ValueList&, const platform::relay::RpcInfo&) override {
        if (method != "DieRPC") return false;
        tank.hitPoints = 0;
        return true;
    }
    bool writeStream(platform::relay::ValueList& values) override {
        root->transform().setPosition(tank.where);
        sync->writeStream(values);
        return true;
    }
    void readStream(const platform::relay::ValueList& values, const platform::relay::StreamInfo&) override {
        std::size_t at = 0;
        const double now = Now();
        if (lastStream > 0) silenceBefore = now - lastStream;
        lastStream = now;
        sync->receive(values, at, now);
    }
    /// Whether the latest stream came after a silence in which the tank could drive beyond the jump distance: the copy
    /// then rightly jumps to it rather than gliding.
    bool rightlyJumps(double now) const { return silenceBefore > kJumpDistance / kSpeed && now - lastStream < 0.5; }
    glm::vec3 drawn() const { return root->transform().position(); }

    StandInTank& tank;
    bool mine;
    engine::GameObject* root = nullptr;
    RelayTankSync* sync = nullptr;
    double lastStream = 0;
    double silenceBefore = 0;
};

/// One player: the peer and its bodies of every tank it knows.
struct Player {
    std::unique_ptr<OnlinePeer> peer;
    engine::World world;
    std::map<std::int32_t, std::unique_ptr<TankBody>> bodies;
    bool loaded = false;

    Player(const std::string& account, testing_support::ServerProcess& server, std::uint16_t relayPort)
        : peer(std::make_unique<OnlinePeer>(account, 1000, server, relayPort)) {
        peer->spawner.made = [this](StandInTank& tank) {
            auto body = std::make_unique<TankBody>(world, tank, tank.ours || peer->relay().isMine(tank.view));
            peer->relay().registerView(tank.view, body.get());
            bodies[tank.view] = std::move(body);
        };
        peer->spawner.gone = [this](StandInTank& tank) {
            peer->relay().unregisterView(tank.view);
            if (auto it = bodies.find(tank.view); it != bodies.end()) {
                it->second->root->destroy();
                bodies.erase(it);
            }
        };
    }
    OnlinePeer& operator*() { return *peer; }
    OnlinePeer* operator->() { return peer.get(); }
};

/// The largest step of a copy's drawn position in one frame, against the distance its tank can drive in that frame.
struct Smoothness {
    float worstRatio = 0;
    float worstStep = 0;
    std::size_t frames = 0;
    std::size_t rightJumps = 0;  ///< frames left out: a copy meeting its tank after a long silence of a busy machine
};

class Crowd {
public:
    Crowd() {
        for (int i = 0; i < kPlayers; ++i)
            players.push_back(std::make_unique<Player>("player" + std::to_string(i), server, proxy.port()));
    }

    bool allInOneRoom() {
        const auto* first = (*players[0])->relay().room();
        if (!first) return false;
        for (auto& p : players) {
            const auto* room = (*p)->relay().room();
            if (!room || room->name != first->name || (*p)->relay().players().size() != kPlayers ||
                !(*p)->relay().isMessageQueueRunning())
                return false;
        }
        return true;
    }

    /// Holds match time, on the wall clock with a generous limit, until every peer has heard every other peer's next
    /// mark; twice, so that the answers to what arrived before the first marks have arrived too.
    void settle() {
        for (int round = 0; round < 2; ++round) {
            ++_mark;
            for (auto& p : players) (*p)->marks.send(_mark);
            const auto limit = WallClock::now() + std::chrono::seconds(30);
            const auto heardAll = [&] {
                for (auto& p : players)
                    for (const auto* other : (*p)->relay().players())
                        if (other->actor != (*p)->relay().localPlayer().actor && (*p)->marks.heardFrom(other->actor) < _mark)
                            return false;
                return true;
            };
            while (!heardAll() && WallClock::now() < limit && allInOneRoom()) {
                frame(false);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        }
    }

    /// Runs every peer, 50 ms of match time a step, until `done`; false after `seconds` of match time. Match time
    /// never runs ahead of the relay: while all share the room, each second of it ends when every peer has heard every
    /// other; before, it keeps to the wall clock, as the search does in the game. The tanks drive, and the copies
    /// follow, on the wall clock, as in a game's frames.
    template <class F>
    bool runUntil(F done, float seconds) {
        auto next = WallClock::now();
        int steps = 0;
        for (float t = 0; t < seconds; t += 0.05f) {
            if (done()) return true;
            if (allInOneRoom()) {
                if (++steps % 20 == 0) settle();
                next = WallClock::now();
            } else {
                next += std::chrono::milliseconds(50);
                std::this_thread::sleep_until(next);
            }
            frame(true);
        }
        return done();
    }

    /// Each peer's own tank goes to `goal(peer, tank)` at the tanks' speed; none: it stands.
    std::function<std::optional<glm::vec3>(OnlinePeer&, StandInTank&)> goal;

    testing_support::ServerProcess server;
    testing_support::UdpProxy proxy{server.port(), {0.150, 0.030, 0.05}, 8};
    std::vector<std::unique_ptr<Player>> players;
    Smoothness smoothness;

private:
    /// One frame of every game: the tanks drive and their copies follow on the wall clock, as the frames of a game
    /// do; the match steps 50 ms of its time, or, held while the relay catches up, only the relay runs.
    void frame(bool match) {
        const double now = Now();
        const auto dt = static_cast<float>(_lastFrame > 0 ? now - _lastFrame : 0.0);
        _lastFrame = now;
        for (auto& p : players) {
            // The arenas played recently are each game's own; here all share one process, so each forgets the others'.
            TandemMultiplayerService::lastIdScene().clear();
            if (!p->loaded && (*p)->relay().room()) {
                (*p)->loadArena();
                p->loaded = true;
            }
            if (goal)
                for (auto& [view, body] : p->bodies) {
                    if (!body->mine) continue;
                    const auto to = goal(**p, body->tank);
                    if (!to) continue;
                    const glm::vec3 d = *to - body->tank.where;
                    const float left = glm::length(d);
                    if (left > 0.01f) body->tank.where += d / left * std::min(left, kSpeed * std::min(dt, kLongestFrame));
                }
            if (match)
                (*p)->step(0.05f);
            else
                (*p)->relay().poll();
        }
        // Where each tank truly is, on its owner's peer.
        std::map<std::int32_t, glm::vec3> truth;
        for (auto& p : players)
            for (auto& [view, body] : p->bodies)
                if (body->mine) truth[view] = body->tank.where;
        for (auto& p : players)
            for (auto& [view, body] : p->bodies) {
                if (body->mine) continue;
                const glm::vec3 before = body->drawn();
                body->sync->follow(dt, now);
                const glm::vec3 after = body->drawn();
                if (dt <= 0) continue;
                // A copy that a silence left as far from its tank as the jump distance rightly jumps: it trails its
                // tank by its blend as well (about 5 m at full speed), so a shorter silence than the drive alone
                // would need can bring it there. Its stream trails the tank by the line, hence the slack.
                const auto tank = truth.find(view);
                const bool farFromItsTank =
                    tank != truth.end() &&
                    glm::length(glm::vec2(before.x - tank->second.x, before.z - tank->second.z)) > kJumpDistance - kSpeed * 0.25f;
                if (body->rightlyJumps(now) || farFromItsTank) {
                    ++smoothness.rightJumps;
                    continue;
                }
                const float step = glm::length(glm::vec2(after.x - before.x, after.z - before.z));
                smoothness.worstStep = std::max(smoothness.worstStep, step);
                // A little slack for the frames too short for the drive to show.
                smoothness.worstRatio = std::max(smoothness.worstRatio, step / (kSpeed * dt + 0.01f));
                ++smoothness.frames;
            }
    }

    std::int32_t _mark = 0;
    double _lastFrame = 0;
};

TEST(OnlineCrowd, EightPlayersThroughABadLineFinishAMatchAgreeOnItAndSeeTheOthersTanksGlide) {
    Crowd crowd;
    auto& players = crowd.players;
    OnlinePeer& first = **players[0];

    // The keeper tears down a connection or a join that reaches neither the lobby nor a room within its five seconds,
    // and a player whose join it tore down comes back to the lobby: in the game the search screen closes, and when the
    // player asks for a battle again, the room may still hold the place of the join that was torn down. Now and then
    // a join through this line takes longer than five seconds. The test is of the match through the line, not of the
    // keeper, so its players wait longer for their joins.
    for (auto& p : players) (*p)->service.logOnTimeOut = 20;

    // The first player makes the room and fills it with bots; the seven others search at once and take their places.
    first.service.ConnectAndJoinRandomRoom(3, GameMode::TeamPointCapture, RoomSearch::ROOM_SEARCH_COUNT);
    ASSERT_TRUE(crowd.runUntil([&] { return first.mode && first.mode->playerGameInfos().size() == 8; }, 60))
        << "the first player never got a room";
    for (std::size_t i = 1; i < players.size(); ++i) {
        TandemMultiplayerService::lastIdScene().clear();
        (*players[i])->service.ConnectAndJoinRandomRoom(3, GameMode::TeamPointCapture, RoomSearch::ROOM_SEARCH_COUNT);
    }
    const auto everyoneIn = [&] {
        if (!crowd.allInOneRoom()) return false;
        for (auto& p : players) {
            OnlinePeer& peer = **p;
            if (!peer.mode || peer.mode->OurPlayerPathIndex() < 0 || !peer.mode->OurPlayerDamageHandler() ||
                peer.mode->playerGameInfos().size() != 8 || peer.mode->GetBotCount(-1) != 0 || peer.spawner.tanks.size() != 8)
                return false;
        }
        return true;
    };
    ASSERT_TRUE(crowd.runUntil(everyoneIn, 90)) << [&] {
        std::string state;
        for (auto& p : players)
            state += std::to_string((*p)->mode ? (*p)->mode->playerGameInfos().size() : 0) + " entries, " +
                     std::to_string((*p)->mode ? (*p)->mode->GetBotCount(-1) : -1) + " bots, " +
                     std::to_string((*p)->spawner.tanks.size()) + " tanks; ";
        return state;
    }();
    const std::uint64_t bytesBefore = [&] {
        std::uint64_t sum = 0;
        for (const auto& [port, bytes] : crowd.proxy.received()) sum += bytes;
        return sum;
    }();
    const std::uint64_t datagramsBefore = crowd.proxy.datagramsReceived();
    const double battleStart = Now();

    // Every peer sees the same eight players in the same places.
    for (auto& p : players)
        for (const auto& entry : first.mode->playerGameInfos()) {
            const auto* theirs = (*p)->mode->GetGameInfoById(entry.id);
            ASSERT_NE(theirs, nullptr) << entry.name;
            EXPECT_EQ(theirs->team, entry.team);
            EXPECT_EQ(theirs->name, entry.name);
            EXPECT_EQ(theirs->spawnIndex, entry.spawnIndex);
            EXPECT_FALSE(theirs->isBot);
        }
    for (std::int32_t side : {0, 1}) EXPECT_EQ(first.mode->GetTeamMemberCount(side), 4);

    // The first player's side drives to the three points; the other side drives up and down before its base.
    const std::int32_t attackers = first.mode->OurPlayerPathIndex();
    crowd.goal = [&](OnlinePeer& peer, StandInTank& tank) -> std::optional<glm::vec3> {
        const std::int32_t slot = std::max(0, peer.mode->GetPlayerIndexInGameInfo(tank.rosterId));
        if (tank.side == attackers) return testing::OfflineBattle::kPoints[static_cast<std::size_t>(slot) % 3].centre;
        const float z = tank.side == 0 ? -45.0f : 45.0f;
        const bool out = static_cast<int>(Now() / 6) % 2 == 0;
        return glm::vec3(out ? 30.0f : -30.0f, 0, z + 2.0f * static_cast<float>(slot));
    };

    // One tank of each side is destroyed on the way; its player comes back in its second tank.
    std::vector<std::int32_t> killed;
    for (std::int32_t side : {attackers, 1 - attackers})
        for (auto& p : players)
            if ((*p)->mode->OurPlayerPathIndex() == side && killed.size() < (side == attackers ? 1u : 2u)) {
                OnlinePeer& victim = **p;
                const std::int32_t view = victim.mode->OurPlayerDamageHandler()->relayViewId();
                crowd.runUntil([] { return false; }, 2);  // a little driving first
                victim.relay().rpc(view, "DieRPC", platform::relay::RpcTarget::Others, {});
                victim.spawner.kill(view);
                killed.push_back(victim.relay().localPlayer().actor);
                break;
            }
    ASSERT_EQ(killed.size(), 2u);

    const auto allEnded = [&] {
        return std::ranges::all_of(players, [](auto& p) { return (*p)->controller->phase() == GamePhase::GameEnd; });
    };
    ASSERT_TRUE(crowd.runUntil(allEnded, 240)) << first.points->playerScores()[0] << ":" << first.points->playerScores()[1];
    const double battleSeconds = Now() - battleStart;
    crowd.settle();

    // Everybody agrees on the result.
    for (auto& p : players) {
        OnlinePeer& peer = **p;
        SCOPED_TRACE(peer.relay().localPlayer().nickname);
        EXPECT_EQ(peer.controller->lastEndType(), static_cast<std::int32_t>(GameEndTypes::Scores));
        EXPECT_EQ(peer.points->playerScores(), first.points->playerScores());
        EXPECT_EQ(peer.mode->winnerState, peer.mode->OurPlayerPathIndex() == attackers);
        for (std::size_t i = 0; i < peer.points->capturePoints().size(); ++i)
            EXPECT_EQ(peer.points->capturePoints()[i]->OwnerId(), attackers);
        for (const auto& entry : first.mode->playerGameInfos()) {
            const auto* theirs = peer.mode->GetGameInfoById(entry.id);
            ASSERT_NE(theirs, nullptr);
            EXPECT_EQ(theirs->deathCount, entry.deathCount) << entry.name;
            EXPECT_EQ(theirs->killCount, entry.killCount) << entry.name;
            EXPECT_EQ(entry.deathCount, std::ranges::count(killed, entry.id)) << entry.name;
        }
    }
    EXPECT_GE(first.points->playerScores()[static_cast<std::size_t>(attackers)], first.capture.winScore);

    // The copies moved about as far in a frame as a tank can drive: up to twice that while the blend catches up after
    // lost or late datagrams (measured 1.27 to 1.75); a jump to a far target shows as tens or hundreds of times it.
    EXPECT_GT(crowd.smoothness.frames, 1000u);
    EXPECT_LT(crowd.smoothness.worstRatio, 4.0f) << "largest step " << crowd.smoothness.worstStep << " m";
    // Frames left out as rightful jumps are a busy machine's rare silences, not the rule.
    EXPECT_LT(crowd.smoothness.rightJumps, crowd.smoothness.frames / 50);

    std::uint64_t bytes = 0;
    for (const auto& [port, received] : crowd.proxy.received()) bytes += received;
    const double kbits = static_cast<double>(bytes - bytesBefore) * 8 / 1000 / kPlayers / battleSeconds;
    const double datagrams = static_cast<double>(crowd.proxy.datagramsReceived() - datagramsBefore) / kPlayers / battleSeconds;
    std::printf(
        "largest copy step %.3f m, %.2f of the drive in its frame (%zu frames after a long silence left out); a "
        "player received %.1f kbit/s in %.0f datagrams/s\n",
        crowd.smoothness.worstStep, crowd.smoothness.worstRatio, crowd.smoothness.rightJumps, kbits, datagrams);
    RecordProperty("player_kbit_s", std::to_string(kbits));
}

}  // namespace
}  // namespace match
