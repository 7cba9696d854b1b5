/*
 * Plays matches in an offline room and checks phases, spawning, lives, scoring and the final
 * result. The team and solo tests build a fresh OfflineBattle, activate its mode and step it with
 * runUntil until a condition holds or the time limit passes. In between they act on the match by
 * killing tanks through the spawner or by writing a tank's position. What came of it is read from
 * the mode, the controller, the capture points and the room's properties. The analytic figures are
 * static and outlive a battle, so tests that check them clear them first.
 */
#include "match/MatchFixture.h"

#include "services/analytics/AnalyticState.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using testing::OfflineBattle;

/// Activates the mode as the arena's load would, and runs until the local tank and every bot stand.
void startTeamMatch(OfflineBattle& battle) {
    // The ASSERT_ macros return without a value, so a helper that uses them has to return void.
    ASSERT_TRUE(battle.manager->ActivateGameMode(GameMode::TeamPointCapture));
    // Six tanks are two sides of three: the local player's tank and five bots.
    const auto full = [&] { return battle.spawner.tanks.size() == 6; };
    ASSERT_TRUE(battle.runUntil(full, 10)) << battle.spawner.tanks.size() << " tanks";
}

TEST(MatchPhase, RepeatsSendNothingAndNothingLeavesTheEnd) {
    OfflineBattle battle(GameMode::TeamPointCapture, 6, 3, false);
    GameController& c = *battle.controller;
    c.SetGamePhase(GamePhase::Playing, 0, GameEndTypes::Kills);
    // The room property holds the phase as a number: 1 while playing and 2 after the end, as
    // checked further down.
    EXPECT_EQ(battle.relay.room()->properties.at(keys::Phase), protocol::Value(1));
    c.SetGamePhase(GamePhase::GameEnd, 1, GameEndTypes::Scores);
    EXPECT_EQ(battle.relay.room()->properties.at(keys::Token), protocol::Value(std::string()));
    // A late side assignment or first placement must not reopen the match, nor a second end change the winner.
    c.SetGamePhaseRPC(GamePhase::Playing, 0, 0);
    c.SetGamePhaseRPC(GamePhase::NotStarted, 0, 0);
    EXPECT_EQ(c.phase(), GamePhase::GameEnd);
    // This is still the value of Scores. Both late calls carry 0 in that place, so an accepted one
    // would show here.
    EXPECT_EQ(c.lastEndType(), 1);
    EXPECT_EQ(battle.relay.room()->properties.at(keys::Phase), protocol::Value(2));
    // The return value is not needed: a result that never opens leaves the counter at 0 and fails
    // the next check.
    battle.runUntil([&] { return battle.resultShown > 0; }, 3);
    EXPECT_EQ(battle.resultShown, 1) << "the result opens once";
    EXPECT_FALSE(c.onRpc("SetGamePhaseRPC", {1, 0}, {1, 0})) << "wrong length";
    EXPECT_FALSE(c.onRpc("SetGamePhaseRPC", {7, 0, 0}, {1, 0})) << "no such phase";
}

TEST(TeamMatch, OfflineRoomFillsBothSidesWithBotsAndGivesThePlayerATank) {
    OfflineBattle battle(GameMode::TeamPointCapture, 6);
    startTeamMatch(battle);
    auto& mode = static_cast<PointsCaptureTeamGameMode&>(*battle.mode);
    const std::int32_t side = mode.OurPlayerPathIndex();
    // The side indexes the paths below, so a negative one, meaning no side yet, has to stop the
    // test here.
    ASSERT_GE(side, 0);
    EXPECT_EQ(battle.controller->phase(), GamePhase::Playing);
    EXPECT_EQ(battle.relay.localPlayer().properties.at(keys::Side), protocol::Value(side));
    EXPECT_EQ(mode.GetTeamMemberCount(0), 3);
    EXPECT_EQ(mode.GetTeamMemberCount(1), 3);
    // The local player takes one of the three places of this side, which leaves two for bots.
    EXPECT_EQ(mode.GetBotCount(side), 2);
    ASSERT_NE(mode.OurPlayerDamageHandler(), nullptr);
    EXPECT_EQ(battle.screens.opened, 1);
    EXPECT_EQ(mode.winScore(), 300) << "a room without a win score plays to 300";
    // Every bot of a side has its own slot and its tank on record.
    for (const auto& entry : mode.playerGameInfos()) {
        if (!entry.isBot) continue;
        // The list gains a view id with every tank the entry gets, so one id means that the bot
        // has spawned once.
        EXPECT_EQ(entry.relayViewTankIds.size(), 1u) << entry.name;
        EXPECT_EQ(entry.lifeCount, 3);
    }
    // Two tanks at one base: a third is put 5 units aside on the grid.
    auto tanks = battle.spawner.of(side, true);
    const glm::vec3 base = battle.context.paths[static_cast<std::size_t>(side)][0];
    tanks[0]->where = base;
    tanks[1]->where = base + glm::vec3(1, 0, 1);
    // For a base at (10, 0, 20) the expected place is (5, 0.5, 15): 5 units off on x and on z, and
    // half a unit up.
    EXPECT_EQ(mode.GetFreeSpawnPosition(base), base + glm::vec3(-5, 0.5f, -5));
}

