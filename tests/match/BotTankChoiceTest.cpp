/*
 * Draws bot tanks from MatchData over the shipped game tables and checks two separate limits on
 * repeats. The caller's exclude list and Epic budget cover the lives of one bot, while a static
 * card list in MatchData is shared by all bots and outlives a single MatchData object. The helpers
 * follow table ids from a drawn upgrade to its rarity and its card.
 */
#include "data/DataFixture.h"
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "match/MatchData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace match {
namespace {

class BotTankChoice : public ::testing::Test {
protected:
    void SetUp() override {
        names = data::RandomNamesSettings::Load(game.assets);
        // The list is static, so cards given in one test would still count as given in the next
        // and upset its sizes.
        MatchData::excludeTankCardList().clear();
    }
    bool epic(std::int32_t upgrade) {
        const auto* row = game.game->tankUpgradeTable->GetRecordById(upgrade);
        const auto* item = game.game->itemTable->GetRecordById(game.game->tankTable->GetRecordById(row->idTank)->idItem);
        return static_cast<data::ItemRarity>(item->rarity) == data::ItemRarity::Epic;
    }
    // Works on the tank's item id, so different upgrades of one tank count as the same card.
    std::int32_t cardOf(std::int32_t upgrade) {
        return game.game->tankTable->GetRecordById(game.game->tankUpgradeTable->GetRecordById(upgrade)->idTank)->idItem;
    }

    data::testing::ShippedGame game;
    data::RandomNamesSettings names;
};

TEST_F(BotTankChoice, ABotNeverGetsOneTankTwiceAndNoMoreEpicTanksThanItsBudget) {
    game.Me().playerRank = 12;  // the widest range of cards, Epic ones among them
    MatchData data(game.context, names);
    const auto* setting = game.settings.BotRankSettingFor(12);
    ASSERT_NE(setting, nullptr);
    const auto cards = game.game->chestPlayerRankTable->GetTankCardsInRankRange(setting->minRank, setting->maxRank);
    ASSERT_GE(cards.size(), 4u);
    int epics = 0;
    for (int bot = 0; bot < 12; ++bot) {
        for (std::int32_t budget : {0, 1}) {
            // Exclude list, budget and tank set start afresh for each bot and budget; only the
            // shared card list carries over.
            std::vector<std::int32_t> exclude;
            std::int32_t left = budget;
            std::set<std::int32_t> tanks;
            int epicLives = 0;
            for (std::int32_t level : data.GetBotUpgradeLevels(3)) {
                EXPECT_GE(level, setting->minUpgradeLevel);
                EXPECT_LE(level, setting->maxUpgradeLevel);
                // Both exclude and left are passed by reference: with a budget of 1, an Epic draw
                // must leave 0 for the remaining lives.
                const std::int32_t tank = data.GetRandomBotIdTankUpgrade(exclude, left, level);
                ASSERT_NE(tank, 0);
                EXPECT_TRUE(tanks.insert(tank).second) << "tank " << tank << " twice for one bot";
                epicLives += epic(tank) ? 1 : 0;
            }
            EXPECT_LE(epicLives, budget);
            EXPECT_EQ(left, budget - epicLives);
            epics += epicLives;
        }
    }
    // Guards the budget checks above, which would also hold if no Epic tank were ever drawn.
    EXPECT_GT(epics, 0) << "the budget of 1 lets Epic tanks in";
    EXPECT_TRUE(data.GetBotUpgradeLevels(0).empty());
}

TEST_F(BotTankChoice, CardsRepeatAcrossBotsOnlyOnceEveryCardOfTheRangeWasGiven) {
    game.Me().playerRank = 12;
    MatchData data(game.context, names);
    const auto* setting = game.settings.BotRankSettingFor(12);
    const auto cards = game.game->chestPlayerRankTable->GetTankCardsInRankRange(setting->minRank, setting->maxRank);
    std::set<std::int32_t> given;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // With a new exclude list and a budget of 9 on every draw, only the shared list can keep a
        // card from repeating.
        std::vector<std::int32_t> exclude;
        std::int32_t budget = 9;
        const std::int32_t tank = data.GetRandomBotIdTankUpgrade(exclude, budget, -4);  // a negative level is level 0
        ASSERT_NE(tank, 0);
        EXPECT_TRUE(given.insert(cardOf(tank)).second) << "card " << cardOf(tank) << " repeated before every card was given";
    }
    EXPECT_EQ(MatchData::excludeTankCardList().size(), cards.size());
    std::vector<std::int32_t> exclude;
    std::int32_t budget = 9;
    EXPECT_NE(data.GetRandomBotIdTankUpgrade(exclude, budget, 0), 0);
    // With n cards given the list holds n; the next draw empties it and records its own card,
    // which leaves 1.
    EXPECT_EQ(MatchData::excludeTankCardList().size(), 1u) << "the shared list starts again";
}

}  // namespace
}  // namespace match
