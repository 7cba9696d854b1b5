#pragma once

// A battle run offline on the relay client, with stand-in tanks that stand where a test puts them.

#include "framework/core/NotificationDispatcher.h"
#include "match/BaseGameMode.h"
#include "match/CapturePoints.h"
#include "match/GameController.h"
#include "match/GameModeManager.h"
#include "match/PointsCaptureGameMode.h"
#include "match/PointsCaptureTeamGameMode.h"
#include "platform/relay/RelayClient.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace match::testing {

class StandInTank final : public IMatchTank {
public:
    StandInTank(std::int32_t view, const protocol::ValueList& data, bool bot, bool ours) : view(view), bot(bot), ours(ours) {
        upgrade = *data[0].get<std::int32_t>();
        side = *data[1].get<std::int32_t>();
        rosterId = *data[5].get<std::int32_t>();
        const auto p = *data[4].get<protocol::Vector3>();
        where = {p.x, p.y, p.z};
        skills = data[3];
    }
    std::int32_t pathIndex() const override { return side; }
    std::int32_t playerGameInfoId() const override { return rosterId; }
    std::int32_t relayViewId() const override { return view; }
    std::int32_t idTankUpgrade() const override { return upgrade; }
    glm::vec3 position() const override { return where; }
    std::int32_t HitPoints() const override { return hitPoints; }
    bool isBot() const override { return bot; }
    bool isOurPlayer() const override { return ours; }
    void setPointCapturing(bool value) override { capturing = value; }

    std::int32_t view, upgrade = 0, side = 0, rosterId = 0, hitPoints = 100;
    bool bot, ours, capturing = false;
    glm::vec3 where{0};
    protocol::Value skills;  ///< spawn value 3
};

/// Every tank upgrade id N is the "Light" model's tank "Tank N" at level N; bots take ids from 11 up; rank 2 plays to
/// its victory points.
class StandInData final : public IMatchData {
public:
    std::optional<std::string> GetTankPrefabByUpgradeId(std::int32_t id) const override {
        if (id <= 0) return std::nullopt;
        return std::string("Light");
    }
    std::optional<std::string> GetTankNameByUpgradeId(std::int32_t id) const override {
        if (id <= 0) return std::nullopt;
        return "Tank " + std::to_string(id);
    }
    std::optional<std::int32_t> GetTankUpgradeLevel(std::int32_t id) const override {
        if (id <= 0) return std::nullopt;
        return id;
    }
    std::optional<std::int32_t> GetRankVictoryPoints(std::int32_t rank) const override {
        if (rank == 2) return 200;
        return std::nullopt;
    }
    std::int32_t playerRank() const override { return 2; }
    std::string GetRandomBotName() override { return names[next++ % names.size()]; }
    std::int32_t GetRandomBotIdTankUpgrade(std::vector<std::int32_t>& exclude, std::int32_t&, std::int32_t level) override {
        askedLevels.push_back(level);
        std::int32_t id = 11;
        while (std::ranges::find(exclude, id) != exclude.end()) ++id;
        exclude.push_back(id);
        return id;
    }
    std::vector<std::int32_t> GetBotUpgradeLevels(std::int32_t count) override { return std::vector<std::int32_t>(count, 1); }
    std::int32_t maxEpicCount() const override { return 1; }
    /// Every tank gets one skill per raised tree, of kind 1 (speed), plus its own upgrade id.
    protocol::Value GetActiveSkills(std::int32_t idTankUpgrade, const std::vector<std::int32_t>& trees,
                                    const std::vector<std::int32_t>& tankList) const override {
        askedTrees = trees;
        askedTankList = tankList;
        protocol::ValueList flat;
        for (std::size_t i = 0; i + 1 < trees.size(); i += 2) {
            flat.emplace_back(1);
            flat.emplace_back(static_cast<float>(idTankUpgrade));
            flat.emplace_back(0.0f);
        }
        if (flat.empty()) return {};
        return protocol::ObjectArray{flat};
    }
    mutable std::vector<std::int32_t> askedTrees, askedTankList;
    std::vector<std::int32_t> askedLevels;  ///< the level of each bot tank drawn

    std::vector<std::string> names{"Ash", "Birch", "Cedar", "Elm", "Fir", "Hazel", "Larch", "Oak", "Pine"};
    std::size_t next = 0;
};

/// Picks the first living tank of the local entry at once.
class StandInScreens final : public IBattleScreens {
public:
    void ShowTankChooseScreen(std::optional<float>) override {
        ++opened;
        auto* entry = mode->GetGameInfoById(relay->localPlayer().actor);
        if (!entry) return;
        for (const auto& tank : entry->playerTankInfos)
            if (!tank.isDead) {
                relay->setPlayerProperties({{keys::ChosenTank, tank.idTankUpgrade}});
                return;
            }
    }
    BaseGameMode* mode = nullptr;
    platform::relay::RelayClient* relay = nullptr;
    int opened = 0;
};

/// Makes the peer's own tanks, and, as the relay's object factory, the copies of the tanks other peers create. A copy
/// registers with the mode as a tank's damage handler does, once the mode is there.
class StandInSpawner final : public ITankSpawner, public platform::relay::RelayObjectFactory {
public:
    void SpawnTank(std::int32_t viewId, const std::string& path, glm::vec3, float, const protocol::ValueList& data) override {
        const bool bot = path.find("/Bot") != std::string::npos;
        add(std::make_unique<StandInTank>(viewId, data, bot, !bot));
    }
    /// The object goes, and with it its damage handler, which unregisters as a tank's does when destroyed.
    void DestroyTank(std::int32_t viewId) override {
        auto it = tanks.find(viewId);
        if (it == tanks.end()) return;
        auto tank = std::move(it->second);
        tanks.erase(it);
        if (gone) gone(*tank);
        if (mode) mode->UnRegisterDamageHandler(*tank);
    }

