/*
 * Tests the hangar screen as a player meets it: the tank list with its header, the panel, slot 0
 * and the sort button. OpenHangar sets the tab, opens the screen and lets the list fill; CardOf
 * then finds the card to tap. Each tap is followed by a few frames, after which both the player's
 * data and the visible labels are checked. The second test also restarts the game to see that the
 * chosen sort was saved.
 */
#include "HangarFixture.h"

#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/canvas/RectTransform.h"
#include "ui/lobby/CardsProgressBar.h"
#include "ui/lobby/TankListEnhanced.h"
#include "ui/lobby/TanksListItem.h"
#include "ui/lobby/hangar/HangarScreen.h"
#include "ui/lobby/hangar/HangarSlot.h"
#include "ui/lobby/hangar/InfoUpgradePanel.h"
#include "ui/lobby/hangar/SortTanksListItem.h"
#include "ui/lobby/hangar/TankUpgradeDialog.h"

#include <algorithm>

namespace ui::hangar::testing {
namespace {

using framework::NotificationType;
using framework::ViewName;

constexpr int kBulwark = 4;  // the start tank, whose card item shares its id

/// The hangar on its tab, with the list filled.
HangarScreen* OpenHangar(HangarGame& game) {
    // Set before the screen opens, so that its first setup already runs with the hangar tab
    // current.
    game.player().mainMenuTab = data::MainMenuTab::Hangar;
    auto* hangar = game.open<HangarScreen>(ViewName::HangarScreen, {}, framework::DialogCreationOptions::NoShroud);
    game.frames(5);
    // The result may be null, so each test asserts it before use.
    return hangar;
}

// Searches the card components now under the screen. Cards without a record are skipped, and the
// result is null when no card shows the tank.
ui::lobby::TanksListItem* CardOf(HangarScreen& hangar, int tankId) {
    for (auto* card : hangar.gameObject().getComponentsInChildren<ui::lobby::TanksListItem>())
        if (card->TankRecord && card->TankRecord->id == tankId) return card;
    return nullptr;
}

TEST(Hangar, ListsOwnedTanksFirstUnderAHeaderAndShowsSlotZeroInThePanel) {
    HangarGame game;
    HangarScreen* hangar = OpenHangar(game);
    ASSERT_NE(hangar, nullptr);
    const auto& sorted = game.player().HangarSortedTankList;
    ASSERT_EQ(sorted.size(), game.db().GetTankList().size());
    EXPECT_EQ(hangar->TotalTanksCount(), static_cast<int>(sorted.size()));
    EXPECT_EQ(hangar->OpenedTanksCount(), 1) << "a new player owns the start tank";
    EXPECT_EQ(sorted.front()->id, kBulwark) << "owned tanks come first";
    auto* header = hangar->gameObject().getComponentInChildren<SortTanksListItem>();
    ASSERT_NE(header, nullptr) << "the list's first cell";
    // The header reads owned over total, so with 12 tanks in the list it would show "1 / 12".
    EXPECT_EQ(HangarGame::textAt(header->gameObject(), "Count"), "1 / " + std::to_string(sorted.size()));
    ASSERT_NE(hangar->UpgradePanel(), nullptr);
    ASSERT_NE(hangar->UpgradePanel()->tank(), nullptr);
    EXPECT_EQ(hangar->UpgradePanel()->tank()->id, kBulwark);
    EXPECT_EQ(HangarGame::textAt(hangar->slots()[0]->gameObject(), "Opened/Tank/Name"), "Bulwark");

    // A card takes its share of the list's height less the list's own paddings.
    auto* list = hangar->gameObject().getComponentInChildren<ui::lobby::TankListEnhanced>();
    ASSERT_TRUE(list && list->Scroller());
    const float height = hangar->gameObject().find("List/Check")->getComponent<engine::RectTransform>()->size().y;
    // The padding is set before Initialize, which works out the item size from it. The paddings of
    // 20 and 30 take 50 off the height, so a list 800 high gives 0.8 * 750 = 600.
    list->Scroller()->setPadding({0, 0, 20, 30});
    list->Initialize();
    EXPECT_NEAR(list->itemSize(), 0.8f * (height - 50), 0.01f);
}

TEST(Hangar, TappingCardsFillsSlotZeroOnlyWithOwnedTanksAndTheSortCycleIsKept) {
    HangarGame game;
    HangarScreen* hangar = OpenHangar(game);
    ASSERT_NE(hangar, nullptr);
    // Kept as a copy, so that it still holds the old deck after the tap.
    const std::vector<int> deckBefore = game.player().TankList();
    // Owned tanks come first and a new player owns one, so index 1 is the first tank not owned.
    const data::TankRecord* locked = game.player().HangarSortedTankList.at(1);
    ui::lobby::TanksListItem* lockedCard = CardOf(*hangar, locked->id);
    ASSERT_NE(lockedCard, nullptr);
    game.tap(lockedCard);
    game.frames(3);
    EXPECT_EQ(game.player().TankList(), deckBefore) << "a tank not owned changes no slot";
    EXPECT_EQ(hangar->UpgradePanel()->tank(), locked) << "but shows in the panel";
    // Empties slot 0, which still holds the start tank. Otherwise the checks below would pass even
    // if the tap did nothing.
    game.player().SetPlayerTankToSlot(0, 0);
    ui::lobby::TanksListItem* ownedCard = CardOf(*hangar, kBulwark);
    ASSERT_NE(ownedCard, nullptr);
    game.tap(ownedCard);
    game.frames(3);
    EXPECT_EQ(game.player().TankList()[0], game.db().GetCurrentTankUpgradeByTankId(kBulwark)->id) << "an owned tank fills slot 0";
    EXPECT_EQ(HangarGame::textAt(hangar->slots()[0]->gameObject(), "Opened/Tank/Name"), "Bulwark") << "and the slot shows it";

    auto* header = hangar->gameObject().getComponentInChildren<SortTanksListItem>();
    ASSERT_NE(header, nullptr);
    const data::HangarTankSort start = game.player().CurrentSort();
    std::vector<data::HangarTankSort> seen;
    for (int press = 0; press < 4; ++press) {
        // The header is looked up again for each press, so the test does not rely on the list
        // keeping the same cell through a re-sort.
        header = hangar->gameObject().getComponentInChildren<SortTanksListItem>();
        ASSERT_NE(header, nullptr);
        game.tap(header->gameObject().find("Sort"));
        game.frames(3);
        seen.push_back(game.player().CurrentSort());
        EXPECT_EQ(game.player().HangarSortedTankList.front()->id, kBulwark) << "owned first under every sort";
    }
    EXPECT_EQ(seen, (std::vector{data::HangarTankSort::Rarity, data::HangarTankSort::Power, data::HangarTankSort::Class,
                                 data::HangarTankSort::Rank}));
    // The saved order starts at Rank, so four presses bring it back to where it began.
    EXPECT_EQ(seen.back(), start);
    header = hangar->gameObject().getComponentInChildren<SortTanksListItem>();
    // A fifth press moves on to Rarity. Restarting on Rank would prove nothing, because a new
    // player starts with that sort anyway.
    game.tap(header->gameObject().find("Sort"));
    game.Restart();
    EXPECT_EQ(game.player().CurrentSort(), data::HangarTankSort::Rarity) << "the sort is saved";
}

}  // namespace
}  // namespace ui::hangar::testing
