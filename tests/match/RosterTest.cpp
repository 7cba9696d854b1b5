/*
 * Checks the roster of a match: how one entry is turned into a value list and back, and how the
 * game mode adds, finds, renames and removes entries. An entry travels by SyncGameInfoRPC with its
 * values at fixed places, among them the side at 1, the id at 9 and the slot at 11. Tests change
 * those places directly to stage players who are not in the room. Bots have negative ids, and the
 * same entries feed the slot search, the bot counts and the end of a match by lives.
 */
#include "match/MatchFixture.h"
#include "match/PlayerGameInfo.h"

#include <gtest/gtest.h>

namespace match {
namespace {

using protocol::ObjectArray;
using protocol::Value;
using protocol::ValueList;

PlayerGameInfo sample() {
    PlayerGameInfo info;
    info.id = 3;
    info.name = "Ferris";
    info.team = 1;
    info.spawnIndex = 2;
    info.lifeCount = 3;
    info.relayViewTankIds = {3001, 3002};
    info.killCount = 2;
    info.deathCount = 1;
    info.assistKillCount = 3;
    info.pointCaptureCount = 1;
    info.playerTankInfos = {{4, true}, {7, false}};
    info.backendId = "B-77";
    info.newId = 9;
    return info;
}

TEST(RosterWire, EntryTravelsAsFourteenValuesAndComesBackWhole) {
    const PlayerGameInfo sent = sample();
    const ValueList wire = sent.Serialize();
    ASSERT_EQ(wire.size(), 14u);
    EXPECT_EQ(wire[0], Value("Ferris"));
    EXPECT_EQ(wire[4], Value(std::vector<std::int32_t>{3001, 3002}));
    EXPECT_EQ(wire[9], Value(3));
    EXPECT_EQ(wire[10], Value(ObjectArray{{4, true}, {7, false}}));
    EXPECT_EQ(wire[12], Value("B-77"));
    EXPECT_EQ(wire[13], Value(9));

    PlayerGameInfo read;
    // The target starts with longer lists than the sent ones, three items against two, so a merge
    // or a leftover item would show when it is serialized again.
    read.relayViewTankIds = {1, 2, 3};
    read.playerTankInfos = {{1, false}, {2, false}, {3, false}};
    ASSERT_TRUE(read.Deserialize(wire));
    EXPECT_EQ(read.Serialize(), wire) << "lists are replaced, not merged";
    EXPECT_EQ(read.TotalScore(), 450);

    // `read` still holds B-77 from the entry above, so this also shows that a null on the wire
    // clears the old id.
    PlayerGameInfo bot;
    bot.isBot = true;
    ASSERT_TRUE(read.Deserialize(bot.Serialize()));
    EXPECT_FALSE(read.backendId) << "a bot's back-end id is null";
}

TEST(RosterWire, MalformedEntriesAreDroppedAndChangeNothing) {
    struct Case {
        const char* what;
        std::size_t index;
        Value value;
    };
    // One value is spoilt at a time while the other thirteen stay valid, so a refusal can only
    // come from that value. Types are strict: 3.0 is not taken for the integer 3, nor 1 for true.
    const Case cases[] = {
        {"name not a string", 0, 5},
        {"side 2", 1, 2},
        {"side -1", 1, -1},
        {"lives as a float", 2, 3.0f},
        {"views as objects", 4, ObjectArray{{1}}},
        {"id as text", 9, "3"},
        {"tank of one value", 10, ObjectArray{{4}}},
        {"tank dead flag as int", 10, ObjectArray{{4, 1}}},
        {"back-end id as int", 12, 77},
    };
    for (const auto& c : cases) {
        ValueList wire = sample().Serialize();
        wire[c.index] = c.value;
        PlayerGameInfo entry;
        // The name is valid in all cases but the first, so an entry that was written while still
        // being checked would end up as Ferris.
        entry.name = "kept";
        EXPECT_FALSE(entry.Deserialize(wire)) << c.what;
        EXPECT_EQ(entry.name, "kept") << c.what;
    }
    PlayerGameInfo entry;
    // The count has to be exactly 14: 13 values and 15 values are both refused.
    ValueList shorter = sample().Serialize();
    shorter.pop_back();
    EXPECT_FALSE(entry.Deserialize(shorter));
    ValueList longer = sample().Serialize();
    longer.push_back(0);
    EXPECT_FALSE(entry.Deserialize(longer));
}

TEST(RosterWire, DeathMarksTheCurrentTankOnly) {
    PlayerGameInfo info;
    info.playerTankInfos = {{4, false}, {7, false}};
    // AddDeath finds the tank to mark by this id, so it has to be set before each call; here 7
    // dies first and 4 second.
    info.idTankUpgradeCurrent = 7;
    info.AddDeath();
    EXPECT_TRUE(info.IsTankAlive(4));
    EXPECT_FALSE(info.IsTankAlive(7));
    EXPECT_EQ(info.deathCount, 1);
    info.idTankUpgradeCurrent = 4;
    info.AddDeath();
    EXPECT_FALSE(info.HasAnyAliveTank());
    // An upgrade the player does not own counts as not alive.
    EXPECT_FALSE(info.IsTankAlive(99));
}

class Roster : public ::testing::Test {
protected:
    testing::OfflineBattle battle{GameMode::TeamPointCapture, 6, 2, false};
    // Refers to an object inside `battle`, so `battle` has to stay declared first.
    BaseGameMode& mode = *battle.mode;
};

TEST_F(Roster, BotIdsFollowTheSmallestIdAndSlotsOfDepartedPlayersAreFree) {
    EXPECT_EQ(mode.AddBotGameInfo("a", 0, 0), -1);
    EXPECT_EQ(mode.AddBotGameInfo("b", 0, 1), -2);
    mode.RemoveGameInfo(-1);
    // The next id is one below the smallest in use. With -1 gone the smallest is -2, so the new
    // bot gets -3 and the freed -1 is not handed out again.
    EXPECT_EQ(mode.AddBotGameInfo("c", 1, 0), -3);
    EXPECT_EQ(mode.GetGameInfoById(-3)->lifeCount, 2) << "bots live as long as the local crew";
    EXPECT_EQ(mode.GetGameInfoById(-3)->playerTankInfos.size(), 2u);
    EXPECT_NE(mode.GetGameInfoById(-3)->playerTankInfos[0].idTankUpgrade,
              mode.GetGameInfoById(-3)->playerTankInfos[1].idTankUpgrade);

    // Side 0 holds slot 1 (a bot); slot 0 is free, then held by a player who is here, then by one who left.
    EXPECT_EQ(mode.GetFreeSpawnIndexInTeam(0), 0);
    mode.AddPlayerGameInfo(battle.relay.localPlayer(), 0, 0);
    EXPECT_EQ(mode.GetFreeSpawnIndexInTeam(0), 2);
    // A copy of the local player's entry serves as the departed one: it keeps side 0 but takes id
    // 5 and slot 2. Slot 2 is still reported free afterwards, because actor 5 is not in the room
    // to hold it.
    protocol::ValueList departed = mode.GetGameInfoById(1)->Serialize();
    departed[9] = 5;  // actor 5 is not in the room
    departed[11] = 2;
    mode.onRpc("SyncGameInfoRPC", departed, {1, 0});
    EXPECT_EQ(mode.GetFreeSpawnIndexInTeam(0), 2);
    EXPECT_EQ(mode.GetFreeSpawnIndexInTeam(1), 1);
    EXPECT_EQ(mode.GetBotCount(0), 1);
    // Side -1 counts both sides: the bot -2, the local player and the departed player on side 0,
    // and the bot -3 on side 1. Departed players thus still count as members although their slots
    // are free.
    EXPECT_EQ(mode.GetTeamMemberCount(-1), 4);
}

TEST(RosterTutorial, EveryLifeOfATutorialBotDrawsFromTheTutorialsOneLevel) {
    testing::OfflineBattle battle{GameMode::TeamPointCapture, 6, 3, false};
    battle.context.tutorialRun = true;
    battle.context.tutorialBotLevel = 4;
    const std::int32_t id = battle.mode->AddBotGameInfo("a", 1, 0);
    // The level is asked for once per life, so three lives give three draws at level 4.
    EXPECT_EQ(battle.data.askedLevels, (std::vector<std::int32_t>{4, 4, 4}));
    EXPECT_EQ(battle.mode->GetGameInfoById(id)->playerTankInfos.size(), 3u);
}

TEST_F(Roster, RemovingAnInactiveEntryPrefersTheSideWithMoreBots) {
    // Starts at a value that is no result, so that the -1 for nothing removed is seen to be
    // written by the call. The local player is in the room and may not be removed.
    std::int32_t slot = 7;
    mode.AddPlayerGameInfo(battle.relay.localPlayer(), 0, 0);
    EXPECT_FALSE(mode.RemoveUnActivePlayer(slot));
    EXPECT_EQ(slot, -1);

    mode.AddBotGameInfo("a", 1, 0);
    mode.AddBotGameInfo("b", 0, 1);
    mode.AddBotGameInfo("c", 1, 1);
    ASSERT_TRUE(mode.RemoveUnActivePlayer(slot));
    // Side 1 has the bots -1 and -3 against one bot on side 0. The first of them goes, and its
    // slot 0 is reported for the newcomer.
    EXPECT_EQ(slot, 0);
    EXPECT_EQ(mode.GetGameInfoById(-1), nullptr) << "the first bot of side 1, which has more bots";
}

TEST_F(Roster, ReturningPlayerSyncRenamesTheEntryEverywhere) {
    mode.AddPlayerGameInfo(battle.relay.localPlayer(), 0, 0);
    PlayerGameInfo moved = *mode.GetGameInfoById(1);
    // An entry sent under its old id with a newId other than 0 asks for a rename. The receiver
    // files it under 4 and sets newId back to 0, and the size of 1 below shows that no second
    // entry is left behind.
    moved.newId = 4;
    mode.onRpc("SyncGameInfoRPC", moved.Serialize(), {1, 0});
    EXPECT_EQ(mode.GetGameInfoById(1), nullptr);
    ASSERT_NE(mode.GetGameInfoById(4), nullptr);
    EXPECT_EQ(mode.GetGameInfoById(4)->newId, 0);
    EXPECT_EQ(mode.playerGameInfos().size(), 1u);
}

TEST_F(Roster, EndByLivesCountsDepartedPlayersAsSpentAndSideZeroFirst) {
    // LosingSideByLives is not reached through the base reference; the cast relies on the fixture
    // having made the mode for TeamPointCapture.
    auto& team = static_cast<PointsCaptureTeamGameMode&>(mode);
    EXPECT_EQ(team.LosingSideByLives(), -1) << "empty sides never lose";
    mode.AddBotGameInfo("a", 0, 0);
    mode.AddBotGameInfo("b", 1, 0);
    EXPECT_EQ(team.LosingSideByLives(), -1);
    protocol::ValueList gone = mode.GetGameInfoById(-2)->Serialize();
    // The copy keeps two lives and no deaths, so judged by its numbers alone it would keep side 1
    // in the match for good.
    gone[9] = 6;  // a player of side 1 who left with all lives
    mode.onRpc("SyncGameInfoRPC", gone, {1, 0});
    EXPECT_EQ(team.LosingSideByLives(), -1) << "side 1 still has its bot's two lives";
    auto* bot = mode.GetGameInfoById(-2);
    bot->deathCount = 2;
    // The bot has now used 2 of 2 lives. The departed player's two unused lives are not counted,
    // so side 1 is out.
    EXPECT_EQ(team.LosingSideByLives(), 1);
    mode.GetGameInfoById(-1)->deathCount = 2;
    EXPECT_EQ(team.LosingSideByLives(), 0) << "both out: side 0 is found first, so side 1 wins";
}

}  // namespace
}  // namespace match