TEST(TeamMatch, OfflineMatchAgainstBotsEndsByScore) {
    OfflineBattle battle(GameMode::TeamPointCapture, 6);
    startTeamMatch(battle);
    const std::int32_t side = battle.mode->OurPlayerPathIndex();
    // The local side stands on all three points; the other side stays home.
    std::size_t i = 0;
    for (auto& [view, tank] : battle.spawner.tanks)
        if (tank->side == side) tank->where = OfflineBattle::kPoints[i++ % 3].centre;
    const auto& points = battle.points->capturePoints();
    // Standing on a point does not own it at once, so the match has to run before the owners can
    // be checked.
    ASSERT_TRUE(battle.runUntil([&] { return battle.points->GetCapturedPointsCount(side) == 3; }, 10));
    // Progress is signed: side 0 pulls a point down to -20 and side 1 pushes it up to 20.
    for (auto* p : points) EXPECT_EQ(p->Progress(), side == 0 ? -20 : 20);
    // At nine points a second, 300 takes about 34 seconds, well within the limit.
    ASSERT_TRUE(battle.runUntil([&] { return battle.ended(); }, 60));
    EXPECT_TRUE(battle.mode->winnerState);
    EXPECT_EQ(battle.controller->lastEndType(), static_cast<std::int32_t>(GameEndTypes::Scores));
    const auto scores = battle.points->playerScores();
    EXPECT_GE(scores[static_cast<std::size_t>(side)], 300);
    // Kills score too, so this also shows that no tank of the local side was lost on the way.
    EXPECT_EQ(scores[static_cast<std::size_t>(1 - side)], 0);
    // Nine a second with three points: the end comes in the second that crosses 300.
    EXPECT_LT(scores[static_cast<std::size_t>(side)], 309);
}

TEST(TeamMatch, OfflineMatchAgainstBotsEndsByLivesAndEachKillScoresOnce) {
    using Battle = services::AnalyticState::GameAnalyticState;
    // These figures are static and shared by the whole test process. Victory is also reset by
    // hand, so that a true from an earlier battle cannot satisfy the check at the end.
    Battle::Clear(0);
    Battle::victory = false;
    OfflineBattle battle(GameMode::TeamPointCapture, 6, 2);
    // Six kills at 50 points make 300, which is the default win score, so the match could end by
    // score with the last kill. With 450 only the lives can end it. The property is set before the
    // mode is activated.
    battle.relay.setRoomProperties({{keys::WinScore, 450}});
    startTeamMatch(battle);
    EXPECT_EQ(static_cast<PointsCaptureTeamGameMode&>(*battle.mode).winScore(), 450);
    const std::int32_t side = battle.mode->OurPlayerPathIndex();
    const std::int32_t enemy = 1 - side;
    int kills = 0;
    // Destroy the other side's tanks as they come back, until all 3 x 2 lives are spent.
    const bool over = battle.runUntil(
        [&] {
            // The condition itself does the killing: at every step it destroys whatever enemy
            // tanks stand, and only then asks whether the match is over.
            for (auto* tank : battle.spawner.of(enemy, true)) {
                battle.spawner.kill(tank->view);
                ++kills;
            }
            return battle.ended();
        },
        120);
    ASSERT_TRUE(over);
    EXPECT_EQ(kills, 6);
    EXPECT_TRUE(battle.mode->winnerState);
    EXPECT_EQ(battle.controller->lastEndType(), static_cast<std::int32_t>(GameEndTypes::Kills));
    // A kill counted twice would show here as more than 300 points.
    EXPECT_EQ(battle.points->playerScores()[static_cast<std::size_t>(side)], 6 * 50);
    for (const auto& entry : battle.mode->playerGameInfos())
        if (entry.team == enemy) {
            // Two deaths are all the lives this battle gives an entry, so no bot died more often
            // than it could pay for.
            EXPECT_EQ(entry.deathCount, 2) << entry.name;
        }
    // What the battle's report will carry.
    EXPECT_EQ(Battle::kills, 6);
    EXPECT_EQ(Battle::mapSide, side);
    EXPECT_TRUE(Battle::victory);
    EXPECT_EQ(Battle::gameEndType, Battle::GameEndTypes::Kills);
    EXPECT_GT(Battle::battleDuration, 0);
}