    void onObjectCreated(const platform::relay::NetworkObject& object) override {
        if (object.path.rfind("Tanks/", 0) != 0 || object.data.size() < 6 || tanks.contains(object.viewId)) return;
        for (std::size_t i : {0, 1, 5})
            if (!object.data[i].get<std::int32_t>()) return;
        if (!object.data[4].get<protocol::Vector3>()) return;
        add(std::make_unique<StandInTank>(object.viewId, object.data, object.path.find("/Bot") != std::string::npos, false));
    }
    void onObjectDestroyed(std::int32_t viewId) override { DestroyTank(viewId); }

    /// Kills a tank as its damage handler would: the mode hears of it, then the object goes.
    void kill(std::int32_t viewId) {
        auto it = tanks.find(viewId);
        if (it == tanks.end()) return;
        it->second->hitPoints = 0;
        if (gone) gone(*it->second);
        mode->UnRegisterDamageHandler(*it->second);
        relay->destroy(viewId);
        tanks.erase(it);
    }
    std::vector<StandInTank*> of(std::int32_t side, bool bots) {
        std::vector<StandInTank*> out;
        for (auto& [view, tank] : tanks)
            if (tank->side == side && tank->bot == bots) out.push_back(tank.get());
        return out;
    }

    /// Told of every tank made and of every tank about to go (a test's own view of it, say).
    std::function<void(StandInTank&)> made, gone;

    BaseGameMode* mode = nullptr;
    platform::relay::RelayClient* relay = nullptr;
    std::map<std::int32_t, std::unique_ptr<StandInTank>> tanks;

private:
    void add(std::unique_ptr<StandInTank> tank) {
        StandInTank& added = *tank;
        tanks[added.view] = std::move(tank);
        if (made) made(added);
        if (mode) mode->RegisterDamageHandler(added);
    }
};

/// An offline battle: the room, both paths, three capture points and the chosen mode.
class OfflineBattle {
public:
    static inline const std::vector<CapturePointController::PointSetup> kPoints{
        {{0, 0, 0}, 6}, {{-40, 0, 0}, 6}, {{40, 0, 0}, 6}};

    OfflineBattle(GameMode gameMode, std::int32_t places, std::int32_t crew = 3, bool withPoints = true)
        : gameplay(7), global(11) {
        relay.setOfflineMode(true);
        relay.setNickname("Player");
        std::vector<std::int32_t> tanks;
        for (std::int32_t i = 1; i <= crew; ++i) tanks.push_back(i);
        relay.setPlayerProperties({{keys::CrewCount, crew},
                                   {keys::TankUpgrades, tanks},
                                   {keys::BackendId, "me"},
                                   {keys::Side, -1},
                                   {keys::ChosenTank, 0},
                                   {keys::BotName, "Rival"}});
        platform::relay::RoomOptions options;
        options.maxPlayers = places;
        options.properties = {{keys::Mode, static_cast<std::int32_t>(gameMode)}};
        relay.createRoom(options);

        context.relay = &relay;
        context.bus = &bus;
        context.spawner = &spawner;
        context.screens = &screens;
        context.data = &data;
        context.capture = &settings;
        context.gameplay = &gameplay;
        context.global = &global;
        for (int i = 0; i < 5; ++i) {
            context.paths[0].push_back({-60.0f + 25.0f * i, 0, -50});
            context.paths[1].push_back({60.0f - 25.0f * i, 0, 50});
        }
        controller = std::make_unique<GameController>(context);
        if (gameMode == GameMode::TeamPointCapture)
            mode = std::make_unique<PointsCaptureTeamGameMode>(context, *controller);
        else
            mode = std::make_unique<PointsCaptureGameMode>(context, *controller);
        if (withPoints) points = std::make_unique<CapturePointController>(context, *mode, kPoints);
        manager = std::make_unique<GameModeManager>(context, std::vector<GameModeManager::GameModeInfo>{{gameMode, mode.get()}});
        spawner.mode = screens.mode = mode.get();
        spawner.relay = screens.relay = &relay;
        bus.subscribe(framework::NotificationType::ShowGameResult,
                      framework::NotificationHandler(this, &OfflineBattle::onResult));
    }

    void step(float dt = 0.05f) {
        relay.poll();
        context.realTime += dt;
        controller->update(dt);
        manager->update(dt);
        mode->update(dt);
        if (points) points->update(dt);
    }
    /// Runs frames until `done` or `seconds` of match time have passed; false on the time-out.
    template <class F>
    bool runUntil(F done, float seconds) {
        for (float t = 0; t < seconds; t += 0.05f) {
            if (done()) return true;
            step();
        }
        return done();
    }
    bool ended() const { return controller->phase() == GamePhase::GameEnd; }
    void onResult(framework::NotificationType, const framework::NotificationParams&) { ++resultShown; }

    platform::relay::RelayClient relay;
    framework::NotificationDispatcher bus;
    StandInSpawner spawner;
    StandInScreens screens;
    StandInData data;
    PointCaptureSettings settings;
    framework::MyRandom gameplay, global;
    MatchContext context;
    std::unique_ptr<GameController> controller;
    std::unique_ptr<BaseGameMode> mode;
    std::unique_ptr<CapturePointController> points;
    std::unique_ptr<GameModeManager> manager;
    int resultShown = 0;
};

}  // namespace match::testing
