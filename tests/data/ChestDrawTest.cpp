/*
 * Checks chest and pack draws against the shipped game tables, loaded afresh for each test. A test
 * edits the loaded records through the pointers the tables hand out, seeds the random streams,
 * draws, and compares the outcome with the edited weights, prices or counts. The edits stay in
 * that test's own tables, so they need undoing only where a later step of the same test depends on
 * the old values.
 */
#include "DataFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace data::testing {
namespace {

/// Within five standard deviations of the expected count of a binomial draw.
void ExpectShare(int hits, int draws, double p, const std::string& what) {
    // For 20000 draws at p = 0.3 the expected count is 6000 and sigma is about 64.8, so about 325
    // either way passes. The added 1 leaves room for rounding when sigma is tiny; at p = 0 it
    // would still let one hit through.
    const double expected = draws * p;
    const double sigma = std::sqrt(draws * p * (1 - p));
    EXPECT_NEAR(hits, expected, 5 * sigma + 1) << what;
}

class ChestDraws : public ::testing::Test {
protected:
    ShippedGame g;
    DBManager& db() { return *g.game; }
};

TEST_F(ChestDraws, BattleChestsFollowTheirWeightsOverManySeeds) {
    // At rank 5 make all four chests one rarity, so the chest circle keeps them all and only weights decide.
    constexpr int kRank = 5;
    const auto ids = db().chestPlayerRankTable->GetChestsByPlayerRank(kRank);
    ASSERT_EQ(ids.size(), 4u);
    int total = 0;
    for (int id : ids) {
        // The rarity is kept on the item the chest points to, not on the chest record, so the edit
        // goes through idItem.
        db().itemTable->GetRecordById(db().chestTable->GetRecordById(id)->idItem)->rarity = 0;
        total += db().chestTable->GetRecordById(id)->weight;
    }
    g.settings.chestCircle = {ItemRarity::Common};
    std::map<int, int> hits;
    constexpr int kSeeds = 200, kDrawsPerSeed = 100;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        // Fixed seeds make the counts the same on each run, while 200 of them keep the result from
        // resting on one lucky sequence.
        g.random.SeedAll(static_cast<std::uint32_t>(seed));
        for (int i = 0; i < kDrawsPerSeed; ++i) ++hits[db().chestTable->GetRandomChest(kRank)->id];
    }
    for (int id : ids)
        ExpectShare(hits[id], kSeeds * kDrawsPerSeed, static_cast<double>(db().chestTable->GetRecordById(id)->weight) / total,
                    "chest " + std::to_string(id));
}

TEST_F(ChestDraws, PackRowsFollowTheirWeightsAndCountsSpanTheirRange) {
    // The common cards of rank 1: five tanks. Weights 5, 0, 3, 1, 1; the second is never drawn.
    const PackRecord* pack = nullptr;
    for (const PackRecord& p : db().packTable->Rows())
        if (p.code == "CardsCommonR1_2_4") pack = &p;
    ASSERT_NE(pack, nullptr);
    auto rows = db().itemPackTable->GetAllRecordsFromPack(pack->id, false);
    ASSERT_EQ(rows.size(), 5u);
    // The weights add up to 10, which is why the shares below divide by 10: row 0 is expected in
    // half of the draws, row 2 in three tenths.
    const int weights[] = {5, 0, 3, 1, 1};
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i]->weight = weights[i];
    std::map<int, int> hits;
    std::map<int, int> counts;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        // Reseeds before each block of 100 draws, with seeds 1000, 1100 and so on up to 20900.
        if (i % 100 == 0) g.random.SeedAll(static_cast<std::uint32_t>(1000 + i));
        const auto items = db().packTable->GetRandomItemData(pack->id);
        ASSERT_EQ(items.size(), 1u);
        ++hits[items[0].idItem];
        ++counts[items[0].count];
    }
    for (std::size_t i = 0; i < rows.size(); ++i)
        ExpectShare(hits[rows[i]->idItem], kDraws, weights[i] / 10.0, "row " + std::to_string(i));
    // ExpectShare tolerates one hit at weight 0, so the row that must not be drawn gets an exact
    // check.
    EXPECT_EQ(hits[rows[1]->idItem], 0);
    // The expected map borrows its values from counts, so this compares the keys alone: a count of
    // 1 or 5 would add a key and fail. The next line checks how often each count came up.
    EXPECT_EQ(counts, (std::map<int, int>{{2, counts[2]}, {3, counts[3]}, {4, counts[4]}}));
    for (int c : {2, 3, 4}) ExpectShare(counts[c], kDraws, 1.0 / 3, "count " + std::to_string(c));
}

