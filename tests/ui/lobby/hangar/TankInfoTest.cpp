/*
 * Tests the tank panel and the dialogs around it: upgrading, buying missing cards for gems, the
 * upgrade result and stepping through the list. Most tests set the balances, add cards, open a
 * view, act on it and then compare coins, gems, cards and levels with the values taken before.
 * Purchases are often pressed twice without a frame between, to show that they are charged once.
 * References to database records hold only until Restart, so values needed later are copied first.
 */
#include "HangarFixture.h"

#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "services/store/IAPProductsSettings.h"
#include "ui/lobby/CardsProgressBar.h"
#include "ui/lobby/hangar/HangarScreen.h"
#include "ui/lobby/hangar/InfoUpgradeDialog.h"
#include "ui/lobby/hangar/InfoUpgradePanel.h"
#include "ui/lobby/hangar/TankUpgradeDialog.h"

namespace ui::hangar::testing {
namespace {

using framework::NotificationType;
using framework::ViewName;

constexpr int kBulwark = 4;  // the start tank, whose card item shares its id
constexpr int kHornet = 1;   // a common light tank open from rank 0

// The screen reads the player's state as it opens, so tests that need certain slots or cards set
// them before calling this.
HangarScreen* OpenHangar(HangarGame& game) {
    game.player().mainMenuTab = data::MainMenuTab::Hangar;
    auto* hangar = game.open<HangarScreen>(ViewName::HangarScreen, {}, framework::DialogCreationOptions::NoShroud);
    game.frames(5);
    return hangar;
}

// The reference points into the game's own table, so it must not be used after a restart.
const data::TankRecord& Tank(HangarGame& game, int id) { return *game.context().game->tankTable->GetRecordById(id); }

/// Lets the panel show `tankId` as a tap on its card does.
InfoUpgradePanel& Show(HangarGame& game, HangarScreen& hangar, int tankId) {
    // The second argument tells whether the tank is owned. A tank not owned has a current upgrade
    // record too, so ownership is decided by whether that record's item is in the inventory.
    hangar.OnTankItemClick(&Tank(game, tankId),
                           game.db().IsTankUpgradeInInventoryByItemId(game.db().GetCurrentTankUpgradeByTankId(tankId)->idItem));
    game.frames(2);
    return *hangar.UpgradePanel();
}

TEST(TankInfo, AnUpgradeTakesTheLevelsCoinsAndCardsOnceAndMovesTheTankUpInEveryDeck) {
    HangarGame game({"coins=1000"});
    // Both records are fetched before the purchase. Afterwards the "current" lookup gives level 1,
    // while level0 still names the old record to check the slots against.
    const data::TankUpgradeRecord& level0 = *game.db().GetCurrentTankUpgradeByTankId(kBulwark);
    const data::TankUpgradeRecord& level1 = *game.db().GetNextTankUpgradeByTankId(kBulwark);
    const data::ItemRecord& item1 = *game.db().GetItemRecordByItemId(level1.idItem);
    // Two decks hold the tank, one of them twice.
    data::UserRecord& me = game.me();
    // The first index is the deck and the second the slot. Deck 0 is left alone, as its slot 0
    // holds the start tank already.
    me.StorageSlot(1, 0) = level0.id;
    me.StorageSlot(1, 2) = level0.id;
    me.Save();
    game.inventory().AddItem(kBulwark, item1.cardCost, data::IncomeItemReasons::Buy);
    // Read after the cards were added, so the purchase alone must account for the differences
    // checked below.
    const int coins = game.player().Coins(), cards = game.db().GetCardsCountByUpgradeId(level1.id);

    HangarScreen* hangar = OpenHangar(game);
    ASSERT_NE(hangar, nullptr);
    InfoUpgradePanel& panel = Show(game, *hangar, kBulwark);
    ASSERT_TRUE(panel.UpgradeButton() && panel.UpgradeButton()->interactable()) << "the bar is full";
    EXPECT_EQ(panel.nextUpgradePrice(), item1.cost);

    // The position is taken before the first tap, because the second press goes to a point on the
    // screen and not to the button itself.
    const engine::vec2 button = panel.UpgradeButton()->gameObject().getComponent<engine::RectTransform>()->screenRect().center();
    game.tap(panel.UpgradeButton());
    game.pressAt(button);  // the second tap of a double tap lands on the result, which now covers the screen
    game.frames(10);
    EXPECT_EQ(game.player().Coins(), coins - item1.cost);
    EXPECT_EQ(game.db().GetCardsCountByUpgradeId(level1.id), cards - item1.cardCost);
    EXPECT_EQ(game.db().GetCurrentTankUpgradeByTankId(kBulwark)->id, level1.id);
    EXPECT_EQ(game.player().TankList()[0], level1.id);
    EXPECT_EQ(me.StorageSlot(1, 0), level1.id);
    EXPECT_EQ(me.StorageSlot(1, 2), level1.id) << "every slot that held the tank";
    // No deck may still lead with the old level, whichever decks held the tank. This takes in deck
    // 2, which the test never filled itself.
    for (int deck = 0; deck < 3; ++deck) EXPECT_NE(me.StorageSlot(deck, 0), level0.id) << "deck " << deck;
    EXPECT_NE(game.dialogs().GetOpenedDialogByName(ViewName::TankUpgradeScreen), nullptr);

    const int paid = item1.cost;  // the records go with the run
    game.Restart();
    EXPECT_EQ(game.db().GetCurrentTankUpgradeByTankId(kBulwark)->upgradeLevel, 1) << "the level is saved";
    EXPECT_EQ(game.player().Coins(), coins - paid);
    // The id is looked up anew, since level1 belongs to the run before the restart.
    EXPECT_EQ(game.me().StorageSlot(1, 2), game.db().GetCurrentTankUpgradeByTankId(kBulwark)->id);
}

TEST(TankInfo, TheUpgradeResultCountsTheCardsDownSkipsThenSendsItsRewardsOnce) {
    HangarGame game({"coins=1000"});
    const data::TankUpgradeRecord& level1 = *game.db().GetNextTankUpgradeByTankId(kBulwark);
    game.inventory().AddItem(kBulwark, game.db().GetUpgradeCardCostByIdItem(level1.idItem), data::IncomeItemReasons::Buy);
    // The upgrade is bought directly, without the panel, because the result dialog shows a
    // purchase that has already been made.
    ASSERT_TRUE(game.data().user().user->BuyItem(level1.idItem, data::OutcomeMoneyReasons::TankUpgrade));
    const data::TankRecord* tank = &Tank(game, kBulwark);
    auto* result = game.open<TankUpgradeDialog>(ViewName::TankUpgradeScreen, tank, framework::DialogCreationOptions::NoShroud);
    ASSERT_NE(result, nullptr);
    const int cost = game.db().GetUpgradeCardCostByIdItem(level1.idItem);
    EXPECT_EQ(result->maxCardsCount(), cost);
    // The gain must begin at index 3, straight after a power of three digits: in a text such as
    // "120" with its gain, the colour tag starts at 3.
    EXPECT_EQ(HangarGame::textAt(result->gameObject(), "Panel/Stats/Power/Value").find("<color=#00B226FF>+"), 3u)
        << "the old power with the gain";

    int flightsSP = 0;
    // The handler keeps a pointer to this local, so it has to be unsubscribed before the test
    // returns. Only EXPECT checks stand in between, since a failed ASSERT would leave early and
    // skip the unsubscribe.
    struct Counter {
        int* count;
        void On(NotificationType, const framework::NotificationParams&) { ++*count; }
    } counter{&flightsSP};
    framework::App::SharedNotificationDispatcher().subscribe(NotificationType::StartFlySP,
                                                             framework::NotificationHandler(&counter, &Counter::On));
    result->OnCloseButtonClick();  // during the show: only skips
    // The skip jumps the count from the full cost straight to 0 and sends no reward yet.
    EXPECT_EQ(result->cardsCount(), 0);
    EXPECT_EQ(flightsSP, 0);
    // Lets the skip take effect, so that the next press counts as a close.
    game.frames(6);
    result->OnCloseButtonClick();
    result->OnCloseButtonClick();  // a second close while it goes
    game.frames(20);
    framework::App::SharedNotificationDispatcher().unsubscribe(NotificationType::StartFlySP,
                                                               framework::NotificationHandler(&counter, &Counter::On));
    EXPECT_EQ(flightsSP, 1) << "the rewards fly once";
    EXPECT_EQ(game.dialogs().GetOpenedDialogByName(ViewName::TankUpgradeScreen), nullptr);
}

TEST(TankInfo, MissingCardsAreBoughtForGemsOnceAndFlyInBeforeTheInputIsFree) {
    HangarGame game({"gems=500"});
    HangarScreen* hangar = OpenHangar(game);
    ASSERT_NE(hangar, nullptr);
    InfoUpgradePanel& panel = Show(game, *hangar, kHornet);
    ASSERT_NE(panel.BuyCardsButton(), nullptr);
    ASSERT_TRUE(panel.BuyCardsButton()->gameObject().activeInHierarchy()) << "open to rank 0, with no card held";
    // Noted before the purchase, because the panel's figures may change once the cards are paid
    // for.
    const int count = panel.buyCardsCount(), price = panel.buyCardsPrice(), gems = game.player().Gems();
    ASSERT_GE(count, 1);
    // The panel's price is for a single card and follows the rarity of the tank's item. The total
    // is that price times the count.
    EXPECT_EQ(price, [&] {
        int p = 0;
        data::MoneyType m{};
        game.injected<data::GameSettings>()->GetPriceForCard(game.db().GetItemRarityByItemId(Tank(game, kHornet).idItem), p, m);
        return p;
    }());

    game.tap(panel.BuyCardsButton());
    // Calls the handler directly, so the blocked input cannot swallow the press and the panel has
    // to refuse it by itself.
    panel.OnBuyCardsButtonClick();  // a second press while the cards fly
    game.frames(2);
    // The gems go at once, not when the cards land. With a price of 5 and a count of 2, 500 gems
    // would become 490 here.
    EXPECT_EQ(game.player().Gems(), gems - price * count);
    EXPECT_GT(game.dialogs().blockingOperationsCount(), 0u) << "the input waits for the cards";
    EXPECT_TRUE(panel.flying());
    // Long enough for the flight to end, after which the panel must release the input it blocked.
    game.seconds(7);
    EXPECT_FALSE(panel.flying());
    EXPECT_EQ(game.dialogs().blockingOperationsCount(), 0u);
    EXPECT_TRUE(game.db().IsTankUpgradeInInventoryByItemId(game.db().GetCurrentTankUpgradeByTankId(kHornet)->idItem))
        << "the cards unlocked the tank";
    EXPECT_EQ(game.player().Gems(), gems - price * count) << "nothing more was taken";
}

TEST(TankInfo, TooFewGemsOpenTheShopAndTakeNothing) {
    HangarGame game({"gems=0"});
    // Stands in for the shop before the press that is expected to open it.
    game.standInView(ViewName::InstantShopScreen);
    HangarScreen* hangar = OpenHangar(game);
    ASSERT_NE(hangar, nullptr);
    InfoUpgradePanel& panel = Show(game, *hangar, kHornet);
    game.tap(panel.BuyCardsButton());
    game.frames(10);
    EXPECT_NE(game.dialogs().GetOpenedDialogByName(ViewName::InstantShopScreen), nullptr);
    EXPECT_EQ(game.db().GetCardsCountByUpgradeId(game.db().GetCurrentTankUpgradeByTankId(kHornet)->id), 0);
    // A refused purchase starts no flight, so the input must not be left waiting.
    EXPECT_EQ(game.dialogs().blockingOperationsCount(), 0u);
}

TEST(TankInfo, TooFewCoinsForAnUpgradeOpenTheShopAndTakeNothing) {
    HangarGame game({"coins=10"});
    game.standInView(ViewName::InstantShopScreen);
    const data::TankUpgradeRecord& level1 = *game.db().GetNextTankUpgradeByTankId(kBulwark);
    const int cost = game.db().GetUpgradeCardCostByIdItem(level1.idItem);
    // Adds the full card cost, so the coins are the only thing missing and the button can be
    // pressed.
    game.inventory().AddItem(kBulwark, cost, data::IncomeItemReasons::Buy);
    HangarScreen* hangar = OpenHangar(game);
    ASSERT_NE(hangar, nullptr);
    InfoUpgradePanel& panel = Show(game, *hangar, kBulwark);
    game.tap(panel.UpgradeButton());
    game.frames(10);
    EXPECT_NE(game.dialogs().GetOpenedDialogByName(ViewName::InstantShopScreen), nullptr);
    EXPECT_EQ(game.dialogs().GetOpenedDialogByName(ViewName::TankUpgradeScreen), nullptr);
    EXPECT_EQ(game.player().Coins(), 10);
    EXPECT_EQ(game.db().GetCardsCountByUpgradeId(level1.id), cost);
    EXPECT_EQ(game.db().GetCurrentTankUpgradeByTankId(kBulwark)->upgradeLevel, 0);
}

TEST(TankInfo, OffTheHangarTabTheDialogShowsTheFirstLevelWithoutActions) {
    HangarGame game({"coins=1000"});
    const data::TankUpgradeRecord& level1 = *game.db().GetNextTankUpgradeByTankId(kBulwark);
    game.inventory().AddItem(kBulwark, game.db().GetUpgradeCardCostByIdItem(level1.idItem), data::IncomeItemReasons::Buy);
    // Raises the tank to level 1, so that showing the first level differs from showing the current
    // one.
    ASSERT_TRUE(game.data().user().user->BuyItem(level1.idItem, data::OutcomeMoneyReasons::TankUpgrade));
    game.player().mainMenuTab = data::MainMenuTab::Lobby;
    auto* dialog = game.open<InfoUpgradeDialog>(ViewName::InfoUpgradeScreen, &Tank(game, kBulwark));
    ASSERT_TRUE(dialog && dialog->view());
    // With the tank at level 1, the previous record is level 0, and that is what the view must
    // show outside the hangar tab.
    EXPECT_EQ(dialog->view()->currentUpgradeId(), game.db().GetPrevTankUpgradeByTankId(kBulwark)->id) << "level 0";
    // activeSelf reads the button's own flag, so the check cannot pass merely because a parent is
    // hidden.
    EXPECT_FALSE(dialog->view()->UpgradeButton()->gameObject().activeSelf());
    EXPECT_FALSE(dialog->view()->UseButton()->gameObject().activeSelf());
    EXPECT_FALSE(dialog->view()->NextButton()->gameObject().activeSelf());
}

TEST(TankInfo, TheDialogsUpgradeShowsTheNewLevelAtOnceAndTakesNoSecondPressWhileItGoes) {
    HangarGame game({"coins=50000"});
    const data::TankUpgradeRecord& level1 = *game.db().GetNextTankUpgradeByTankId(kBulwark);
    const data::ItemRecord& item1 = *game.db().GetItemRecordByItemId(level1.idItem);
    // Cards enough for the next levels too, so that only the dialog's going can stop a second purchase.
    game.inventory().AddItem(kBulwark, 10 * item1.cardCost + 100, data::IncomeItemReasons::Buy);
    game.player().mainMenuTab = data::MainMenuTab::Hangar;
    auto* dialog = game.open<InfoUpgradeDialog>(ViewName::InfoUpgradeScreen, &Tank(game, kBulwark));
    ASSERT_TRUE(dialog && dialog->view());
    game.frames(3);
    const int coins = game.player().Coins();
    dialog->view()->OnUpgradeButtonClick();
    // Checked without letting a frame pass, so the view must refresh inside the click itself.
    EXPECT_EQ(dialog->view()->currentUpgradeId(), level1.id) << "the view shows the level just bought";
    dialog->view()->OnUpgradeButtonClick();  // the second tap of a double tap, before the dialog has gone
    game.frames(10);
    EXPECT_EQ(game.db().GetCurrentTankUpgradeByTankId(kBulwark)->id, level1.id);
    EXPECT_EQ(game.player().Coins(), coins - item1.cost) << "one level bought, once";
}

TEST(TankInfo, TheDialogStepsRoundTheHangarsList) {
    HangarGame game;
    HangarScreen* hangar = OpenHangar(game);
    ASSERT_NE(hangar, nullptr);
    // A copy of the list, so the expected first and last tanks stay fixed while the dialog is
    // stepped.
    const auto list = game.player().HangarSortedTankList;
    auto* dialog = game.open<InfoUpgradeDialog>(ViewName::InfoUpgradeScreen, list.back());
    ASSERT_NE(dialog, nullptr);
    // The dialog finds its place from the tank it was opened with. In a list of 12 the last tank
    // has index 11, and one step on wraps to 0.
    EXPECT_EQ(dialog->listIndex(), static_cast<int>(list.size()) - 1);
    dialog->OnNextButtonClick();
    EXPECT_EQ(dialog->view()->tank(), list.front()) << "next on the last shows the first";
    dialog->OnPrevButtonClick();
    EXPECT_EQ(dialog->view()->tank(), list.back()) << "previous on the first shows the last";
}

TEST(TankInfo, AStoreTankThatTheStoreHasNotGotShowsAnEmptyPrice) {
    HangarGame game;
    HangarScreen* hangar = OpenHangar(game);
    ASSERT_NE(hangar, nullptr);
    // As with a store that is not ready: the catalogue names the tank, the store has no such product.
    auto* catalogue = game.injected<services::IAPProductsSettings>();
    ASSERT_NE(catalogue, nullptr);
    // Ties a product to the Hornet's item, which makes the panel treat it as a tank sold in the
    // store, although the store has no product of that name to give a price.
    catalogue->IAPTankProductsList.push_back(
        {"treadline.tank.unknown", game.db().GetCurrentTankUpgradeByTankId(kHornet)->idItem});
    InfoUpgradePanel& panel = Show(game, *hangar, kHornet);
    // The entry is taken out as soon as the panel has been filled, and before the next ASSERT, so
    // a failure there cannot leave it in the catalogue.
    catalogue->IAPTankProductsList.pop_back();
    engine::GameObject* buy = panel.gameObject().find("Foot/Actions/BuyTank");
    // The button must still be visible; only its label stays empty when no price is known.
    ASSERT_TRUE(buy && buy->activeInHierarchy());
    EXPECT_EQ(HangarGame::textAt(*buy, "Label"), "");
}

}  // namespace
}  // namespace ui::hangar::testing
