/*
 * Checks the rules of play on the player tables: money, purchases, chests, keys, stakes, cards,
 * skill trees, shop slots, missions and ratings. The fixture gives each test a new ShippedGame;
 * the test puts the player record into a chosen state, calls a table method and reads the result
 * from the record, the rows or the events it collected. Time comes from g.clock, which tests set
 * or advance by hand, so hours pass without waiting. Where it matters what reached the file,
 * g.OpenPlayer() loads the player again.
 */
#include "DataFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace data::testing {
namespace {

class PlayerRules : public ::testing::Test {
protected:
    // Gives the records themselves and not copies, so a test can change a rule for itself, as the
    // chest test does with timeToOpen.
    DBManager& db() { return *g.game; }
    // Looks the table up through g.user at each call, so it is still right after OpenPlayer, when
    // a reference kept from before should not be used.
    UserTable& users() { return *g.user->user; }
    UserInventoryTable& inventory() { return *g.user->userInventory; }
    // The pair of tank and level must exist in the upgrade table, because the result is
    // dereferenced without a check. Level 0 is valid and stands for the unlocked tank itself.
    const TankUpgradeRecord& Level(int tank, int level) {
        return *db().tankUpgradeTable->GetTankUpgradeRecordByTankAndLevel(tank, level, false);
    }
    ShippedGame g;
};

TEST_F(PlayerRules, CurrenciesMoveWithTheirEventsAndWithoutABalanceCheckOnRemoval) {
    std::vector<std::string> events;
    UserTable::onSetUserCoins.Add([&](int c) { events.push_back("set " + std::to_string(c)); });
    UserTable::onAddUserCoins.Add([&](int n, IncomeMoneyReasons) { events.push_back("add " + std::to_string(n)); });
    users().onMoneyUpdate.Add([&](UserRecord&) { events.push_back("money"); });
    g.Me().coins = 20;
    g.Me().Save();
    // Neither writing the field directly and saving nor adding 0 raises an event, so the list is
    // still empty after this call.
    users().AddCoins(0, IncomeMoneyReasons::MatchEnd);
    EXPECT_TRUE(events.empty());
    users().AddCoins(5, IncomeMoneyReasons::MatchEnd);
    // The order is fixed: first the new balance (20 + 5 = 25), then the money update, and last the
    // amount added.
    EXPECT_EQ(events, (std::vector<std::string>{"set 25", "money", "add 5"}));
    users().RemoveCoins(50, OutcomeMoneyReasons::None);
    // 25 - 50 is stored as it is. Callers that must not overdraw have to compare the balance
    // themselves before removing.
    EXPECT_EQ(g.Me().coins, -25);
    // 2147483000 + 2000 would be 1353 above the largest int, so the sum is held at 2147483647.
    g.Me().coins = 2147483000;
    users().AddCoins(2000, IncomeMoneyReasons::IapShop);
    EXPECT_EQ(g.Me().coins, 2147483647) << "sums stop at the top instead of overflowing";
}

TEST_F(PlayerRules, ExperienceGrantsEveryLevelPassedInOrder) {
    std::vector<std::string> events;
    UserTable::onSetUserLevel.Add([&](int l) { events.push_back("level " + std::to_string(l)); });
    users().onLevelUp.Add([&](int l) { events.push_back("up " + std::to_string(l)); });
    const int coins = g.Me().coins;
    users().AddExp(db().playerLevelTable->GetRecordById(3)->exp);
    EXPECT_EQ(g.Me().playerLevel, 3);
    // The level is set once, with its final value, while onLevelUp runs for each level passed. One
    // grant from level 1 to 3 therefore gives one "level" event and two "up" events.
    EXPECT_EQ(events, (std::vector<std::string>{"level 3", "up 2", "up 3"}));
    // The coins of level 2 are paid as well as those of level 3, although the player never stops
    // at level 2.
    EXPECT_EQ(g.Me().coins,
              coins + db().playerLevelTable->GetRecordById(2)->addCoins + db().playerLevelTable->GetRecordById(3)->addCoins);
}

TEST_F(PlayerRules, BuyingPaysFirstAndGrantsAfter) {
    const ItemRecord& level1 = *db().itemTable->GetRecordById(Level(5, 1).idItem);  // Warden, Uncommon
    inventory().AddItem(5, 1 + level1.cardCost, IncomeItemReasons::Cheat);          // unlock, then the cards of level 1
    // Unlocking uses up one card and adds the level 0 item, so exactly cardCost cards are left for
    // the purchase below.
    ASSERT_TRUE(inventory().HasItem(Level(5, 0).idItem));
    // One coin short: the purchase must fail without touching the cards. After AddCoins(1) the
    // balance equals the price, which is enough and leaves 0.
    g.Me().coins = level1.cost - 1;
    g.Me().Save();
    EXPECT_FALSE(users().BuyItem(level1.id, OutcomeMoneyReasons::TankUpgrade));
    EXPECT_EQ(inventory().GetItemCount(5), level1.cardCost);
    users().AddCoins(1, IncomeMoneyReasons::MatchEnd);
    EXPECT_TRUE(users().BuyItem(level1.id, OutcomeMoneyReasons::TankUpgrade));
    EXPECT_EQ(g.Me().coins, 0);
    EXPECT_EQ(inventory().GetItemCount(5), 0) << "the cards of the tank, not of the level item";
    EXPECT_TRUE(inventory().HasItem(level1.id));
    EXPECT_GT(g.Me().exp, 0) << "the level's reward";
    // Money type None grants for free; an exchange adds coins and no row.
    EXPECT_TRUE(users().BuyItem(Level(9, 3).idItem, 999999, 999, MoneyType::None, 1, OutcomeMoneyReasons::None));
    const ItemRecord& exchange = *db().itemTable->GetRecordsByType(ItemType::ConvertGemsToCoins)[0];
    const int before = g.Me().coins;
    // Enough for exactly three lots. The 1000 passed below is the yield of one lot, so the coins
    // grow by 3 * 1000.
    g.Me().gems = 3 * exchange.cost;
    EXPECT_TRUE(users().BuyItem(exchange.id, exchange.cost, 1000, MoneyType::Gems, 3, OutcomeMoneyReasons::ConvertHardToSoft));
    EXPECT_EQ(g.Me().coins, before + 3000);
    EXPECT_FALSE(inventory().HasItem(exchange.id));
    // A negative price is refused, since subtracting it would add gems.
    EXPECT_FALSE(users().BuyItem(exchange.id, -1, 0, MoneyType::Gems, 1, OutcomeMoneyReasons::None));
}

TEST_F(PlayerRules, APurchaseCutShortAfterThePaymentKeepsNeitherThePaymentNorTheItem) {
    const ItemRecord& level1 = *db().itemTable->GetRecordById(Level(5, 1).idItem);
    inventory().AddItem(5, 1 + level1.cardCost, IncomeItemReasons::Cheat);
    g.Me().coins = level1.cost;
    // Puts the full balance into the file, where the reload after the broken purchase has to find
    // it again.
    g.Me().Save();
    // The game ends the moment the coins are paid and saved, before the cards are taken and the level granted.
    const int handle =
        UserTable::onSpentUserCoins.Add([](int, int, OutcomeMoneyReasons) { throw std::runtime_error("the game ends here"); });
    EXPECT_THROW(users().BuyItem(level1.id, OutcomeMoneyReasons::TankUpgrade), std::runtime_error);
    // The event is static and outlives the player opened here, so a handler left in place would
    // also throw in the purchase that has to succeed below.
    UserTable::onSpentUserCoins.Remove(handle);
    // Reading the file again shows whether the payment, already saved when the handler threw, was
    // undone together with the rest of the purchase.
    g.OpenPlayer();
    EXPECT_EQ(g.Me().coins, level1.cost);
    EXPECT_EQ(inventory().GetItemCount(5), level1.cardCost);
    EXPECT_FALSE(inventory().HasItem(level1.id));
    EXPECT_TRUE(users().BuyItem(level1.id, OutcomeMoneyReasons::TankUpgrade)) << "and the next purchase goes through";
    g.OpenPlayer();
    EXPECT_EQ(g.Me().coins, 0);
    EXPECT_TRUE(inventory().HasItem(level1.id));
}

TEST_F(PlayerRules, SkillPointsAreSpentOnlyWhenEarned) {
    // What can be spent is skillPoints minus totalSpentSkillPoints: 12 - 8 = 4 does not cover 5,
    // so nothing happens. With 13 points the difference is 5, and the spent total rises to 13.
    g.Me().skillPoints = 12;
    g.Me().totalSpentSkillPoints = 8;
    users().SpentSkillPoints(5, OutcomeMoneyReasons::SkillUpgrade);
    EXPECT_EQ(g.Me().totalSpentSkillPoints, 8);
    g.Me().skillPoints = 13;
    users().SpentSkillPoints(5, OutcomeMoneyReasons::SkillUpgrade);
    EXPECT_EQ(g.Me().totalSpentSkillPoints, 13);
}

TEST_F(PlayerRules, ChestSlotsOpenOnTimeAndHurryByHalfAnHour) {
    ChestRecord& chest = *db().chestTable->GetRecordById(101);
    chest.timeToOpen = 3600;
    users().SetChestToSlot(1, 7);
    users().SetChestToSlot(3, chest.id);
    // Slots 1 and 3 are taken, which leaves 0 and 2: the lowest free slot is reported and two are
    // counted.
    EXPECT_EQ(users().GetFreeChestSlot(), 0);
    EXPECT_EQ(users().GetFreeChestSlotCount(), 2);
    const DateTime noon = DateTime::FromCivil(2026, 3, 10, 12, 0, 0);
    g.clock.Set(noon);
    users().StartOpenChestInSlot(3);
    // Slot 0 is empty, so the call does nothing and its start time stays unset.
    users().StartOpenChestInSlot(0);
    EXPECT_TRUE(g.Me().idChestStartOpenTimeSlot0.IsUnset());
    g.clock.Set(noon.AddSeconds(3599));
    // 3599 of 3600 seconds have passed, so one is left. The chest is ready at exactly 3600, and
    // the timer then reads 0.
    EXPECT_DOUBLE_EQ(users().GetChestTimerInSlot(3), 1);
    EXPECT_FALSE(users().IsChestReadyInSlot(3));
    g.clock.Set(noon.AddSeconds(3600));
    EXPECT_TRUE(users().IsChestReadyInSlot(3));
    EXPECT_EQ(users().GetChestTimerInSlot(3), 0);
    g.clock.Set(noon.AddSeconds(600));
    users().DecreaseChestTimerInSlot(3);
    // Hurrying moves the start time back by 1800 seconds and leaves the chest record alone. With
    // 600 seconds passed, 2400 now count, and 3600 - 2400 = 1200 remain.
    EXPECT_EQ(g.Me().idChestStartOpenTimeSlot3, noon.AddSeconds(-1800));
    EXPECT_DOUBLE_EQ(users().GetChestTimerInSlot(3), 1200);
    // The items come out although 1200 seconds remain, so this call does not check the timer. It
    // empties the slot, which is why a second call returns nothing.
    EXPECT_TRUE(users().GetItemsFromChestInSlot(3).has_value());
    EXPECT_EQ(users().GetChestInSlot(3), 0);
    EXPECT_FALSE(users().GetItemsFromChestInSlot(3).has_value());
}

TEST_F(PlayerRules, TheChestCircleRepeats) {
    g.settings.chestCircle = {ItemRarity::Common, ItemRarity::Common, ItemRarity::Rare};
    // The index lies beyond the three entries. The first draw is entry 0 and not 5 % 3 = 2, which
    // would be the Rare one; after the third entry the circle starts over.
    g.Me().chestCircleIndex = 5;
    std::vector<ItemRarity> drawn;
    for (int i = 0; i < 4; ++i) drawn.push_back(users().GetRandomChestCircleRarity());
    EXPECT_EQ(drawn, (std::vector<ItemRarity>{ItemRarity::Common, ItemRarity::Common, ItemRarity::Rare, ItemRarity::Common}));
}

TEST_F(PlayerRules, TheKeyBankRefillsByWholeHours) {
    const DateTime now = DateTime::FromCivil(2026, 3, 10, 12, 0, 0);
    g.clock.Set(now);
    g.Me().keysInBankCount = 15;
    g.Me().lastRestoreKeyTime = now.AddSeconds(-(2 * 3600 + 40 * 60));
    users().UpdateKeysInBank();
    // Only the two whole hours of the 2:40 count, at two keys each: 15 + 4 = 19. The other 40
    // minutes stay in the restore time, so the next refill is 20 minutes away.
    EXPECT_EQ(g.Me().keysInBankCount, 19);
    EXPECT_EQ(g.Me().lastRestoreKeyTime, now.AddSeconds(-40 * 60));
    EXPECT_DOUBLE_EQ(users().TimeToUpdateKeysInBank(), 20 * 60);
    g.clock.Advance(30 * 60);
    // The time left goes negative when a refill is overdue; reading it does not refill the bank.
    EXPECT_DOUBLE_EQ(users().TimeToUpdateKeysInBank(), -10 * 60);
    users().UpdateKeysInBank();
    // 70 minutes have passed since the restore time, which is one whole hour. 19 + 2 would be 21,
    // but the bank stops at 20, and a full bank has no waiting time.
    EXPECT_EQ(g.Me().keysInBankCount, 20);
    EXPECT_EQ(users().TimeToUpdateKeysInBank(), 0);
    // Taking from a full bank starts the clock; taking more than it holds takes what it holds.
    EXPECT_EQ(users().GetKeysFromBank(2), 2);
    EXPECT_EQ(g.Me().lastRestoreKeyTime, g.clock.UtcNow());
    g.Me().keysInBankCount = 2;
    EXPECT_EQ(users().GetKeysFromBank(3), 2);
    EXPECT_EQ(users().GetKeysFromBank(3), 0);
}

TEST_F(PlayerRules, TheStakeMovesRatingRankAndStreak) {
    g.Me().playerRating = 5;
    g.Me().playerRank = 2;  // the first rank above the bot-only ones, where a loss costs rating
    g.Me().winLoseCount = 3;
    users().MakeBet();
    users().LiquidateBet(0);
    EXPECT_EQ(g.Me().playerRating, 0) << "never below 0";
    EXPECT_EQ(g.Me().playerRank, 0);
    // A loss ends a winning streak at once: the count goes from 3 to -1 and not to 2. The next
    // loss makes it -2, and a win later turns it to 1.
    EXPECT_EQ(g.Me().winLoseCount, -1);
    users().LiquidateBet(1);
    EXPECT_EQ(g.Me().winLoseCount, -1) << "no stake, no change";
    // A win across the threshold of rank 2 (60) re-ranks and opens the third slot.
    g.Me().playerRating = 50;
    g.Me().playerRank = 1;
    users().MakeBet();
    users().MakeBet();  // the first stake is settled as a loss, which costs nothing at a bot-only rank
    EXPECT_EQ(g.Me().playerRating, 50);
    EXPECT_EQ(g.Me().playerRank, 1);
    EXPECT_EQ(g.Me().winLoseCount, -2);
    // The win is worth 15 here: 58 + 15 = 73, which crosses 60. Rank, slot count and best rating
    // all follow in the same call.
    g.Me().playerRating = 58;
    users().LiquidateBet(1);
    EXPECT_EQ(g.Me().playerRating, 73);
    EXPECT_EQ(g.Me().playerRank, 2);
    EXPECT_EQ(g.Me().tankSlotCount, 3);
    EXPECT_EQ(g.Me().winLoseCount, 1);
    EXPECT_EQ(g.Me().maxPlayerRaiting, 73);
    // The rewards reached are recorded once.
    EXPECT_EQ(g.user->userRaitingReward->GetState(1), UserRaitingRewardTable::RaitingRewardStates::NotComplete);
    g.user->userRaitingReward->Complete(1);
    // A high rating reaches reward 1 again, but a reward already completed must not go back to
    // NotComplete.
    g.user->userRaitingReward->CheckRaiting(1000);
    EXPECT_EQ(g.user->userRaitingReward->GetState(1), UserRaitingRewardTable::RaitingRewardStates::Complete);
    // No reward has this id, so nothing is recorded and the state is NotFound.
    g.user->userRaitingReward->Add(9999);
    EXPECT_EQ(g.user->userRaitingReward->GetState(9999), UserRaitingRewardTable::RaitingRewardStates::NotFound);
}

TEST_F(PlayerRules, DecksKeepTheirSlots) {
    users().SetCurrentTankStorage(2);
    users().SetPlayerTankToSlot(42, 1);
    EXPECT_EQ(g.Me().idTankUpgradeSlot1, 42);
    // A change goes both to the active slot and to the stored deck; the last two digits name deck
    // 2 and slot 1. Switching to deck 0 then loads that deck's own empty slot.
    EXPECT_EQ(g.Me().idTankUpgradeStorageSlot21, 42);
    users().SetCurrentTankStorage(0);
    EXPECT_EQ(g.Me().idTankUpgradeSlot1, 0);
}

TEST_F(PlayerRules, CardsUnlockATankOnceAndCrewCountsByCall) {
    int newTanks = 0;
    inventory().onNewTankListUpdate.Add([&] { ++newTanks; });
    inventory().AddItem(2, 5, IncomeItemReasons::Cheat);
    // The first cards unlock the tank and put it on the list of new tanks. The second batch only
    // adds cards, so the event count stays at 1.
    EXPECT_EQ(inventory().newTankList, (std::vector<int>{2}));
    inventory().AddItem(2, 5, IncomeItemReasons::Cheat);
    EXPECT_EQ(newTanks, 1);
    const int crew = g.Me().tankCrew;
    inventory().AddItem(db().itemTable->GetRecordByCodeType("TankCrew2", ItemType::TankCrew)->id, 3, IncomeItemReasons::Buy);
    // Three items are added in one call, yet the crew grows by one: it counts calls and not the
    // amount.
    EXPECT_EQ(g.Me().tankCrew, crew + 1);
    // Removing more than there is stops at 0 and does not go negative.
    inventory().RemoveItem(2, 100);
    EXPECT_EQ(inventory().GetItemCount(2), 0);
    EXPECT_NE(inventory().GetObjectByItemId(2), nullptr) << "the row stays";
}

TEST_F(PlayerRules, BranchTreesFollowTheWeakestTreeOfTheirClass) {
    auto tree = [&](const char* code) { return db().skillTreeTable->GetRecordByCode(code)->idItem; };
    const int levels[] = {3, 1, 2, 1, 1};
    const char* codes[] = {"MBT1", "MBT2", "MBT3", "MBT4", "MBT5"};
    for (int i = 0; i < 5; ++i) inventory().AddItem(tree(codes[i]), levels[i], IncomeItemReasons::Buy);
    // The levels are 3, 1, 2, 1 and 1, and the lowest decides, so MBT6 stands at 1. Raising the
    // three weakest gives 3, 2, 2, 2, 2 and lifts it to 2.
    EXPECT_EQ(inventory().GetItemCount(tree("MBT6")), 1);
    for (const char* code : {"MBT2", "MBT4", "MBT5"}) inventory().AddItem(tree(code), 1, IncomeItemReasons::Buy);
    EXPECT_EQ(inventory().GetItemCount(tree("MBT6")), 2);
    inventory().RemoveItem(tree("MBT3"), 1);
    // The branch tree also follows downwards: MBT3 falls back to 1 and takes MBT6 with it. LT6
    // belongs to another class and is not affected.
    EXPECT_EQ(inventory().GetItemCount(tree("MBT6")), 1);
    EXPECT_EQ(inventory().GetItemCount(tree("LT6")), 0);
    // A tree with conditions MBT and Light applies only to a deck with both.
    inventory().AddItem(tree("MBLT1"), 2, IncomeItemReasons::Buy);
    const auto trees = inventory().GetActiveSkillTrees();
    const int mbt = 4, light = 1;
    // Counts the armour skills that a Light tank gets from the same trees, so only the deck
    // differs between the two checks.
    auto armour = [&](std::vector<int> deck) {
        int found = 0;
        for (const SkillParam& p : inventory().GetActiveSkillsByTankType(TankTypes::Light, trees, deck))
            found += p.idSkill == static_cast<int>(SkillType::IncArmor);
        return found;
    };
    EXPECT_EQ(armour({light}), 0);
    EXPECT_EQ(armour({mbt, light}), 1);
}

TEST_F(PlayerRules, ShopSlotsOfferDifferentCardsAndSellOnce) {
    users().SetCurrentTankStorage(0);
    g.Me().playerRank = 4;  // three open slots
    g.Me().coins = 100000;
    g.Me().gems = 10000;
    for (int tank : {1, 2, 3, 4, 5, 6, 7, 8, 12}) inventory().AddItem(tank, 1, IncomeItemReasons::Cheat);
    g.user->userTankShopSlotTable->GenerateAllSlots(g.settings);
    auto& slots = *g.user->userTankShopSlotTable;
    ASSERT_EQ(slots.Count(), 5);
    // A set drops duplicates, so three entries after three open slots mean three different cards.
    std::set<int> offered;
    for (int id = 1; id <= 3; ++id) {
        ASSERT_GT(slots.GetObjectById(id)->idItem, 0) << id;
        offered.insert(slots.GetObjectById(id)->idItem);
    }
    EXPECT_EQ(offered.size(), 3u);
    // All five slot rows exist, but those not yet open carry item 0.
    EXPECT_EQ(slots.GetObjectById(4)->idItem, 0);
    EXPECT_EQ(slots.GetObjectById(5)->idItem, 0);
    EXPECT_EQ(g.Me().shopTankSlotsGenerationDate, g.clock.UtcNow());
    EXPECT_TRUE(slots.BuySlot(2));
    EXPECT_FALSE(slots.BuySlot(2));
}

TEST_F(PlayerRules, MissionsCountRoundsAndCloseAFrameLater) {
    engine::World world;
    auto& host = world.createObject("app").addComponent<RoutineHost>();
    g.user->SetApplicationHost(&host);
    auto& missions = *g.user->userMissionTable;
    auto& targets = *g.user->userMissionTargetTable;
    const UserMissionRecord* row = missions.GetRecordByGroup(1);
    ASSERT_NE(row, nullptr) << "the first mission is added on the first run";
    const int goal = db().missionTargetTable->GetMissionTargets(row->idMission)[0]->param;
    // One round more than the goal: progress stops at the goal and does not count past it.
    for (int i = 0; i < goal + 1; ++i) targets.AddTargetType(MissionTargetTypes::PlayRound, 1);
    EXPECT_EQ(targets.GetMissionTargets(row->idMission)[0]->completeParam, goal);
    // Reaching the goal does not close the mission at once. That work waits for the application
    // host, so frames must run before the end date is set.
    EXPECT_TRUE(missions.IsMissionActiveByGroup(1));
    world.frame(0.02);
    world.frame(0.02);
    EXPECT_FALSE(missions.GetRecordByGroup(1)->dateEnd.IsUnset());
    EXPECT_TRUE(missions.IsMissionCompleteByGroup(1));
    // It began today, so the next one begins at the next midnight.
    g.clock.Advance(1);
    EXPECT_NE(missions.TakeRewardIdChest(1), 0);
    // Fetched again, because taking the reward puts the next mission in this group.
    const UserMissionRecord* next = missions.GetRecordByGroup(1);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->dateBegin, g.clock.LocalNow().Date().AddDays(1));
    EXPECT_GT(missions.GetTimeToNextMission(1), 0);
    // The host lives in the local world, which is destroyed before the fixture's player, so the
    // player must let go of it here.
    g.user->SetApplicationHost(nullptr);
}

