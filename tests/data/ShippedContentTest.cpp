// The shipped game data holds every promise that the code of the game relies on.
#include "DataFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace data::testing {
namespace {

// Ranks have the ids 0 to 12, so kRanks - 1 is the highest one and loops run below kRanks.
constexpr int kRanks = 13;

// Gives each test its own freshly loaded game, so a test that spends coins or plays matches, such
// as the tutorial one, does not disturb the others. The small helpers turn ids into records, which
// keeps the long chains of links in the tests readable.
class ShippedContent : public ::testing::Test {
protected:
    DBManager& db() { return *g.game; }
    // A missing id throws with its number, and GoogleTest reports that as a failure of the running
    // test. Callers can therefore use the reference without a null check of their own.
    ItemRecord& Item(int id) {
        ItemRecord* item = db().itemTable->GetRecordById(id);
        if (!item) throw std::runtime_error("no item " + std::to_string(id));
        return *item;
    }
    // Callers take element l as upgrade level l and front() as level 0. The test of tanks and
    // prices checks that order and that there are ten levels.
    std::vector<TankUpgradeRecord*> Levels(int tank) { return db().tankUpgradeTable->GetAllUpgradesForTank(tank); }
    // A level 0 without a card price cannot be unlocked by collecting cards. Elsewhere this is
    // tied to the chests: such a tank lies in none of them.
    bool StoreOnly(const TankRecord& tank) { return Item(Levels(tank.id).front()->idItem).cardCost == 0; }
    // The first entry of the start cards decides which tank this is, so reordering that list moves
    // the start tank. With an empty list, at(0) throws.
    TankRecord& StartTank() { return *db().tankTable->GetRecordByItemId(g.settings.TanksCardsOnStart.at(0).cardId); }