TEST_F(ChestDraws, APackLeftEmptyOrLinkedToItselfGivesNothingAndDrawsAgainAfter) {
    const PackRecord* pack = nullptr;
    for (const PackRecord& p : db().packTable->Rows())
        if (p.code == "CardsCommonR1_2_4") pack = &p;
    ASSERT_NE(pack, nullptr);
    auto rows = db().itemPackTable->GetAllRecordsFromPack(pack->id, false);
    ASSERT_FALSE(rows.empty());
    // Tanks whose next step takes no cards: the card filter leaves the pack without rows.
    std::vector<std::pair<ItemRecord*, int>> prices;
    for (const ItemPackRecord* row : rows) {
        const TankRecord* tank = db().tankTable->GetRecordByItemId(row->idItem);
        ASSERT_NE(tank, nullptr);
        // The card price belongs to the item of the tank's current upgrade step, not to the tank's
        // own item, so two lookups are needed to reach it.
        ItemRecord* level = db().itemTable->GetRecordById(db().tankUpgradeTable->GetCurrentTankUpgradeRecord(tank->id)->idItem);
        prices.emplace_back(level, level->cardCost);
        level->cardCost = 0;
    }
    EXPECT_TRUE(db().packTable->GetRandomItemData(pack->id).empty());
    // The prices must be back before the next draw, or the card filter would empty the pack again.
    for (auto [level, price] : prices) level->cardCost = price;
    EXPECT_EQ(db().packTable->GetRandomItemData(pack->id).size(), 1u) << "the pack is still drawable afterwards";
    // A row that names the pack itself is refused as a cycle, and the pack is drawable once the row is mended.
    LogLines log;
    const int card = rows[0]->idItem;
    const int weight = rows[0]->weight;
    // With the other rows at weight 0, the draw can only land on row 0, which then leads back to
    // the pack's own item.
    for (ItemPackRecord* row : rows) row->weight = 0;
    rows[0]->weight = 1;
    rows[0]->idItem = pack->idItem;
    EXPECT_TRUE(db().packTable->GetRandomItemData(pack->id).empty());
    EXPECT_TRUE(log.Has("Find cycle link in idPack = " + std::to_string(pack->id)));
    rows[0]->idItem = card;
    rows[0]->weight = weight;
    // The other rows still have weight 0, so the mended row is the one possible result and the
    // card can be compared exactly.
    const auto drawn = db().packTable->GetRandomItemData(pack->id);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].idItem, card);
}

TEST_F(ChestDraws, ACapOnDifferentCardsKeepsEveryCard) {
    std::vector<ItemData> cards;
    int id = 0;
    for (int count : {1, 1, 2, 3, 4}) cards.push_back({++id, MoneyType::None, count});
    for (int seed = 1; seed <= 50; ++seed) {
        g.random.SeedAll(static_cast<std::uint32_t>(seed));
        // The five entries hold 1 + 1 + 2 + 3 + 4 = 11 cards. A cap of 2 may leave only two
        // entries, but their counts must still add up to 11, whichever ids the seed keeps.
        const auto kept = db().chestTable->CompressData(cards, 2);
        ASSERT_EQ(kept.size(), 2u);
        EXPECT_EQ(kept[0].count + kept[1].count, 11);
    }
    // Merging follows first appearance; money by currency, items by id.
    std::vector<ItemData> main = {{5, MoneyType::None, 2}};
    // Item 5 grows in place from 2 to 3. Coins are new, so they are appended with 10 and then grow
    // to 15; gems share idItem 0 with them but stay a separate entry.
    ApplyOneListToOther({{0, MoneyType::Coins, 10}, {5, MoneyType::None, 1}, {0, MoneyType::Coins, 5}, {0, MoneyType::Gems, 1}},
                        main);
    EXPECT_EQ(main, (std::vector<ItemData>{{5, MoneyType::None, 3}, {0, MoneyType::Coins, 15}, {0, MoneyType::Gems, 1}}));
}