TEST(TeamMatch, ThePlayerChoosesAgainAfterDeathAndSpectatesWithoutLives) {
    OfflineBattle battle(GameMode::TeamPointCapture, 6, 2);
    startTeamMatch(battle);
    auto& mode = *battle.mode;
    battle.spawner.kill(mode.OurPlayerDamageHandler()->relayViewId());
    // The handler is null while the player has no tank, so a non-null one after the kill belongs
    // to the second tank.
    ASSERT_TRUE(battle.runUntil([&] { return mode.OurPlayerDamageHandler() != nullptr; }, 5));
    // The choice opened once at the start and once after this death.
    EXPECT_EQ(battle.screens.opened, 2);
    const auto* entry = mode.GetGameInfoById(battle.relay.localPlayer().actor);
    EXPECT_EQ(entry->deathCount, 1);
    EXPECT_EQ(mode.OurPlayerDamageHandler()->idTankUpgrade(), 2) << "the second tank, the first is dead";

    int spectating = 0;
    struct Watch {
        int* count;
        void on(framework::NotificationType, const framework::NotificationParams&) { ++*count; }
    } watch{&spectating};
    // Subscribing only now, after the first death, means that the count covers the last life
    // alone.
    battle.bus.subscribe(framework::NotificationType::SpectatorMode, framework::NotificationHandler(&watch, &Watch::on));
    battle.spawner.kill(mode.OurPlayerDamageHandler()->relayViewId());
    // The condition never holds, so the full five seconds pass. A second notification or a late
    // choice screen would have time to appear and fail the checks below.
    battle.runUntil([] { return false; }, 5);
    EXPECT_EQ(spectating, 1);
    EXPECT_EQ(battle.screens.opened, 2) << "no choice without lives";
    EXPECT_EQ(mode.OurPlayerDamageHandler(), nullptr);
    EXPECT_FALSE(battle.ended()) << "the side's bots still have lives";
}