    ShippedGame g;
};

TEST_F(ShippedContent, TheFileHoldsTheTwentyTablesWithTheirColumnNames) {
    const std::string version = DBManager::ReadVersion(ShippedData());
    SQLiteDB2 file;
    // Opened without the create flag, so a wrong version or file name raises an error instead of
    // making an empty database.
    file.Open((ShippedData() / DBManager::DatabaseFileName(version)).string(), false);
    // The mission tables are not in this list: their rows come from asset folders, which the
    // mission test reads. A new table in the database file has to be added here to be checked.
    const std::vector<const DBTable*> tables = {db().itemTable.get(),
                                                db().tankTable.get(),
                                                db().weaponTable.get(),
                                                db().abilityTable.get(),
                                                db().packTable.get(),
                                                db().playerRankTable.get(),
                                                db().playerLevelTable.get(),
                                                db().gameArenaTable.get(),
                                                db().itemPackTable.get(),
                                                db().tankUpgradeTable.get(),
                                                db().tankUpgradeRewardTable.get(),
                                                db().tankUpgradeAbilityTable.get(),
                                                db().chestTable.get(),
                                                db().chestPackTable.get(),
                                                db().chestPlayerRankTable.get(),
                                                db().gameArenaPlayerRankTable.get(),
                                                db().skillTreeTable.get(),
                                                db().skillTable.get(),
                                                db().skillTreeConditionTable.get(),
                                                db().raitingRewardTable.get()};
    for (const DBTable* table : tables) {
        auto q = file.PrepareQuery("PRAGMA table_info('" + table->TableName() + "');");
        std::vector<std::string> names;
        while (q->Step()) names.push_back(q->GetString("name"));
        std::vector<std::string> declared;
        for (const ColumnDef& c : table->Columns()) declared.push_back(c.name);
        EXPECT_EQ(names, declared) << table->TableName();
    }
    // The comparison above would still pass if a column were renamed in the file and in the code
    // alike. These spellings are pinned separately; one table that has the column is enough.
    for (const char* column : {"raiting", "autoBreakDelay", "idItemRarity", "useMinBranchValue"}) {
        bool found = false;
        for (const DBTable* table : tables) found |= table->FindColumn(column) != nullptr;
        EXPECT_TRUE(found) << column;
    }
}

// Code and tests refer to some rows by plain number. Renumbering the content must keep these rows
// in place, or tutorial steps and tests would silently work with another tank, ability or chest.
TEST_F(ShippedContent, FixedIdsAreWhatTheCodeExpects) {
    const TankRecord& start = StartTank();
    // Item 12: another visible starter whose five cards unlock it for nothing.
    const ItemRecord& card12 = Item(12);
    EXPECT_EQ(card12.Type(), ItemType::TankCard);
    EXPECT_FALSE(card12.isHidden);
    EXPECT_NE(card12.id, start.idItem);
    const ItemRecord& level0of12 = Item(Levels(db().tankTable->GetRecordByItemId(12)->id).front()->idItem);
    EXPECT_EQ(level0of12.cost, 0);
    EXPECT_LE(level0of12.cardCost, 5);
    EXPECT_GT(level0of12.cardCost, 0);
    // Upgrade 4 is level 0 of the start tank; upgrade 1 a weak tank.
    const TankUpgradeRecord* four = db().tankUpgradeTable->GetRecordById(4);
    ASSERT_NE(four, nullptr);
    EXPECT_EQ(four->idTank, start.id);
    EXPECT_EQ(four->upgradeLevel, 0);
    // Upgrade 1 is the weakest level 0 there is: a Common tank with the fewest hit points.
    const TankUpgradeRecord* one = db().tankUpgradeTable->GetRecordById(1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->upgradeLevel, 0);
    EXPECT_EQ(Item(one->idItem).Rarity(), ItemRarity::Common);
    // Ties are allowed, since the tank of upgrade 1 is itself among the rows. Each tank is
    // compared by its level 0.
    for (const TankRecord& tank : db().tankTable->Rows()) EXPECT_LE(one->hitPoints, Levels(tank.id).front()->hitPoints);
    EXPECT_NE(db().tankUpgradeTable->GetTankUpgradeRecordByTankAndLevel(one->idTank, 1, false), nullptr);
    // Ability 2 is the first row of its kind.
    const AbilityRecord* ability2 = db().abilityTable->GetRecordById(2);
    ASSERT_NE(ability2, nullptr);
    EXPECT_EQ(db().abilityTable->GetRecordByType(ability2->AbilityType())->id, 2);
    auto abilities = db().tankUpgradeAbilityTable->GetAbilitiesForTankUpgrade(4);
    // The assertion also guards the element access in the next line.
    ASSERT_EQ(abilities.size(), 1u) << "the first tutorial battle has one ability";
    EXPECT_EQ(abilities[0]->idAbility, 2);
    EXPECT_NE(db().chestTable->GetRecordById(37), nullptr);
    EXPECT_NE(db().gameArenaTable->GetRecordById(UserTable::kDefaultArena), nullptr);
}

TEST_F(ShippedContent, ArenasHaveUniqueScenesAndTheTutorialMapOpensAtRankZero) {
    std::set<int> scenes;
    for (const GameArenaRecord& arena : db().gameArenaTable->Rows()) {
        EXPECT_GE(arena.idScene, 3);
        // insert reports false for a value already present, so a scene used by two arenas fails
        // here, with its number in the message.
        EXPECT_TRUE(scenes.insert(arena.idScene).second) << arena.idScene;
        EXPECT_EQ(Item(arena.idItem).Type(), ItemType::GameArena);
        EXPECT_FALSE(Item(arena.idItem).code.empty());
    }
    EXPECT_EQ(db().gameArenaTable->Count(), 5);
    // The arena with scene 4 carries the tutorial. A new player has rank 0, so it must be among
    // the arenas open at that rank.
    const GameArenaRecord* tutorial = db().gameArenaTable->GetRecordByIdScene(4);
    ASSERT_NE(tutorial, nullptr);
    const auto open = db().gameArenaPlayerRankTable->GetAllGameArenasByPlayerRank(0);
    EXPECT_NE(std::find(open.begin(), open.end(), tutorial->id), open.end());
}

// Checks each rank on its own and against the one before it. The position in the table must equal
// the id, because other code looks ranks up by either. The rating threshold starts at 0 and rises
// strictly, while the number of shop slots may stay level but not fall.
TEST_F(ShippedContent, RanksAreALadderFromZeroToTwelve) {
    auto& ranks = *db().playerRankTable;
    ASSERT_EQ(ranks.Count(), kRanks);
    std::set<int> slotCounts;
    int previousShopSlots = 0;
    for (int id = 0; id < kRanks; ++id) {
        const PlayerRankRecord* rank = ranks.GetRecordByIndex(id);
        ASSERT_EQ(rank->id, id);
        if (id == 0) {
            EXPECT_EQ(rank->raiting, 0);
        } else {
            EXPECT_GT(rank->raiting, ranks.GetRecordByIndex(id - 1)->raiting);
        }
        EXPECT_LE(rank->minRaiting, rank->raiting);
        // The gain factor is 30 and the loss factor 20, hence the two thirds; up to the rank set
        // for bot-only play the loss factor is 0.
        EXPECT_FLOAT_EQ(rank->formulaK, 30);
        // Below online play a loss costs nothing; above it, two thirds of what a win brings.
        EXPECT_FLOAT_EQ(rank->formulaKDown, id <= g.settings.playingOnlyWithBotOnPlayerRank ? 0 : 20);
        EXPECT_GE(rank->victoryPoints, id == 0 ? 151 : 250);
        EXPECT_LE(rank->victoryPoints, 400);
        EXPECT_EQ(rank->Money(), MoneyType::Coins);
        EXPECT_GT(rank->minCountOnWin, 0);
        EXPECT_LE(rank->minCountOnWin, rank->maxCountOnWin);
        EXPECT_GE(rank->tankSlotCount, 1);
        EXPECT_LE(rank->tankSlotCount, 3);
        slotCounts.insert(rank->tankSlotCount);
        EXPECT_GE(rank->tankCardShopSlotCount, previousShopSlots);
        EXPECT_LE(rank->tankCardShopSlotCount, 5);
        previousShopSlots = rank->tankCardShopSlotCount;
        for (int chest : {rank->idChestShop1, rank->idChestShop2, rank->idChestShop3, rank->idChestShop4})
            EXPECT_NE(db().chestTable->GetRecordById(chest), nullptr) << "rank " << id << " chest " << chest;
        // Battle chests of every rarity of the chest circle.
        std::set<int> rarities;
        for (int chest : db().chestPlayerRankTable->GetChestsByPlayerRank(id)) {
            EXPECT_GT(db().chestTable->GetRecordById(chest)->weight, 0);
            rarities.insert(Item(db().chestTable->GetRecordById(chest)->idItem).rarity);
        }
        for (ItemRarity r : g.settings.chestCircle) EXPECT_TRUE(rarities.contains(static_cast<int>(r))) << "rank " << id;
        EXPECT_FALSE(db().gameArenaPlayerRankTable->GetAllGameArenasByPlayerRank(id).empty());
    }
    // The range check above would pass if every rank had one slot. Comparing the whole set makes
    // sure that one, two and three slots each occur somewhere on the ladder.
    EXPECT_EQ(slotCounts, (std::set<int>{1, 2, 3}));
    for (int slot = 1; slot <= 5; ++slot) EXPECT_NE(ranks.GetRankWhenTankCardSlotOpen(slot), -1) << slot;
    // No rank opens a sixth slot; the search passes the id after the last rank, which has no row.
    EXPECT_EQ(ranks.GetRankWhenTankCardSlotOpen(6), -1);
}

// Levels count from 1 while positions count from 0, so position 0 holds level 1. Its threshold of
// 0 experience puts a new player there at once, and each later threshold is strictly higher.
TEST_F(ShippedContent, LevelsRiseFromOne) {
    auto& levels = *db().playerLevelTable;
    ASSERT_GE(levels.Count(), 10);
    EXPECT_EQ(levels.Count(), 20);
    for (int i = 0; i < levels.Count(); ++i) {
        EXPECT_EQ(levels.GetRecordByIndex(i)->id, i + 1);
        if (i == 0) {
            EXPECT_EQ(levels.GetRecordByIndex(i)->exp, 0);
        } else {
            EXPECT_GT(levels.GetRecordByIndex(i)->exp, levels.GetRecordByIndex(i - 1)->exp);
        }
    }
}

// Follows each tank from its card to its ten upgrade levels and on to the weapon, abilities and
// rewards that those name. Counts are gathered along the way and compared after the loop, where
// the spread over classes and rarities can be judged as a whole.
TEST_F(ShippedContent, TanksHaveCardsLevelsAndPricesThatWork) {
    std::map<int, int> perClass;
    std::set<int> rarities;
    int storeOnly = 0;
    bool visibleEpic = false;
    for (const TankRecord& tank : db().tankTable->Rows()) {
        // Adds the tank's name to each failure reported in this pass of the loop, since the checks
        // below mostly print bare numbers.
        SCOPED_TRACE(tank.tankPrefab);
        const ItemRecord& card = Item(tank.idItem);
        EXPECT_EQ(card.Type(), ItemType::TankCard);
        EXPECT_EQ(card.code, tank.tankPrefab);
        // Text ids begin with ids_, so this demands that the name is stored as plain words and not
        // as a key to translate.
        EXPECT_FALSE(tank.tankName.starts_with("ids_"));
        // These assertions end the whole test on failure, so the class counts below are kept for
        // the three known classes.
        ASSERT_GE(tank.idTankType, 0);
        ASSERT_LE(tank.idTankType, 2);
        ++perClass[tank.idTankType];
        rarities.insert(card.rarity);
        visibleEpic |= card.Rarity() == ItemRarity::Epic && !card.isHidden;
        const auto levels = Levels(tank.id);
        // Asserted rather than expected, because the loop and several other tests index levels by
        // number.
        ASSERT_EQ(levels.size(), 10u);
        const bool store = StoreOnly(tank);
        storeOnly += store;
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const TankUpgradeRecord& u = *levels[l];
            EXPECT_EQ(u.upgradeLevel, static_cast<int>(l));
            const ItemRecord& item = Item(u.idItem);
            EXPECT_EQ(item.Type(), ItemType::TankUpgrade);
            EXPECT_EQ(item.rarity, card.rarity);
            EXPECT_EQ(item.Money(), MoneyType::Coins);
            // Level 0 is unlocked by cards alone and costs no coins. From level 1 on, each step
            // must have a coin price, or upgrading would be free.
            if (l == 0) {
                EXPECT_EQ(item.cost, 0);
            } else {
                EXPECT_GT(item.cost, 0);
            }
            // The card price must be present at all levels or at none, following level 0. A
            // store-only tank that asked for cards at level 3 could not be upgraded, as no chest
            // holds them.
            EXPECT_EQ(item.cardCost > 0, !store);
            EXPECT_LE(db().tankUpgradeAbilityTable->GetAbilitiesForTankUpgrade(u.id).size(), 3u);
            EXPECT_LE(u.activeAbilitySettings.size(), 3u);
            // Level 0 is left out because reaching it is the unlock and not an upgrade. The reward
            // is found by rarity and level, not by tank.
            if (l > 0) {
                EXPECT_NE(db().tankUpgradeRewardTable->GetRecordByType(card.Rarity(), u.upgradeLevel), nullptr);
            }
            // Driving values the tank controller needs.
            EXPECT_GT(u.speed, 20);
            EXPECT_LT(u.speed, 50);
            EXPECT_GE(u.towerRotationSpeed, 25);
            EXPECT_GE(u.rotationSpeed, 35);
            EXPECT_FLOAT_EQ(u.engineTorque, 15000);
            EXPECT_FLOAT_EQ(u.autoBreakDelay, 1);
            EXPECT_GE(u.backwardSpeedPercent, 0.4f);
            EXPECT_GT(u.hitPoints, 300);
            const WeaponRecord* w = db().weaponTable->GetRecordById(u.idWeapon);
            ASSERT_NE(w, nullptr);
            EXPECT_GE(w->maxCapacity, 1);
            EXPECT_GT(w->reloadTime, 0);
            EXPECT_GT(w->timeBetweenShots, 0);
        }
        // The rank passed is kRanks - 1 = 12, the highest, so a tank that opens late counts as
        // being in the chests too.
        const auto cardsAt0 = db().chestPlayerRankTable->GetAllTankCardsOnPlayerRank(kRanks - 1, false);
        const bool inChests = std::find(cardsAt0.begin(), cardsAt0.end(), tank.idItem) != cardsAt0.end();
        EXPECT_EQ(inChests, !store) << "a store-only tank lies in no chest, every other in some";
    }
    // Fifteen tanks, five in each class. Adding a tank changes this and the tank counts in the
    // service tests.
    EXPECT_EQ(perClass, (std::map<int, int>{{0, 5}, {1, 5}, {2, 5}}));
    EXPECT_EQ(rarities.size(), 4u);
    EXPECT_EQ(storeOnly, 1);
    EXPECT_TRUE(visibleEpic);
    EXPECT_LE(db().tankUpgradeTable->GetRecordById(4)->rotationSpeed, 40) << "the tutorial's turn test";
    // Four rarities and the levels 1 to 9 make 36 pairs, and each needs its reward row.
    for (int rarity = 0; rarity < 4; ++rarity)
        for (int level = 1; level < 10; ++level)
            EXPECT_NE(db().tankUpgradeRewardTable->GetRecordByType(static_cast<ItemRarity>(rarity), level), nullptr);
}