TEST_F(ChestDraws, AChestWithoutCapsStillListsMoneyFirstAndDropsCardsNoStepCanUse) {
    const int tutorial = g.settings.tutorialChestId;
    // Guards the premise: four zeros mean no cap on different cards, and the rest says nothing
    // about that case if the shipped chest changes.
    ASSERT_EQ(db().chestTable->GetRecordById(tutorial)->maxDifferentCards, (std::array<int, 4>{0, 0, 0, 0}));
    auto items = db().chestTable->GetChestItems(tutorial);
    ASSERT_GE(items.size(), 2u);
    EXPECT_EQ(items.front().idItem, 0) << "money comes first";
    for (std::size_t i = 1; i < items.size(); ++i) EXPECT_NE(items[i].idItem, 0);
    // A tank whose next step takes no cards gets none from the chest.
    const int card = items[1].idItem;
    const TankRecord* tank = db().tankTable->GetRecordByItemId(card);
    ASSERT_NE(tank, nullptr);
    db().itemTable->GetRecordById(db().tankUpgradeTable->GetCurrentTankUpgradeRecord(tank->id)->idItem)->cardCost = 0;
    // This call draws again, so the card could turn up at another position; the whole list is
    // searched for it.
    items = db().chestTable->GetChestItems(tutorial);
    EXPECT_TRUE(std::none_of(items.begin(), items.end(), [&](const ItemData& d) { return d.idItem == card; }));
}

TEST_F(ChestDraws, OpeningAtOnceCostsTheShareOfTimeLeft) {
    ChestRecord& chest = *db().chestTable->GetRecordById(100);
    chest.timeToOpen = 3600;
    db().itemTable->GetRecordById(chest.idItem)->cost = 20;
    UserTable& users = *g.user->user;
    users.SetChestToSlot(1, chest.id);
    MoneyType money = MoneyType::None;
    int cost = -1;
    db().chestTable->GetChestCostInSlot(1, money, cost);
    EXPECT_EQ(std::pair(money, cost), std::pair(MoneyType::Gems, 20)) << "not started: the full price";
    users.StartOpenChestInSlot(1);
    // With 900 of 3600 seconds left the price is 20 * 900 / 3600 = 5. One second left is worth far
    // less than one gem but still costs 1, so the share is rounded up; at 3600 it is free.
    for (auto [elapsed, price] : {std::pair{2700.0, 5}, {3599.0, 1}, {3600.0, 0}}) {
        // Counts from the stored start time, so each case stands alone and does not add to the one
        // before.
        g.clock.Set(g.Me().idChestStartOpenTimeSlot1.AddSeconds(elapsed));
        db().chestTable->GetChestCostInSlot(1, money, cost);
        EXPECT_EQ(cost, price) << elapsed << " s after the start";
    }
    // Slot 2 holds no chest. The variables still carry the last answer for slot 1, so None and 0
    // show that both are overwritten.
    db().chestTable->GetChestCostInSlot(2, money, cost);
    EXPECT_EQ(std::pair(money, cost), std::pair(MoneyType::None, 0));
    // The range shown before opening: 0/0 for a kind the chest lacks.
    EXPECT_TRUE(db().chestTable->GetMinMaxDataFromChest(100, ChestPackTypes::EpicTank, MoneyType::None).IsZero());
    const MinMaxData coins = db().chestTable->GetMinMaxDataFromChest(100, ChestPackTypes::Money, MoneyType::Coins);
    EXPECT_EQ(coins, (MinMaxData{20, 40}));
}

}  // namespace
}  // namespace data::testing