TEST(TeamMatch, EveryOwnTankIsListedWithItsNameAndLevelAndATutorialTanksLifeIsReportedOnItsOwn) {
    using TankLife = services::AnalyticState::TankAnalyticState;
    // Reduces the mode's list to name and level pairs, so that a whole list, order included, can
    // be compared at once.
    const auto listed = [](const BaseGameMode& mode) {
        std::vector<std::pair<std::string, std::int32_t>> tanks;
        for (const auto& tank : mode.spawnedTanks) tanks.emplace_back(tank.tankName, tank.tankLevel);
        return tanks;
    };
    TankLife::Clear(0);
    {
        OfflineBattle battle(GameMode::TeamPointCapture, 6, 2);
        startTeamMatch(battle);
        battle.spawner.kill(battle.mode->OurPlayerDamageHandler()->relayViewId());
        ASSERT_TRUE(battle.runUntil([&] { return battle.mode->OurPlayerDamageHandler() != nullptr; }, 5));
        using Tanks = std::vector<std::pair<std::string, std::int32_t>>;
        // The destroyed tank stays listed: the list records every tank the player has had in this
        // match, in the order they came.
        EXPECT_EQ(listed(*battle.mode), (Tanks{{"Tank 1", 1}, {"Tank 2", 2}})) << "the names of the records, not the models";
        EXPECT_TRUE(TankLife::tankName.empty()) << "outside the tutorial a tank's life is not reported on its own";
    }
    for (const GameMode gameMode : {GameMode::TeamPointCapture, GameMode::PointsCapture}) {
        // The solo room has one place, the player's own, while the team room has six.
        OfflineBattle battle(gameMode, gameMode == GameMode::PointsCapture ? 1 : 6, 2);
        // The tutorial settings and the clock have to be in place before the mode is activated,
        // because the tank's life is reported as it spawns.
        battle.context.tutorialRun = true;
        battle.context.completeTutorialStages = gameMode == GameMode::PointsCapture ? 0 : 1;
        // An arbitrary time that is easy to recognise when it comes back as the start of the
        // tank's life.
        battle.context.gameTime = 42;
        // Without this the second mode could pass on the figures the first one left.
        TankLife::Clear(0);
        ASSERT_TRUE(battle.manager->ActivateGameMode(gameMode));
        ASSERT_TRUE(battle.runUntil([&] { return battle.mode->OurPlayerDamageHandler() != nullptr; }, 10))
            << static_cast<int>(gameMode);
        EXPECT_EQ(TankLife::tankName, "Light") << "the tutorial's tank life goes by its model";
        EXPECT_EQ(TankLife::tankLevel, 1);
        EXPECT_EQ(TankLife::startLifeTime, 42);
        EXPECT_EQ(listed(*battle.mode).size(), 1u);
    }
    // Leaves no figures behind for tests that run later in the same process.
    TankLife::Clear(0);
}

TEST(SoloMatch, OfflineAgainstABotEndsByLives) {
    OfflineBattle battle(GameMode::PointsCapture, 1, 2);
    ASSERT_TRUE(battle.manager->ActivateGameMode(GameMode::PointsCapture));
    // The room has a single place, yet two tanks stand: the bot does not need a place in the room.
    ASSERT_TRUE(battle.runUntil([&] { return battle.spawner.tanks.size() == 2; }, 5));
    EXPECT_EQ(battle.mode->OurPlayerPathIndex(), 0);
    EXPECT_EQ(battle.controller->phase(), GamePhase::Playing);
    EXPECT_EQ(battle.context.capture->winScore, 200) << "the rank's victory points";
    EXPECT_EQ(battle.mode->enemyPlayerName, "Rival");
    for (const auto& entry : battle.mode->playerGameInfos())
        if (entry.team == 1) {
            EXPECT_EQ(entry.name, "Rival") << "the bot's tank is named as the versus screen named it";
        }
    // The player's own deaths cost nothing.
    battle.spawner.kill(battle.mode->OurPlayerDamageHandler()->relayViewId());
    ASSERT_TRUE(battle.runUntil([&] { return battle.mode->OurPlayerDamageHandler() != nullptr; }, 2));
    // Entry 1 is the local player's. Its tank was destroyed and replaced, but the death was not
    // counted, so no life was spent.
    EXPECT_EQ(battle.mode->GetGameInfoById(1)->deathCount, 0);

    int botKills = 0;
    double lastKill = 0;
    ASSERT_TRUE(battle.runUntil(
        [&] {
            for (auto* bot : battle.spawner.of(1, true)) {
                battle.spawner.kill(bot->view);
                ++botKills;
                // Overwritten at every kill, so after the run it holds the time of the last one,
                // from which the delay of the end is measured.
                lastKill = battle.context.realTime;
            }
            return battle.ended();
        },
        60));
    // The loop goes on looking for bots during the wait before the end, so this also shows that
    // none came back without a life.
    EXPECT_EQ(botKills, 2);
    EXPECT_NEAR(battle.context.realTime - lastKill, 4.0, 0.11) << "the end by lives comes 4 seconds later";
    EXPECT_TRUE(battle.mode->winnerState);
    EXPECT_EQ(battle.controller->lastEndType(), static_cast<std::int32_t>(GameEndTypes::Kills));
}