// Pairs each tank with every tank of the same class and rarity, itself included, in both
// directions and at equal level. Raising one tank's damage or hit points can therefore break its
// pairing with several others, so such values have to be tuned as a group.
TEST_F(ShippedContent, EqualsDieToFourToSevenHits) {
    for (const TankRecord& a : db().tankTable->Rows())
        for (const TankRecord& b : db().tankTable->Rows()) {
            if (a.idTankType != b.idTankType || Item(a.idItem).rarity != Item(b.idItem).rarity) continue;
            for (int level = 0; level < 10; ++level) {
                const TankUpgradeRecord* shooter = db().tankUpgradeTable->GetTankUpgradeRecordByTankAndLevel(a.id, level, false);
                const TankUpgradeRecord* target = db().tankUpgradeTable->GetTankUpgradeRecordByTankAndLevel(b.id, level, false);
                const int damage = db().weaponTable->GetRecordById(shooter->idWeapon)->damage;
                for (float armour : {target->armorFront, target->armorSide}) {
                    // The armour value is the share of the damage that gets through, so a smaller
                    // number protects better. With 1000 hit points and 200 damage, armour 1 gives
                    // 5 hits, and armour 0.8 gives 1000 / 160 = 6.25, rounded up to 7. Rounding up
                    // counts the last shot in full.
                    const int hits = static_cast<int>(std::ceil(target->hitPoints / (damage * armour)));
                    EXPECT_GE(hits, 4) << a.tankPrefab << " on " << b.tankPrefab << " level " << level;
                    EXPECT_LE(hits, 7) << a.tankPrefab << " on " << b.tankPrefab << " level " << level;
                }
            }
        }
}

