// The skills a player raised in the skill trees travel with the player's tank into battle, as its spawn value 3.

#include "data/DataFixture.h"
#include "data/gamedb/SkillTables.h"
#include "data/gamedb/TankTables.h"
#include "match/MatchData.h"
#include "match/MatchFixture.h"

#include <gtest/gtest.h>

namespace match {
namespace {

// The list goes into the local player's properties before the mode is activated, and askedTrees
// shows it arriving unchanged and in order, {4, 2, 9, 1}, which is tree 4 raised to 2 and tree 9
// raised to 1.
TEST(OwnTankSkills, TheModeAsksForTheRaisedTreesAndPutsTheSkillsIntoThePlayersTankAlone) {
    testing::OfflineBattle battle(GameMode::TeamPointCapture, 6);
    battle.relay.setPlayerProperties({{keys::ActiveSkills, std::vector<std::int32_t>{4, 2, 9, 1}}});
    ASSERT_TRUE(battle.manager->ActivateGameMode(GameMode::TeamPointCapture));
    ASSERT_TRUE(battle.runUntil([&] { return battle.spawner.tanks.size() == 6; }, 10));
    EXPECT_EQ(battle.data.askedTrees, (std::vector<std::int32_t>{4, 2, 9, 1}));
    EXPECT_EQ(battle.data.askedTankList, (std::vector<std::int32_t>{1, 2, 3})) << "the player's tank list";
    int players = 0;
    for (const auto& [view, tank] : battle.spawner.tanks) {
        if (tank->bot) {
            EXPECT_TRUE(tank->skills.isNull()) << "a bot carries no skills";
            continue;
        }
        // The count backs the check after the loop: without it a battle of bots alone would skip
        // all the checks on a player's tank and still pass.
        ++players;
        const auto* rows = tank->skills.get<protocol::ObjectArray>();
        ASSERT_NE(rows, nullptr);
        ASSERT_EQ(rows->size(), 1u);
        EXPECT_EQ((*rows)[0].size(), 6u) << "two trees, one skill each, three numbers a skill";
        // The second number of the row is compared with the upgrade of the spawned tank, so skills
        // worked out for another tank of the list 1, 2, 3 would show up here.
        EXPECT_EQ((*rows)[0][1], protocol::Value(static_cast<float>(tank->upgrade))) << "the skills of the tank spawned";
    }
    EXPECT_EQ(players, 1);
}

class RaisedTrees : public ::testing::Test {
protected:
    void SetUp() override { names = data::RandomNamesSettings::Load(game.assets); }
    /// A tank upgrade of class `type`, or of any class but `type` with `other`.
    std::int32_t UpgradeOf(data::TankTypes type, bool other = false) {
        for (const auto& upgrade : game.game->tankUpgradeTable->Rows()) {
            const auto* tank = game.game->tankTable->GetRecordById(upgrade.idTank);
            // The comparison with `other` turns the class test round: with false a tank of the
            // class is taken, with true a tank of a different class. An upgrade whose tank record
            // is missing is passed over in both cases.
            if (tank && (tank->TankType() == type) != other) return upgrade.id;
        }
        // Zero means that no upgrade fits, and the test asserts against it before using the id.
        return 0;
    }
    data::testing::ShippedGame game;
    data::RandomNamesSettings names;
};

TEST_F(RaisedTrees, GiveEverySkillOfATreeOfTheTanksClassAtItsLevel) {
    const data::SkillTreeRecord* tree = nullptr;
    // A tree for all classes would also suit the tank of the other class, and the null expected
    // for that tank below would not come. A tree with conditions might be withheld for reasons
    // this test does not set up.
    for (const auto& row : game.game->skillTreeTable->Rows())
        if (row.TankType() != data::TankTypes::All &&
            game.game->skillTreeConditionTable->GetRecordsByIdSkillTree(row.id).empty()) {
            tree = &row;
            break;
        }
    ASSERT_NE(tree, nullptr) << "a class tree without conditions";
    const auto skills = game.game->skillTable->GetRecordsBySkillTree(tree->id);
    ASSERT_FALSE(skills.empty());
    MatchData data(game.context, names);
    const std::int32_t same = UpgradeOf(tree->TankType());
    const std::int32_t other = UpgradeOf(tree->TankType(), true);
    ASSERT_NE(same, 0);
    ASSERT_NE(other, 0);

    // The second argument is a flat list of pairs, tree id and then level, so this is one tree at
    // level 2.
    const protocol::Value value = data.GetActiveSkills(same, {tree->id, 2}, {same});
    const auto* rows = value.get<protocol::ObjectArray>();
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->size(), 1u);
    ASSERT_EQ((*rows)[0].size(), 3 * skills.size());
    // The expected triple is worked out from the shipped skill record at the same level 2, so the
    // test holds no balance numbers of its own.
    const data::SkillParam first = data::SkillParam::From(*skills[0], 2);
    EXPECT_EQ((*rows)[0][0], protocol::Value(first.idSkill));
    EXPECT_EQ((*rows)[0][1], protocol::Value(first.addParam));
    EXPECT_EQ((*rows)[0][2], protocol::Value(first.mulParam));

    EXPECT_TRUE(data.GetActiveSkills(other, {tree->id, 2}, {other}).isNull()) << "a tree of another class";
    EXPECT_TRUE(data.GetActiveSkills(same, {tree->id}, {same}).isNull()) << "an odd list is no list of trees";
    EXPECT_TRUE(data.GetActiveSkills(same, {}, {same}).isNull()) << "no raised tree";
}

}  // namespace
}  // namespace match
