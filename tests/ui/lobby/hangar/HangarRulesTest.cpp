/*
 * Checks the hangar's rules at three depths: plain functions with made-up records, single widgets
 * built from their templates, and the whole screen in a running game. The sorting tests need no
 * game, because Sorted supplies power, rank, rarity and ownership through callbacks. The widget
 * tests instantiate a template under the dialog root and read back its labels and sprites. The
 * deck tests open HangarScreen on its tab, act by taps or notifications, and then compare the
 * player's data with what the screen shows.
 */
#include "HangarFixture.h"

#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/canvas/Image.h"
#include "ui/lobby/hangar/HangarScreen.h"
#include "ui/lobby/hangar/HangarSlot.h"
#include "ui/lobby/hangar/HangarSorting.h"
#include "ui/lobby/hangar/HangarTankParamItem.h"
#include "ui/lobby/hangar/InfoUpgradePanel.h"
#include "ui/lobby/hangar/MapItem.h"
#include "ui/lobby/hangar/SortTanksListItem.h"
#include "ui/lobby/hangar/TankClassIcon.h"
#include "ui/lobby/hangar/TankStats.h"

#include <map>

namespace ui::hangar::testing {
namespace {

using data::HangarTankSort;
using framework::ViewName;

/// Five made-up tanks: id, class, rarity, power, unlock rank, owned.
struct Row {
    int id, type, rarity, power, rank;
    bool owned;
};
// With a player rank of 1, the rows fall into three groups: 3 and 5 are owned, 1 and 4 are open to
// the rank, and 2 needs rank 5. Tank 3 needs rank 2 but is owned, which shows that ownership
// outweighs the rank.
const std::vector<Row> kRows = {{1, 0, 0, 300, 0, false},
                                {2, 1, 3, 900, 5, false},
                                {3, 2, 1, 500, 2, true},
                                {4, 0, 2, 700, 1, false},
                                {5, 1, 0, 400, 0, true}};

// Builds records from kRows, sorts pointers to them and returns the ids in order. The caller owns
// the records through `tanks`, which must come in empty, or older records would be sorted along
// with the new ones.
std::vector<int> Sorted(HangarTankSort sort, int playerRank, std::vector<data::TankRecord>& tanks) {
    std::map<int, Row> byId;
    std::vector<data::TankRecord*> list;
    for (const Row& row : kRows) {
        byId[row.id] = row;
        data::TankRecord tank;
        tank.id = row.id;
        tank.idTankType = row.type;
        tanks.push_back(tank);
    }
    // Pointers are taken only after the last push_back, since a growing vector may move its
    // records and leave earlier pointers dangling.
    for (auto& tank : tanks) list.push_back(&tank);
    HangarTankKeys keys;
    keys.playerRank = playerRank;
    // The callbacks look the values up by id in byId, which they capture by reference. They are
    // valid only while this function runs, so the sort has to finish here.
    keys.power = [&](const data::TankRecord& t) { return byId[t.id].power; };
    keys.rank = [&](const data::TankRecord& t) { return byId[t.id].rank; };
    keys.rarity = [&](const data::TankRecord& t) { return static_cast<data::ItemRarity>(byId[t.id].rarity); };
    keys.owned = [&](const data::TankRecord& t) { return byId[t.id].owned; };
    std::vector<int> ids;
    for (const data::TankRecord* tank : SortHangarTanks(list, sort, keys)) ids.push_back(tank->id);
    return ids;
}

// Inside each group, rank and class go upwards while power and rarity go downwards. By power, the
// owned 3 (500) and 5 (400) lead, then the open 4 (700) and 1 (300), and 2 comes last despite its
// 900. By class, 4 and 1 tie at class 0, and 4 still goes first although 1 precedes it in the
// input, so a tie is not left in input order.
TEST(HangarRules, OwnedTanksComeFirstThenThoseOpenToTheRankUnderEverySort) {
    for (const auto& [sort, expected] : {std::pair{HangarTankSort::Rank, std::vector{5, 3, 1, 4, 2}},
                                         std::pair{HangarTankSort::Power, std::vector{3, 5, 4, 1, 2}},
                                         std::pair{HangarTankSort::Rarity, std::vector{3, 5, 4, 1, 2}},
                                         std::pair{HangarTankSort::Class, std::vector{5, 3, 4, 1, 2}}}) {
        std::vector<data::TankRecord> tanks;
        EXPECT_EQ(Sorted(sort, /*playerRank=*/1, tanks), expected) << static_cast<int>(sort);
    }
}

TEST(HangarRules, TheSortButtonCyclesThroughAllFourAndBack) {
    HangarTankSort sort = HangarTankSort::Rank;
    std::vector<HangarTankSort> seen;
    // The assignment inside the call both advances the sort and records it. Four steps from Rank
    // must end on Rank again, which proves that the cycle closes.
    for (int i = 0; i < 4; ++i) seen.push_back(sort = NextSort(sort));
    EXPECT_EQ(seen, (std::vector{HangarTankSort::Rarity, HangarTankSort::Power, HangarTankSort::Class, HangarTankSort::Rank}));
}

TEST(HangarRules, AGainReadsAsTheValueWithTheGainInGreen) { EXPECT_EQ(WithGain(120, 8), "120<color=#00B226FF>+8</color>"); }

TEST(HangarWidgets, AStatRowDropsAnOldBonusAndAClassBadgeIgnoresAll) {
    HangarGame game;
    auto& root = engine::Assets::current()
                     ->load<engine::Template>("UI/Hangar/StatRow")
                     ->instantiate(game.world(), game.dialogs().getBottomDialogsRootTransform());
    auto* row = root.getComponent<HangarTankParamItem>();
    ASSERT_NE(row, nullptr);
    row->InitData("Damage", "190", 0);
    row->InitBonusData("+3.5");
    EXPECT_TRUE(row->bonusShown());
    // InitData clears the bonus as well as setting the value, so code that fills a row has to call
    // InitBonusData after it.
    row->InitData("Damage", "200", 0);
    EXPECT_FALSE(row->bonusShown()) << "a refill never keeps an old bonus";
    EXPECT_EQ(row->valueLabel()->text(), "200");

    auto& badge = engine::Assets::current()
                      ->load<engine::Template>("UI/Hangar/ClassBadge")
                      ->instantiate(game.world(), game.dialogs().getBottomDialogsRootTransform());
    auto* icon = badge.getComponent<TankClassIcon>();
    ASSERT_NE(icon, nullptr);
    icon->SetClass(data::TankTypes::Light);
    // Both texts are kept as string copies, so the later comparison is with the state before the
    // second SetClass.
    const std::string sprite = badge.find("Icon")->getComponent<engine::Image>()->sprite();
    const std::string name = HangarGame::textAt(badge, "Name");
    // All stands for no single class, so the badge must keep the picture and name it already has.
    icon->SetClass(data::TankTypes::All);
    EXPECT_EQ(badge.find("Icon")->getComponent<engine::Image>()->sprite(), sprite);
    EXPECT_EQ(HangarGame::textAt(badge, "Name"), name);
    // Without this check the test would also pass if SetClass never changed anything, because both
    // readings would then be equal.
    EXPECT_EQ(sprite, "Icons/Classes/ClassLight");
}

TEST(HangarWidgets, AnArenaTileFilledWhileInactiveShowsItsArenaOnceSetUp) {
    HangarGame game;
    // Under an inactive parent the tile has not woken yet.
    engine::GameObject& holder = game.dialogs().getBottomDialogsRootTransform()->createChild("Holder");
    holder.setActive(false);
    auto& tile = engine::Assets::current()->load<engine::Template>("UI/Hangar/MapItem")->instantiate(game.world(), &holder);
    auto* map = tile.getComponent<MapItem>();
    ASSERT_NE(map, nullptr);
    const data::GameArenaRecord& arena = *game.context().game->gameArenaTable->GetRecordById(1);
    // The arena record holds only the id of its item here; the name and the picture code come from
    // that item.
    const data::ItemRecord& item = *game.context().game->itemTable->GetRecordById(arena.idItem);
    // The tile has to remember the arena given now and apply it when it wakes. The empty name
    // below proves that nothing is drawn early.
    map->SetMap(1);
    game.frames(3);
    EXPECT_EQ(HangarGame::textAt(tile, "Strip/Name"), "") << "nothing before the tile is set up";
    holder.setActive(true);
    game.frames(3);
    EXPECT_EQ(HangarGame::textAt(tile, "Strip/Name"), game.injected<framework::ILocaleService>()->GetString(item.name));
    EXPECT_EQ(tile.find("Picture")->getComponent<engine::Image>()->sprite(), "Arenas/" + item.code);
}

TEST(HangarDecks, ADeckButtonSwitchesAndSavesTheDeckAndAnEmptySlotZeroShowsTheFirstTank) {
    HangarGame game;
    // Slot 0 is emptied before the screen opens, because the screen chooses the panel's first tank
    // while it sets itself up.
    game.player().SetPlayerTankToSlot(0, 0);
    game.player().mainMenuTab = data::MainMenuTab::Hangar;
    auto* hangar = game.open<HangarScreen>(ViewName::HangarScreen, {}, framework::DialogCreationOptions::NoShroud);
    ASSERT_NE(hangar, nullptr);
    game.frames(5);
    ASSERT_NE(hangar->UpgradePanel()->tank(), nullptr) << "the first listed tank fills the panel";
    EXPECT_EQ(hangar->UpgradePanel()->tank(), game.player().HangarSortedTankList.front());

    std::vector<DecksPanelButton*> buttons = hangar->gameObject().getComponentsInChildren<DecksPanelButton>();
    ASSERT_EQ(buttons.size(), 3u);
    // Finds a button by its deck index, so the test does not depend on the order of the children.
    // If no index matches it falls back to the first button, which exists because the count was
    // asserted above.
    auto button = [&](int deck) {
        auto* b = buttons[0];
        for (auto* candidate : buttons)
            if (candidate->deckIndex() == deck) b = candidate;
        return b;
    };
    EXPECT_FALSE(button(0)->gameObject().getComponent<engine::Button>()->interactable()) << "the current deck";
    // Deck 0 is current at first and its button is disabled. After this tap the two buttons must
    // change places: 1 disabled, 0 enabled.
    game.tap(button(1));
    game.frames(3);
    EXPECT_EQ(game.player().CurrentDeck(), 1);
    EXPECT_FALSE(button(1)->gameObject().getComponent<engine::Button>()->interactable());
    EXPECT_TRUE(button(0)->gameObject().getComponent<engine::Button>()->interactable());
    // The screen and its buttons belong to the run that ends here, so afterwards only the player's
    // data is read.
    game.Restart();
    EXPECT_EQ(game.player().CurrentDeck(), 1) << "the deck is saved";
}

TEST(HangarDecks, UseFromTheDialogPointsAtEverySlotWithAnotherTank) {
    HangarGame game;
    game.player().mainMenuTab = data::MainMenuTab::Hangar;
    auto* hangar = game.open<HangarScreen>(ViewName::HangarScreen, {}, framework::DialogCreationOptions::NoShroud);
    ASSERT_NE(hangar, nullptr);
    // Slots hold the id of a tank's upgrade record, not the id of the tank, and the notification
    // carries the same kind of id.
    const int inSlot = game.player().TankList()[0];
    // Sent first, while no arrow is up. Had the other tank been sent before it, an arrow left from
    // that would spoil this check.
    game.dispatch(framework::NotificationType::UseInfoUpgrade, inSlot);
    EXPECT_FALSE(hangar->slots()[0]->arrowShown()) << "the slot already holds that tank";
    const int other = game.db().GetCurrentTankUpgradeByTankId(1)->id;
    game.dispatch(framework::NotificationType::UseInfoUpgrade, other);
    EXPECT_EQ(hangar->tankUpgradeIdToUse(), other);
    EXPECT_TRUE(hangar->slots()[0]->arrowShown());
    EXPECT_FALSE(hangar->slots()[1]->arrowShown()) << "a closed slot takes no tank";
}

}  // namespace
}  // namespace ui::hangar::testing