TEST_F(ShippedContent, AbilitiesAreAllInUseWithTheirAssets) {
    ASSERT_EQ(db().abilityTable->Count(), kAbilityTypeCount);
    std::set<std::string> codes;
    std::set<int> used;
    // Collected first, so that an ability which no tank upgrade links to can be found in the loop
    // below.
    for (const TankUpgradeAbilityRecord& link : db().tankUpgradeAbilityTable->Rows()) used.insert(link.idAbility);
    for (const AbilityRecord& ability : db().abilityTable->Rows()) {
        // Kinds count from 0 and ids from 1: the ability of kind 0 has id 1. Together with the row
        // count, this leaves one place for each kind.
        EXPECT_EQ(ability.id, ability.idAbilityType + 1);
        EXPECT_TRUE(codes.insert(ability.code).second);
        ASSERT_NE(ability.activeAbilitySettings, nullptr) << ability.code;
        EXPECT_EQ(ability.activeAbilitySettings->code, ability.code);
        // The reload time is stored both in the asset and in the database row. The loaded asset
        // must carry the row's number, so tuning it in the asset alone has no effect.
        EXPECT_FLOAT_EQ(ability.activeAbilitySettings->reloadTime, ability.reloadTime) << "the database wins";
        const ItemRecord& item = Item(ability.idItem);
        EXPECT_EQ(item.Type(), ItemType::Ability);
        EXPECT_FALSE(item.name.empty());
        EXPECT_FALSE(item.description.empty());
        EXPECT_TRUE(used.contains(ability.id)) << ability.code;
    }
    // The loop has matched each row with an asset; equal counts show that no further asset is left
    // over.
    EXPECT_EQ(db().AbilityAssets().size(), static_cast<std::size_t>(kAbilityTypeCount));
}

// Walks from a chest to its pack rows and from each pack to the item rows it may give. The type
// written on the pack row must agree with what the pack really contains, because the type is
// stored apart from the contents and the two can drift.
TEST_F(ShippedContent, ChestsHoldOnlyCardsCoinsAndGemsInTaggedPacks) {
    for (const ChestRecord& chest : db().chestTable->Rows()) {
        SCOPED_TRACE("chest " + std::to_string(chest.id));
        const ItemRecord& item = Item(chest.idItem);
        EXPECT_EQ(item.Type(), ItemType::Chest);
        EXPECT_EQ(item.Money(), MoneyType::Gems);
        EXPECT_GT(item.cost, 0);
        EXPECT_GT(chest.timeToOpen, 0);
        bool coins = false;
        for (const ChestPackRecord* row : db().chestPackTable->GetChestPackRecords(chest.id)) {
            const auto rows = db().itemPackTable->GetAllRecordsFromPack(row->idPack, false);
            ASSERT_FALSE(rows.empty()) << "pack " << row->idPack;
            // A card is entered as (0, rarity) and money as (money type, -1), so money cannot be
            // mistaken for a card. Three Rare cards give one entry; a gem row beside them gives a
            // second one, and the check for exactly one kind fails.
            std::set<std::pair<int, int>> kinds;  // (money type, rarity)
            for (const ItemPackRecord* r : rows) {
                EXPECT_LE(r->minCount, r->maxCount);
                if (r->idItem == 0) {
                    EXPECT_TRUE(r->Money() == MoneyType::Coins || r->Money() == MoneyType::Gems);
                    kinds.insert({r->idMoneyType, -1});
                    EXPECT_EQ(row->ChestPackType(), ChestPackTypes::Money);
                    // Only a row whose least amount is above 0 counts, so a pack that might pay no
                    // coins does not fulfil the promise.
                    coins |= r->Money() == MoneyType::Coins && r->minCount > 0;
                } else {
                    const ItemRecord& content = Item(r->idItem);
                    EXPECT_EQ(content.Type(), ItemType::TankCard) << "no nesting, nothing but cards";
                    kinds.insert({0, content.rarity});
                    // A card that is neither Epic nor Rare belongs to a CommonTank pack, so
                    // rarities without a pack type of their own end there.
                    const ChestPackTypes expected = content.Rarity() == ItemRarity::Epic   ? ChestPackTypes::EpicTank
                                                    : content.Rarity() == ItemRarity::Rare ? ChestPackTypes::RareTank
                                                                                           : ChestPackTypes::CommonTank;
                    EXPECT_EQ(row->ChestPackType(), expected);
                }
            }
            EXPECT_EQ(kinds.size(), 1u) << "one currency or rarity a pack";
        }
        EXPECT_TRUE(coins) << "every chest pays coins";
    }
    // A tank opens at the lowest rank whose chests hold its card.
    for (const TankRecord& tank : db().tankTable->Rows()) {
        if (StoreOnly(tank)) continue;
        int first = -1;
        // The loop stops at the first rank that lists the card as new. That result must equal
        // GetPlayerRankForTank, so the two ways of asking when a tank opens cannot disagree.
        // Store-only tanks are skipped, as they lie in no chest.
        for (int rank = 0; rank < kRanks && first < 0; ++rank) {
            const auto& cards = db().chestPlayerRankTable->GetNewTankCardsOnPlayerRank(rank, false);
            if (std::find(cards.begin(), cards.end(), tank.idItem) != cards.end()) first = rank;
        }
        EXPECT_GE(first, 0) << tank.tankPrefab;
        EXPECT_EQ(db().chestPlayerRankTable->GetPlayerRankForTank(tank.id, false), first) << tank.tankPrefab;
    }
}

TEST_F(ShippedContent, TheRatingRoadGivesOneKindARow) {
    // Starting at -1 would let the first reward sit at rating 0. After that each threshold must be
    // strictly higher, so two rewards cannot share one rating.
    int previous = -1;
    for (const RaitingRewardRecord& row : db().raitingRewardTable->Rows()) {
        EXPECT_GT(row.raiting, previous);
        previous = row.raiting;
        // Each comparison adds 0 or 1. A row with an item and 100 coins gives 2 and fails, and so
        // does an empty row, which gives 0.
        const int kinds = (row.idItem != 0) + (row.addCoins > 0) + (row.addGems > 0) + (row.addSkillPoints > 0);
        EXPECT_EQ(kinds, 1) << row.id;
        if (row.idItem != 0) {
            const ItemType type = Item(row.idItem).Type();
            EXPECT_TRUE(type == ItemType::Chest || type == ItemType::TankCard) << row.id;
            EXPECT_GT(row.addItemCount, 0);
        }
    }
    EXPECT_GE(db().raitingRewardTable->Count(), 10);
}