TEST(SoloMatch, OfflineAgainstABotEndsByScore) {
    OfflineBattle battle(GameMode::PointsCapture, 1, 2);
    ASSERT_TRUE(battle.manager->ActivateGameMode(GameMode::PointsCapture));
    ASSERT_TRUE(battle.runUntil([&] { return battle.spawner.tanks.size() == 2; }, 5));
    // The bot holds two points, the player one.
    battle.spawner.of(1, true)[0]->where = OfflineBattle::kPoints[0].centre;
    battle.mode->OurPlayerDamageHandler();
    for (auto& [view, tank] : battle.spawner.tanks)
        if (!tank->bot) tank->where = OfflineBattle::kPoints[1].centre;
    // The bot may leave only once the first point is its own. A captured point stays with its side
    // after the tank drives off, and that is how one bot comes to hold two.
    ASSERT_TRUE(battle.runUntil([&] { return battle.points->GetCapturedPointsCount(1) == 1; }, 10));
    battle.spawner.of(1, true)[0]->where = OfflineBattle::kPoints[2].centre;
    ASSERT_TRUE(battle.runUntil([&] { return battle.ended(); }, 120));
    EXPECT_FALSE(battle.mode->winnerState);
    EXPECT_EQ(battle.controller->lastEndType(), static_cast<std::int32_t>(GameEndTypes::Scores));
    const auto scores = battle.points->playerScores();
    EXPECT_GE(scores[1], 200);
    // The player scores as well, with one point against two, so the scores are compared rather
    // than checked against zero.
    EXPECT_LT(scores[0], scores[1]);
}

TEST(TeamMatch, ANewMasterCountsTheDeathOfTheBotsCurrentTank) {
    OfflineBattle battle(GameMode::TeamPointCapture, 6, 2);
    startTeamMatch(battle);
    auto* tank = battle.spawner.of(1 - battle.mode->OurPlayerPathIndex(), true).front();
    PlayerGameInfo* entry = battle.mode->GetGameInfoById(tank->rosterId);
    ASSERT_NE(entry, nullptr);
    // A master that took over knows the bot only from the roster sync, which does not carry the current tank.
    entry->idTankUpgradeCurrent = 0;
    // Noted before the kill, so that the checks below do not depend on the tank object afterwards.
    const std::int32_t dying = tank->upgrade;
    battle.spawner.kill(tank->view);
    // The entry names no current tank, so the death has to be booked on the upgrade of the tank
    // that died. Otherwise that tank would still pass for alive and could be chosen again.
    EXPECT_FALSE(entry->IsTankAlive(dying));
    EXPECT_EQ(entry->deathCount, 1);
    ASSERT_TRUE(battle.runUntil([&] { return entry->relayViewTankIds.size() == 2; }, 9)) << "it returns within 5 to 8 s";
    // The last id is that of the newest tank, since ids are appended as tanks spawn.
    EXPECT_NE(battle.spawner.tanks.at(entry->relayViewTankIds.back())->upgrade, dying) << "with its other tank";
}

TEST(TeamMatch, ATankThatCanNoLongerSayWhoItIsAsItGoesStillCountsItsDeathAndScoresForTheOtherSide) {
    OfflineBattle battle(GameMode::TeamPointCapture, 6, 2);
    startTeamMatch(battle);
    const std::int32_t enemy = 1 - battle.mode->OurPlayerPathIndex();
    auto* tank = battle.spawner.of(enemy, true).front();
    PlayerGameInfo* entry = battle.mode->GetGameInfoById(tank->rosterId);
    ASSERT_NE(entry, nullptr);
    // Needed because the entry tracks its tanks by upgrade, and the tank is about to lose its link
    // to the entry.
    const std::int32_t dying = tank->upgrade;
    // As a destroyed tank is taken apart, the parts that hold its side and roster entry may go first.
    tank->side = 1 - enemy;
    tank->rosterId = 0;
    battle.spawner.kill(tank->view);
    EXPECT_EQ(entry->deathCount, 1);
    EXPECT_FALSE(entry->IsTankAlive(dying));
    // If enemy is 1, the tank now claims side 0, and believing it would give the 50 points to side
    // 1, the side that lost the tank. Expecting 50 for side 0 and nothing for side 1 proves that
    // the side comes from what the mode already knew.
    EXPECT_EQ(battle.points->playerScores()[static_cast<std::size_t>(1 - enemy)], 50);
    EXPECT_EQ(battle.points->playerScores()[static_cast<std::size_t>(enemy)], 0);
}

}  // namespace
}  // namespace match
