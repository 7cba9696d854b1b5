#pragma once

// One player's game for the online tests: its own databases, the multiplayer service on a real server and, once in a
// room, the match of the arena, with stand-ins for the tanks and the screens.

#include "data/DataFixture.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserInventoryTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "match/MatchFixture.h"
#include "match/RoomSearch.h"
#include "match/TandemMultiplayerService.h"
#include "server/ServerProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace match::testing {

/// A test's own view on each peer: numbered marks that the harness sends to the other peer and waits for. The relay
/// delivers one sender's calls in order, so a mark heard means that everything sent before it has arrived.
class Marks final : public platform::relay::RelayView {
public:
    static constexpr std::int32_t kView = 990;  // no view of the game's
    explicit Marks(platform::relay::RelayClient& relay) : _relay(relay) { _relay.registerView(kView, this); }
    ~Marks() override { _relay.unregisterView(kView); }
    void send(std::int32_t mark) { _relay.rpc(kView, "MarkRPC", platform::relay::RpcTarget::Others, {mark}); }
    /// A mark to this peer itself by way of the server: back, it means the server has dealt with everything this
    /// peer sent before it.
    void echo(std::int32_t mark) { _relay.rpc(kView, "MarkRPC", platform::relay::RpcTarget::AllViaServer, {mark}); }
    std::int32_t heard = 0;                         ///< the last mark of any other peer
    std::int32_t echoed = 0;                        ///< the last own mark back from the server
    std::map<std::int32_t, std::int32_t> bySender;  ///< the last mark of each other peer, by actor

    std::int32_t heardFrom(std::int32_t actor) const {
        const auto it = bySender.find(actor);
        return it == bySender.end() ? 0 : it->second;
    }

    bool onRpc(const std::string& method, const protocol::ValueList& a, const platform::relay::RpcInfo& info) override {
        if (method != "MarkRPC" || a.size() != 1 || !a[0].get<std::int32_t>()) return false;
        const std::int32_t mark = *a[0].get<std::int32_t>();
        if (info.sender == _relay.localPlayer().actor) {
            echoed = std::max(echoed, mark);
            return true;
        }
        heard = std::max(heard, mark);
        bySender[info.sender] = std::max(bySender[info.sender], mark);
        return true;
    }

private:
    platform::relay::RelayClient& _relay;
};

/// One player's game: its own databases, the multiplayer service and, once in a room, the match of the arena.
struct OnlinePeer {
    data::testing::ShippedGame game;
    data::RandomNamesSettings names = data::RandomNamesSettings::Load(game.assets);
    framework::NotificationDispatcher bus;
    /// The game keeps its multiplayer service on an object of the world, whose scene is the one the player is in.
    engine::World world;
    TandemMultiplayerService& service = world.createObject("App").addComponent<TandemMultiplayerService>();
    StandInSpawner spawner;
    StandInScreens screens;
    PointCaptureSettings capture;
    framework::MyRandom gameplay{5}, global{9};
    MatchContext context;
    std::unique_ptr<GameController> controller;
    std::unique_ptr<PointsCaptureTeamGameMode> mode;
    std::unique_ptr<CapturePointController> points;
    std::unique_ptr<GameModeManager> manager;
    Marks marks{service.relay()};

    /// `relayPort`: where the peer reaches the relay, when not straight at the server.
    OnlinePeer(const std::string& account, int rating, testing_support::ServerProcess& server, std::uint16_t relayPort = 0) {
        game.Me().playerRank = 2;  // above the bot-only ranks
        game.Me().playerRating = rating;
        game.Me().backendId = account;
        game.Me().playerName = account;
        game.Me().tankCrew = 2;
        // Two tanks of the garage, one a life.
        int given = 0;
        for (const auto& tank : game.game->tankTable->Rows())
            if (const auto* upgrade = game.game->tankUpgradeTable->GetCurrentTankUpgradeRecord(tank.id); upgrade && given < 2) {
                game.user->userInventory->AddItem(upgrade->idItem, 1, data::IncomeItemReasons{});
                ++given;
            }
        service.attach(game.context, names);
        service.initialize(&bus);
        service.connectSettings = {"127.0.0.1", relayPort ? relayPort : server.port(), "1.0", server.ticket(account)};
        relay().setObjectFactory(&spawner);
    }
    platform::relay::RelayClient& relay() { return service.relay(); }

    /// The arena has loaded: the match objects are made and the room's mode switched on. A peer that comes back to
    /// the match loads it again, as the game does.
    void loadArena() {
        if (spawner.gone)
            for (auto& [view, tank] : spawner.tanks) spawner.gone(*tank);
        spawner.tanks.clear();
        manager.reset();
        points.reset();
        mode.reset();
        controller.reset();
        for (auto& path : context.paths) path.clear();
        context.relay = &relay();
        context.bus = &bus;
        context.spawner = &spawner;
        context.screens = &screens;
        context.data = service.matchData();
        context.capture = &capture;
        context.gameplay = &gameplay;
        context.global = &global;
        for (int i = 0; i < 5; ++i) {
            context.paths[0].push_back({-60.0f + 25.0f * i, 0, -50});
            context.paths[1].push_back({60.0f - 25.0f * i, 0, 50});
        }
        controller = std::make_unique<GameController>(context);
        mode = std::make_unique<PointsCaptureTeamGameMode>(context, *controller);
        points = std::make_unique<CapturePointController>(context, *mode, testing::OfflineBattle::kPoints);
        manager = std::make_unique<GameModeManager>(
            context, std::vector<GameModeManager::GameModeInfo>{{GameMode::TeamPointCapture, mode.get()}});
        spawner.mode = screens.mode = mode.get();
        spawner.relay = screens.relay = &relay();
        ASSERT_TRUE(manager->ActivateGameMode(GameMode::TeamPointCapture));
    }

    /// One frame of `dt`; a held match (the arena's objects) sees no time pass, while the relay still runs.
    void step(float dt, bool holdMatch = false) {
        service.tick(dt);
        if (!controller) return;
        if (holdMatch) dt = 0;
        context.realTime += dt;
        controller->update(dt);
        manager->update(dt);
        mode->update(dt);
        points->update(dt);
    }
};

}  // namespace match::testing