// Checks each skill tree by itself while gathering codes, skill types and counts for each class.
// The totals are judged after the loop: all skill types must occur somewhere, and each class needs
// ordinary trees and exactly one branch tree.
TEST_F(ShippedContent, SkillTreesCoverEverySkillInEveryClass) {
    std::set<std::string> codes;
    std::set<int> skillTypes;
    std::map<int, std::pair<int, int>> perClass;  // ordinary, branch
    const std::regex code("[A-Za-z]+[0-9]+");
    for (const SkillTreeRecord& tree : db().skillTreeTable->Rows()) {
        SCOPED_TRACE(tree.code);
        EXPECT_EQ(Item(tree.idItem).Type(), ItemType::Skill);
        // The whole code must match, letters first and then digits: MBT1 passes, while MBT or
        // MBT_1 does not.
        EXPECT_TRUE(std::regex_match(tree.code, code));
        EXPECT_TRUE(codes.insert(tree.code).second);
        const auto skills = db().skillTable->GetRecordsBySkillTree(tree.id);
        EXPECT_FALSE(skills.empty());
        for (const SkillRecord* s : skills) {
            skillTypes.insert(s->idSkillType);
            if (s->idSkillType == 13 || s->idSkillType == 17) {
                EXPECT_EQ(s->idSkillApplyType, static_cast<int>(SkillProgressTypes::Additive));
            }
            if (s->idSkillApplyType == static_cast<int>(SkillProgressTypes::Multiply)) {
                // Measured at the tree's highest level only, so it speaks for the lower levels as
                // long as the value grows with the level.
                EXPECT_LT(s->GetValue(tree.maxSkillLevel), 0.5f);
            }
        }
        // Trees meant for all classes are left out of the counts. For the others the condition
        // picks which of the two counters goes up: second for a branch tree, first for an ordinary
        // one.
        if (tree.TankType() != TankTypes::All)
            (tree.useMinBrachValue ? perClass[tree.idTankType].second : perClass[tree.idTankType].first)++;
        // Made anew for each tree: a class may appear in the conditions of many trees, but only
        // once within one tree.
        std::set<int> classes;
        for (const SkillTreeConditionRecord* c : db().skillTreeConditionTable->GetRecordsByIdSkillTree(tree.id))
            EXPECT_TRUE(classes.insert(c->idTankType).second) << "a condition class repeats";
        EXPECT_GT(tree.GetSkillPointCost(0), 0);
        EXPECT_GT(tree.GetMoneyCost(0), 0);
    }
    EXPECT_EQ(skillTypes.size(), static_cast<std::size_t>(kSkillTypeCount));
    for (int c = 0; c < 3; ++c) {
        EXPECT_GT(perClass[c].first, 0) << c;
        EXPECT_EQ(perClass[c].second, 1) << c;
    }
}

// Daily missions are taken from group 1, so that row must exist and must have a mission to draw.
// The rest follows each mission to its group, its targets and its chest reward at each rank.
TEST_F(ShippedContent, MissionsAreDailyAndRewardEveryRank) {
    const MissionGroupRecord* daily = db().missionGroupTable->GetRecordById(1);
    ASSERT_NE(daily, nullptr);
    EXPECT_EQ(daily->idMissionPeriodType, static_cast<int>(MissionPeriodTypes::Daily));
    ASSERT_NE(db().missionTable->GetRandomRecordByGroup(1), nullptr);
    // Rows are numbered by load position, and the links use the assets' ids: both must agree.
    for (const char* folder : {MissionGroupTable::kFolder, MissionTable::kFolder}) {
        // Raised before the comparison, so the first file must hold id 1. Files with the ids 1, 2
        // and 4 fail at the third, where 3 is expected. Removing or inserting a mission file
        // therefore means renumbering those after it.
        int position = 0;
        for (const std::string& path : g.assets.ListFolder(folder))
            EXPECT_EQ(nlohmann::json::parse(*g.assets.ReadText(path)).at("id").get<int>(), ++position) << path;
    }
    for (const MissionRecord& mission : db().missionTable->Rows()) {
        EXPECT_NE(db().missionGroupTable->GetRecordById(mission.idMissionGroup), nullptr);
        EXPECT_GT(mission.weight, 0);
        // Each mission must contain a target for playing rounds, with a count above 0; other
        // targets may stand beside it.
        bool playRound = false;
        for (const MissionTargetRecord* t : db().missionTargetTable->GetMissionTargets(mission.id))
            playRound |= t->idMissionTargetType == static_cast<int>(MissionTargetTypes::PlayRound) && t->param > 0;
        EXPECT_TRUE(playRound) << mission.code;
        for (int rank = 0; rank < kRanks; ++rank) {
            // Asserted because the next line reads the reward. Each mission needs a row for each
            // of the 13 ranks, so adding a rank means adding rewards for all missions.
            const MissionRewardRecord* reward = db().missionRewardTable->GetReward(mission.id, rank);
            ASSERT_NE(reward, nullptr) << mission.code << " rank " << rank;
            EXPECT_NE(db().chestTable->GetRecordById(reward->idChest), nullptr);
        }
    }
}

TEST_F(ShippedContent, CrewAndExchangesArePricedInGems) {
    const auto crew = db().itemTable->GetRecordsByType(ItemType::TankCrew);
    ASSERT_FALSE(crew.empty());
    for (std::size_t i = 0; i < crew.size(); ++i) {
        // Crew numbering begins at 2, so position 0 must be TankCrew2. This depends on the order
        // in which the records are returned, and a gap in the numbers fails.
        EXPECT_EQ(crew[i]->code, "TankCrew" + std::to_string(i + 2));
        EXPECT_EQ(crew[i]->Money(), MoneyType::Gems);
        EXPECT_GT(crew[i]->cost, 0);
    }
    // The first extra crew member must be affordable with the gems a new player starts with.
    EXPECT_LE(db().itemTable->GetRecordByCodeType("TankCrew2", ItemType::TankCrew)->cost, g.settings.startGems);
    const auto exchanges = db().itemTable->GetRecordsByType(ItemType::ConvertGemsToCoins);
    ASSERT_FALSE(exchanges.empty());
    for (const ItemRecord* e : exchanges) {
        EXPECT_EQ(e->Money(), MoneyType::Gems);
        EXPECT_GT(e->cost, 0);
        EXPECT_GT(e->cardCost, 0);
    }
}