TEST_F(PlayerRules, TheLeaderboardCacheTracksPlacesAndThePreferredTanksSlide) {
    auto& cache = *g.user->userPlayersRaiting;
    cache.localUserId = [] { return std::string("me"); };
    cache.ApplyRaitings({{1, 10, 1, 0, "a", "A", false}, {1, 9, 2, 0, "b", "B", false}, {1, 1, 60, 0, "m", "me", false}},
                        PlayerRaitingRecordTypes::All);
    auto all = cache.GetAllRecords(PlayerRaitingRecordTypes::All);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->playerId, "B");
    cache.ApplyRaitings({{1, 10, 4, 0, "b", "B", false}, {1, 10, 7, 0, "me", "me", false}}, PlayerRaitingRecordTypes::All);
    all = cache.GetAllRecords(PlayerRaitingRecordTypes::All);
    // A is missing from the second batch and is gone from the list, so a new batch replaces the
    // old rows.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->playerId, "B");
    // The delta is the old place minus the new one, so climbing is positive: B goes from 2 to 4
    // (-2), the local player from 60 to 7 (53).
    EXPECT_EQ(all[1]->deltaPosition, -2);
    EXPECT_EQ(all[0]->deltaPosition, 53);
    auto& preferred = *g.user->userPreferredTank;
    for (int i = 0; i < 32; ++i) preferred.ApplyTank(i % 2 ? 5 : 9);
    // 32 entries go in, 16 for each tank, but only 30 are kept, which leaves 15 of each.
    EXPECT_EQ(preferred.Count(), 30);
    EXPECT_EQ(preferred.GetTanks(), (std::map<int, int>{{5, 15}, {9, 15}}));
}

}  // namespace
}  // namespace data::testing