// Plays the start of the game on a fresh user, in the order the tutorial uses. The steps build on
// each other: start cards unlock tanks, the chest adds cards, the holdings are then compared with
// the upgrade prices, and only after that are coins spent and matches won. Moving a check past the
// purchase would change what it measures.
TEST_F(ShippedContent, TheTutorialEconomyAddsUp) {
    const GameSettings& s = g.settings;
    const PlayerRankRecord& rank0 = *db().playerRankTable->GetRecordById(0);
    EXPECT_EQ(rank0.idChestShop2, s.tutorialChestId);
    const ChestRecord& tutorial = *db().chestTable->GetRecordById(s.tutorialChestId);
    EXPECT_EQ(tutorial.maxDifferentCards, (std::array<int, 4>{0, 0, 0, 0}));
    // Equal least and greatest counts, and a single item row in each pack, leave nothing to
    // chance. The tutorial chest gives the same contents each time, which is why the sums below
    // can be exact.
    for (const ChestPackRecord* row : db().chestPackTable->GetChestPackRecords(tutorial.id)) {
        EXPECT_EQ(row->minCount, row->maxCount);
        for (const ItemPackRecord* r : db().itemPackTable->GetAllRecordsFromPack(row->idPack, false))
            EXPECT_EQ(r->minCount, r->maxCount);
        EXPECT_EQ(db().itemPackTable->GetAllRecordsFromPack(row->idPack, false).size(), 1u);
    }
    EXPECT_LE(Item(tutorial.idItem).cost, s.startKeys);
    EXPECT_FALSE(db().chestPlayerRankTable->GetChestsByPlayerRank(0).empty());

    // Play the tutorial's economy on a fresh player: the start cards, the tutorial chest, one upgrade.
    UserTable& users = *g.user->user;
    // The later sums assume an untouched balance, so the test stops here if the new player holds
    // anything else.
    ASSERT_EQ(g.Me().coins, s.startCoins);
    for (const TankCardsItem& cards : s.TanksCardsOnStart)
        g.user->userInventory->AddItem(cards.cardId, cards.count, IncomeItemReasons::FirstItemOnDataBaseInit);
    EXPECT_TRUE(g.user->userInventory->HasItem(db().tankUpgradeTable->GetRecordById(4)->idItem))
        << "the first start cards unlock it";
    // A reward without an item id is money and goes to the balance; the others go to the
    // inventory. These calls are made on the users table, so unlocks caused by added cards happen
    // as in the game.
    for (const ItemData& reward : db().chestTable->GetChestItems(tutorial.id)) {
        if (reward.idItem)
            users.AddItemToUser(reward.idItem, reward.count, IncomeItemReasons::LobbyChestUnlockNow);
        else
            users.AddMoney(reward.count, reward.moneyType, IncomeMoneyReasons::ShopChest);
    }
    // The first three tanks in rank-then-rarity order are owned and can reach level 1 with what is held.
    std::vector<const TankRecord*> order;
    for (const TankRecord& tank : db().tankTable->Rows())
        if (!StoreOnly(tank)) order.push_back(&tank);
    auto rankOf = [&](const TankRecord* t) { return db().chestPlayerRankTable->GetPlayerRankForTank(t->id, false); };
    // Rank is compared before rarity: (0, 2) comes before (1, 0). The sort is stable, so tanks
    // equal in both keep their table order and the first three are the same on each run.
    std::stable_sort(order.begin(), order.end(), [&](auto* a, auto* b) {
        return std::pair(rankOf(a), Item(a->idItem).rarity) < std::pair(rankOf(b), Item(b->idItem).rarity);
    });
    int coinsNeeded = 0;
    for (int i = 0; i < 3; ++i) {
        const TankRecord& tank = *order[static_cast<std::size_t>(i)];
        EXPECT_TRUE(g.user->userInventory->HasItem(Levels(tank.id)[0]->idItem)) << tank.tankPrefab;
        const ItemRecord& level1 = Item(Levels(tank.id)[1]->idItem);
        // Counted after the unlock, so the cards already spent on level 0 are gone. What is left
        // must still pay for level 1.
        EXPECT_GE(g.user->userInventory->GetCardCountForIdTank(tank.id), level1.cardCost) << tank.tankPrefab;
        coinsNeeded += level1.cost;
    }
    // All three upgrades together must fit into the start coins alone; coins from the chest are
    // not counted on.
    EXPECT_LE(coinsNeeded, s.startCoins);
    // The list is sorted by rank, so when its fourth tank opens at rank 1, at most three tanks
    // open at rank 0.
    EXPECT_EQ(rankOf(order[3]), 1) << "nothing else opens at rank 0";
    // One upgrade and the first win leave the player at level 1.
    ASSERT_TRUE(users.BuyItem(Levels(StartTank().id)[1]->idItem, OutcomeMoneyReasons::TankUpgrade));
    users.AddExp(s.addExpOnWin);
    EXPECT_EQ(g.Me().playerLevel, 1);
    // The first win reaches neither rank 1 nor a trophy; the second reaches rank 1.
    users.MakeBet();
    users.LiquidateBet(1);
    EXPECT_EQ(g.Me().playerRank, 0);
    // An empty range from 0 to the present rating means that the first win has not passed a reward
    // on the rating road.
    EXPECT_TRUE(db().raitingRewardTable->GetRange(0, g.Me().playerRating).empty());
    users.MakeBet();
    users.LiquidateBet(1);
    EXPECT_EQ(g.Me().playerRank, 1);
}

TEST_F(ShippedContent, TheNextUpgradeIsNeverManyMatchesAway) {
    // Cards of one tank a match: the battle chest's cards of its rarity, averaged over the chest circle and
    // shared among the tanks of that rarity open at the rank. Coins a match: the win and the chest.
    const GameSettings& s = g.settings;
    // The limit for cards; coins are allowed three times as many matches, 180. An invented case
    // for cards: 12 cards over a circle of 6 chests, shared by 4 tanks, make 12 / 6 / 4 = 0.5 a
    // match, so an upgrade for 30 cards takes 60 matches and just passes.
    constexpr double kMaxMatches = 60;
    for (int rank = 0; rank < kRanks; ++rank) {
        std::map<int, double> cardsOfRarity;
        double chestCoins = 0;
        // Runs once for each place in the circle, so a rarity that appears three times weighs
        // three times as much. Dividing by the length of the circle further down turns the sum
        // into an average for one match.
        for (ItemRarity circle : s.chestCircle) {
            for (int id : db().chestPlayerRankTable->GetChestsByPlayerRank(rank)) {
                const ChestRecord& chest = *db().chestTable->GetRecordById(id);
                if (Item(chest.idItem).Rarity() != circle) continue;
                for (const ChestPackRecord* row : db().chestPackTable->GetChestPackRecords(id))
                    for (const ItemPackRecord* r : db().itemPackTable->GetAllRecordsFromPack(row->idPack, false)) {
                        // The average count of the item times the average count of the pack. For 2
                        // to 4 items and 1 to 2 packs this is 3 * 3 / 2 = 4.5. Dividing by 2.0
                        // keeps the halves that integer division would lose.
                        const double mean = (r->minCount + r->maxCount) / 2.0 * (row->minCount + row->maxCount) / 2.0;
                        if (r->idItem == 0 && r->Money() == MoneyType::Coins) chestCoins += mean;
                        if (r->idItem != 0) {
                            const auto rows = db().itemPackTable->GetAllRecordsFromPack(row->idPack, false);
                            // The rows of a pack are taken as equally likely. In a pack of three
                            // cards, the 4.5 from above adds 1.5 for each, and if all three share
                            // a rarity, the sum returns to 4.5.
                            cardsOfRarity[Item(r->idItem).rarity] += mean / static_cast<double>(rows.size());
                        }
                    }
            }
        }
        const double circle = static_cast<double>(s.chestCircle.size());
        const PlayerRankRecord& r = *db().playerRankTable->GetRecordById(rank);
        const double coinsPerMatch = (r.minCountOnWin + r.maxCountOnWin) / 2.0 + chestCoins / circle;
        for (const TankRecord& tank : db().tankTable->Rows()) {
            // Tanks that are not yet open at this rank get no cards from its chests, and
            // store-only tanks never do, so neither can be measured.
            if (StoreOnly(tank) || db().chestPlayerRankTable->GetPlayerRankForTank(tank.id, false) > rank) continue;
            const int rarity = Item(tank.idItem).rarity;
            int open = 0;
            for (const int card : db().chestPlayerRankTable->GetAllTankCardsOnPlayerRank(rank, false))
                open += Item(card).rarity == rarity;
            const double cardsPerMatch = cardsOfRarity[rarity] / circle / open;
            // Zero cards a match would make the division below infinite. Stopping here names the
            // tank and rank that chests have left without supply.
            ASSERT_GT(cardsPerMatch, 0) << tank.tankPrefab << " rank " << rank;
            // The level a player of this rank works towards: two levels a rank, from the tank's own rank.
            const int level = std::min(9, 1 + 2 * (rank - db().chestPlayerRankTable->GetPlayerRankForTank(tank.id, false)));
            const ItemRecord& next = Item(Levels(tank.id)[static_cast<std::size_t>(level)]->idItem);
            EXPECT_LE(next.cardCost / cardsPerMatch, kMaxMatches)
                << tank.tankPrefab << " level " << level << " at rank " << rank << " (" << open << " tanks share the cards)";
            EXPECT_LE(next.cost / coinsPerMatch, kMaxMatches * 3) << tank.tankPrefab << " level " << level << " at rank " << rank;
        }
    }
}

// Checks the relations between settings that a loader cannot see, such as a minimum below its
// maximum, or one list entry for each rank, slot or rarity. Several bounds come from the database,
// so a change there can fail here.
TEST_F(ShippedContent, TheGameSettingsHaveUsableValues) {
    const GameSettings& s = g.settings;
    EXPECT_GT(s.startCoins, 0);
    EXPECT_GT(s.startGems, 0);
    EXPECT_GT(s.startKeys, 0);
    EXPECT_GT(s.addExpOnWin, s.addExpOnLose);
    EXPECT_GT(s.addExpOnLose, 0);
    EXPECT_GT(s.shopTankSlotUpdateTimeInSeconds, 3600);
    EXPECT_GT(s.shopChestFreeTimeInSeconds, 0);
    // 30 * 86400 seconds is 2592000, thirty days.
    EXPECT_LT(s.shopChestFreeTimeInSeconds, 30 * 86400);
    // Asserted because entries are read by index below. Five matches the greatest number of card
    // slots that the rank table may open.
    ASSERT_EQ(s.shopTankSlotSettings.size(), 5u);
    for (const ShopTankSlotSetting& slot : s.shopTankSlotSettings) {
        ASSERT_FALSE(slot.shopTankSlotItemSettings.empty());
        for (const ShopTankSlotItemSetting& w : slot.shopTankSlotItemSettings) EXPECT_GT(w.weight, 0);
    }
    EXPECT_EQ(s.shopTankSlotSettings[0].shopTankSlotItemSettings[0].itemRarity, ItemRarity::Common);
    for (int rarity = 0; rarity < 4; ++rarity) {
        // A rarity without an entry would leave the shop with no rule for its price and count, so
        // the search must succeed for each of the four.
        auto gen = std::find_if(s.shopTankGenerationSetting.begin(), s.shopTankGenerationSetting.end(),
                                [&](const auto& x) { return static_cast<int>(x.itemRarity) == rarity; });
        ASSERT_NE(gen, s.shopTankGenerationSetting.end()) << rarity;
        EXPECT_TRUE(gen->moneyType == MoneyType::Coins || gen->moneyType == MoneyType::Gems);
        EXPECT_GT(gen->priceForOne, 0);
        EXPECT_GT(gen->minCount, 0);
        EXPECT_GT(gen->mulCount, 0);
        // Both results start with values that the checks below reject, so a call that finds no
        // price and writes nothing is noticed.
        int price = 0;
        MoneyType money = MoneyType::None;
        s.GetPriceForCard(static_cast<ItemRarity>(rarity), price, money);
        EXPECT_EQ(money, MoneyType::Gems);
        EXPECT_GT(price, 0);
    }
    EXPECT_FALSE(s.chestCircle.empty());
    EXPECT_FALSE(s.botDifficultSettings.empty());
    for (TankTypes t : {TankTypes::MBT, TankTypes::Light, TankTypes::TankDestroyer})
        EXPECT_NE(s.GetTankTypeDamageSetting(t), nullptr);
    std::set<int> kinds;
    for (const LocalNotificationInfo& n : s.LocalNotifications) {
        kinds.insert(static_cast<int>(n.type));
        EXPECT_FALSE(n.title.empty());
        EXPECT_FALSE(n.message.empty());
    }
    // Compared as a whole set, so a type that is added unnoticed fails just as a missing one does.
    EXPECT_EQ(kinds, (std::set<int>{2, 3, 5, 6, 7}));
    EXPECT_FALSE(s.messageOnEnemyBeginCapturePoint.empty());
    EXPECT_FALSE(s.messageOnEnemyCapturedPoint.empty());
    EXPECT_FALSE(s.messagePointCaptured.empty());
    EXPECT_EQ(s.playerRankColors.size(), static_cast<std::size_t>(kRanks));
    for (const Color& c : s.skillColors) EXPECT_FLOAT_EQ(c.a, 1);
    EXPECT_FLOAT_EQ(s.priceTextColorEnough.a, 1);
    EXPECT_FLOAT_EQ(s.priceTextColorNotEnough.a, 1);
    // With a least value of 1 and a greatest of 2, the reward is 1. Equal values would leave
    // nothing to draw from.
    EXPECT_GT(s.keyMaxRewardOnWin, s.keyMinRewardOnWin) << "the maxima are exclusive";
    EXPECT_GT(s.keyMaxRewardOnLose, s.keyMinRewardOnLose);
    // The bot has to survive three hits of this weapon. With the shipped 650 hit points its damage
    // may be at most 216, since 3 * 216 = 648.
    EXPECT_GT(s.botHipPointsOnFirstBattle, 3 * db().weaponTable->GetRecordById(4)->damage);
    // Bots: one range a rank, each with enough tanks that are not Epic for the largest crew of a side.
    ASSERT_EQ(s.botRankSettings.size(), static_cast<std::size_t>(kRanks));
    constexpr int kLargestCrew = 4;
    for (const BotRankSetting& bots : s.botRankSettings) {
        // Epic tanks are not counted, so a range may contain them but cannot rely on them to fill
        // a side.
        int plain = 0;
        for (int card : db().chestPlayerRankTable->GetTankCardsInRankRange(bots.minRank, bots.maxRank))
            plain += Item(card).Rarity() != ItemRarity::Epic;
        EXPECT_GE(plain, kLargestCrew) << bots.minRank << ".." << bots.maxRank;
        EXPECT_LE(bots.minUpgradeLevel, bots.maxUpgradeLevel);
    }
    const RandomNamesSettings names = RandomNamesSettings::Load(g.assets);
    EXPECT_FALSE(names.RandomNamesList.empty());
    // Going through a set removes repeated names first, so only different ones count towards the
    // minimum.
    EXPECT_GT(std::set<std::string>(names.RandomBotNamesList.begin(), names.RandomBotNamesList.end()).size(), 8u);
    const BackupSettings backup = BackupSettings::Load(g.assets);
    EXPECT_FALSE(backup.endpointBase.empty());
    EXPECT_EQ(backup.downloadCode.size(), 56u);
    EXPECT_EQ(backup.uploadCode.size(), 56u);
}

/// The pictures, models and texts the data names. Art and texts come from other folders; this list is what
/// they must provide, and it is written next to the build for them.
TEST_F(ShippedContent, EveryResourceAndTextItNamesExists) {
    // Sets, because many rows name the same picture or text and each should be looked up and
    // reported once.
    std::set<std::string> resources, texts;
    for (const TankRecord& tank : db().tankTable->Rows()) {
        const std::string& m = tank.tankPrefab;
        // Four models for each tank, all built from the prefab name. Renaming a prefab in the
        // database therefore calls for renaming the folder and the files in it.
        for (const std::string& r :
             {"Tanks/" + m + "/Player" + m, "Tanks/" + m + "/Bot" + m, "Tanks/" + m + "/Lobby" + m, "Tanks/" + m + "/" + m})
            resources.insert(r);
    }
    for (const WeaponRecord& w : db().weaponTable->Rows()) {
        resources.insert("Weapons/" + w.weaponPrefab + "/" + w.weaponPrefab);
        resources.insert("Bullets/" + w.bulletPrefab + "/" + w.bulletPrefab);
    }
    for (const ChestRecord& c : db().chestTable->Rows()) resources.insert("Chests/" + c.prefabName);
    for (const GameArenaRecord& a : db().gameArenaTable->Rows()) {
        resources.insert("Arenas/" + Item(a.idItem).code);
        resources.insert("Arenas/" + Item(a.idItem).code + "Loading");
    }
    for (int rank = 0; rank < kRanks; ++rank) resources.insert("Ranks/Rank" + std::to_string(rank));
    for (int kind = 0; kind < kAbilityTypeCount; ++kind)
        resources.insert(std::string("Media/AbilityIcons/") + AbilityTypeName(static_cast<AbilityTypes>(kind)));
    resources.insert(ItemRecord::NotFoundIconFilename);
    for (const ItemRecord& item : db().itemTable->Rows()) {
        // Packs and upgrade levels are passed over, so no texts are demanded for their names and
        // descriptions.
        if (item.Type() == ItemType::Pack || item.Type() == ItemType::TankUpgrade) continue;
        texts.insert(item.name);
        texts.insert(item.description);
    }
    for (const PlayerRankRecord& r : db().playerRankTable->Rows()) texts.insert(r.name);
    for (const MissionRecord& m : db().missionTable->Rows()) {
        texts.insert(m.name);
        texts.insert(m.description);
    }
    for (const std::string& id :
         {g.settings.messageOnEnemyBeginCapturePoint, g.settings.messageOnEnemyCapturedPoint, g.settings.messagePointCaptured,
          std::string("ids_not_enough_skill_points"), std::string("ids_youre_out_of_skills_points"), std::string("ids_ok")})
        texts.insert(id);
    for (const LocalNotificationInfo& n : g.settings.LocalNotifications) {
        texts.insert(n.title);
        texts.insert(n.message);
    }

    // The English texts: the main table and each area's table beside it.
    std::set<std::string> knownTexts;
    std::vector<std::string> tables{"localization/text_EN"};
    // The areas are found by listing the source folder, so a new one is picked up without a change
    // here. A folder named shop would add localization/shop/text_EN, and an area without an
    // English table is skipped below.
    for (const auto& area : fs::directory_iterator(fs::path(TREADLINE_SOURCE_DIR) / "assets/localization"))
        if (area.is_directory()) tables.push_back("localization/" + area.path().filename().string() + "/text_EN");
    for (const std::string& table : tables)
        if (const auto english = g.assets.ReadText(table)) {
            // With exceptions turned off, broken JSON gives a discarded value that is not an
            // array. Such a table adds no ids, and its texts then appear in the list of missing
            // ones instead of ending the test early.
            const auto json = nlohmann::json::parse(*english, nullptr, false);
            if (json.is_array())
                for (const auto& entry : json)
                    if (entry.is_object() && entry.contains("id") && entry["id"].is_string())
                        knownTexts.insert(entry["id"].get<std::string>());
        }
    std::vector<std::string> missing;
    for (const std::string& r : resources)
        if (!g.assets.Exists(r)) missing.push_back("resource " + r);
    for (const std::string& t : texts)
        if (!knownTexts.contains(t)) missing.push_back("text " + t);
    // Written before any failure is raised, and also when nothing is missing, since opening the
    // file empties an older list.
    std::ofstream list(fs::path(TREADLINE_BINARY_DIR) / "content-check.txt");
    for (const std::string& line : missing) list << line << "\n";
    // Guards against passing because the loops collected next to nothing: 15 tanks with 4 models
    // each already make 60.
    EXPECT_GT(resources.size(), 100u);
    // Every resource and text that the game's data names is shipped.
    for (const std::string& line : missing) ADD_FAILURE() << line;
}

}  // namespace
}  // namespace data::testing
