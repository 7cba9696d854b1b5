/*
 * Plays through purchases in the shop and checks balances, stored records and what the screens
 * show. The Shop fixture starts a player with known amounts, openShop() reaches the shop by its
 * tab, tiles() collects the items of a section and buy() answers the store's payment sheet.
 * Presses and confirmations take effect as frames run, so frames() or seconds() stands between an
 * action and its check. restart() ends the game and starts it again from what was saved, after
 * which screens and tiles must be fetched anew. The ShortDialogs tests call static calculations
 * and need no game.
 */
#include "ui/lobby/LobbyFixture.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "data/userdb/UserSmallTables.h"
#include "engine/canvas/Label.h"
#include "engine/core/WallClock.h"
#include "framework/core/NotificationHandler.h"
#include "platform/store/StoreClient.h"
#include "services/offers/IOffersService.h"
#include "ui/lobby/hangar/InfoUpgradePanel.h"
#include "ui/shop/BankShopItem.h"
#include "ui/shop/IAPShopItem.h"
#include "ui/shop/InstantShopScreen.h"
#include "ui/shop/NotEnoughCoinsDialog.h"
#include "ui/shop/NotEnoughGoldDialog.h"
#include "ui/shop/ShopScreen.h"
#include "ui/shop/TankItemPurchaseScreen.h"
#include "ui/shop/TankShopItem.h"
#include "ui/shop/chests/CaseShopItemNew.h"
#include "ui/shop/offers/OfferShopItem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace ui::shop::testing {
namespace {

using framework::NotificationType;
using framework::ViewName;

/// Counts the notifications of some kinds on the bus.
struct BusLog {
    // Reading a kind that never came through operator[] inserts it with zero, so a test can
    // compare with 0 without looking it up first.
    std::map<NotificationType, int> counts;
    // The handlers are built from this object's address, so a BusLog has to stay where it was
    // made. Counting starts here: a log made after openShop() leaves out whatever the opening
    // itself sent.
    explicit BusLog(std::initializer_list<NotificationType> types) : _types(types) {
        for (NotificationType type : _types)
            framework::App::SharedNotificationDispatcher().subscribe(type, framework::NotificationHandler(this, &BusLog::On));
    }
    ~BusLog() {
        // The handler is rebuilt from the same object and method as in the constructor; left
        // subscribed, it would point to an object that is gone.
        for (NotificationType type : _types)
            framework::App::SharedNotificationDispatcher().unsubscribe(type, framework::NotificationHandler(this, &BusLog::On));
    }
    void On(NotificationType type, const framework::NotificationParams&) { ++counts[type]; }
    std::vector<NotificationType> _types;
};

/// The game on a fresh player past the tutorial, with the shop reached through its tab.
class Shop : public ui::lobby::testing::LobbyGame {
protected:
    std::vector<std::string> playerWrites() const override {
        return {"completeTutorialStages=4", "playerName=Scout", "gems=1000", "coins=5000", "keys=30"};
    }

    // Gives null when the tab bar, its shop tab or the screen isn't there, or when the tab is
    // hidden, so callers assert on the result before using it. The second after the press gives
    // the screen time to open.
    ShopScreen* openShop() {
        auto* bar = open<framework::BaseDialogController>(ViewName::MainMenuPanel);
        if (!bar) return nullptr;
        engine::GameObject* tab = bar->gameObject().find("Bar/Shop");
        if (!tab || !tab->activeInHierarchy()) return nullptr;
        press(*tab);
        seconds(1);
        return open<ShopScreen>(ViewName::ShopScreen);
    }
    // Looks at the direct children of the section and keeps those with a Tile component, in the
    // order of the children. One section can hold several kinds: Tanks has five TankShopItem and
    // one CaseShopItemNew. A section that isn't found gives an empty list rather than a failure.
    template <class Tile>
    std::vector<Tile*> tiles(ShopScreen& shop, const std::string& section) {
        std::vector<Tile*> out;
        engine::GameObject* container = shop.gameObject().find("Scroll/Content/" + section);
        if (!container) return out;
        for (engine::GameObject* child : container->children())
            if (Tile* tile = child->getComponent<Tile>()) out.push_back(tile);
        return out;
    }
    platform::PurchaseSheet& sheet() { return *service<platform::PurchaseSheet>(); }
    /// Taps a pack's buy button and answers the purchase sheet.
    void buy(IAPShopItem& pack, bool confirm = true) {
        press(pack.BuyButton()->gameObject());
        frames(3);
        // ASSERT leaves buy() alone, not the test that called it: without a sheet nothing is
        // answered, and the test itself goes on.
        ASSERT_TRUE(sheet().pendingSheet()) << "no sheet for " << pack.iapProduct().ProductId;
        if (confirm)
            sheet().confirm();
        else
            sheet().cancel();
        frames(5);
    }
    data::IPlayerDataService& player() { return *service<data::IPlayerDataService>(); }
    // Read from the inventory table at each call, so the count can be compared before and after a
    // purchase.
    int cards(int cardItem) { return data->user().userInventory->GetItemCount(cardItem); }
};

TEST_F(Shop, TheShopTabDrawsEverySectionFromTheCatalogueTheStoreAndTheRank) {
    ShopScreen* shop = openShop();
    ASSERT_NE(shop, nullptr) << "the tab bar shows no shop tab";
    const auto keys = tiles<IAPShopItem>(*shop, "Keys");
    const auto bank = tiles<IAPShopItem>(*shop, "Bank");
    ASSERT_EQ(keys.size(), 3u);
    ASSERT_EQ(bank.size(), 3u);
    EXPECT_EQ(tiles<BankShopItem>(*shop, "Exchange").size(), 3u);
    EXPECT_EQ(bank[0]->PriceText()->text(), "0.99 USD");
    EXPECT_EQ(bank[1]->gameObject().find("Count")->getComponent<engine::Label>()->text(), "x500");
    // The second gem pack carries a badge and the first doesn't; checking both shows that the
    // badge follows the pack and isn't just part of the tile.
    EXPECT_TRUE(bank[1]->gameObject().find("Badge")->activeSelf());
    EXPECT_FALSE(bank[0]->gameObject().find("Badge")->activeSelf());

    // Rank 0 opens one slot, whose card is drawn on the first visit; the closed ones show the rank that opens them.
    const auto slots = tiles<TankShopItem>(*shop, "Tanks");
    ASSERT_EQ(slots.size(), 5u);
    // ASSERT, because the next line reads through the pointer, and a closed slot has no record, as
    // the slot after it shows.
    ASSERT_NE(slots[0]->UserTankShopSlotRecord(), nullptr);
    EXPECT_GT(slots[0]->UserTankShopSlotRecord()->idItem, 0);
    EXPECT_EQ(slots[1]->UserTankShopSlotRecord(), nullptr);
    EXPECT_EQ(slots[1]->gameObject().find("Locked")->getComponent<engine::Label>()->text(), "Unlocks at:\nRANK 2");
    EXPECT_FALSE(slots[1]->gameObject().find("Info")->activeSelf());
    const std::string timer =
        shop->gameObject().find("Scroll/Content/TanksHeading/Timer/Text")->getComponent<engine::Label>()->text();
    // The clock is the wall clock, so a slow build may have let a few seconds of the period go by.
    EXPECT_TRUE(timer.starts_with("New tanks in 23:59:")) << timer << ": a fresh draw leaves the whole period";
}

TEST_F(Shop, AGemPackIsGrantedOnceWhenPaidAndNothingWhenCancelled) {
    ShopScreen* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The counts run on through the whole test, so the figures below are totals: UpdateCaseSlots
    // stays at 0 over both gem purchases and reaches 1 with the keys.
    BusLog log{NotificationType::StartFlyGems, NotificationType::UpdateCaseSlots, NotificationType::ShowAlert};
    buy(*tiles<IAPShopItem>(*shop, "Bank")[0], /*confirm=*/false);
    EXPECT_EQ(player().Gems(), 1000);
    EXPECT_EQ(log.counts[NotificationType::ShowAlert], 1);
    // A cancelled payment must leave neither an open purchase in the shop nor a blocking operation
    // in the dialogs.
    EXPECT_EQ(shop->openPurchases(), 0);
    EXPECT_EQ(dialogs->blockingOperationsCount(), 0u);

    buy(*tiles<IAPShopItem>(*shop, "Bank")[0]);
    // The first pack holds 100 gems, so 1000 become 1100. The first key pack further down holds
    // 25, so 30 become 55.
    EXPECT_EQ(player().Gems(), 1100);
    EXPECT_EQ(log.counts[NotificationType::StartFlyGems], 1);
    EXPECT_EQ(log.counts[NotificationType::UpdateCaseSlots], 0) << "only keys refresh the chest slots";
    EXPECT_EQ(dialogs->blockingOperationsCount(), 0u);

    buy(*tiles<IAPShopItem>(*shop, "Keys")[0]);
    EXPECT_EQ(player().Keys(), 55);
    EXPECT_EQ(log.counts[NotificationType::UpdateCaseSlots], 1);

    // The balances now come from the saved state: a grant kept in memory alone would fall back to
    // 1000 gems and 30 keys.
    restart();
    EXPECT_EQ(player().Gems(), 1100);
    EXPECT_EQ(player().Keys(), 55);
}

TEST_F(Shop, APackPaidAsTheGameEndsIsGivenAtItsNextPurchaseWithoutASecondPayment) {
    ShopScreen* shop = openShop();
    ASSERT_NE(shop, nullptr);
    IAPShopItem& pack = *tiles<IAPShopItem>(*shop, "Bank")[1];
    press(pack.BuyButton()->gameObject());
    frames(2);
    ASSERT_TRUE(sheet().pendingSheet());
    sheet().confirm();
    // The game ends before the store's answer comes.
    restart();
    EXPECT_EQ(player().Gems(), 1000);

    shop = openShop();
    ASSERT_NE(shop, nullptr);
    press(tiles<IAPShopItem>(*shop, "Bank")[1]->BuyButton()->gameObject());
    // Two frames were enough for the sheet to appear at the first press, so its absence after the
    // same wait means that no payment is asked for.
    frames(2);
    EXPECT_FALSE(sheet().pendingSheet()) << "paid already: no second payment";
    frames(3);
    // The pack of 500 paid for before the restart makes 1500. The second restart shows that it is
    // neither lost nor given twice, which would read 2000.
    EXPECT_EQ(player().Gems(), 1500);
    restart();
    EXPECT_EQ(player().Gems(), 1500);
}

TEST_F(Shop, APackGrantedAsTheGameEndsIsNotGivenAgainWhenTheStoreHandsItOverAgain) {
    ShopScreen* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const std::filesystem::path storeFile = folder / "store.json";
    // Reads the whole file afresh at each call, since the store rewrites it as a purchase moves
    // on. A file that can't be opened gives an empty string.
    auto readStore = [&] {
        std::ifstream in(storeFile);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    press(tiles<IAPShopItem>(*shop, "Bank")[1]->BuyButton()->gameObject());
    frames(2);
    ASSERT_TRUE(sheet().pendingSheet());
    // No frame runs between this and the reading of the file: the payment is on disk by then,
    // while the grant and the consumption come with the frames further down.
    sheet().confirm();
    // What the store has on disk until it hears that the purchase was consumed.
    const std::string paidNotConsumed = readStore();
    // Makes sure that the copied state does hold the paid pack; without it, putting the file back
    // later would test nothing.
    ASSERT_NE(paidNotConsumed.find("treadline.gems"), std::string::npos) << paidNotConsumed;
    frames(5);
    EXPECT_EQ(player().Gems(), 1500);
    // The game ends between the grant's commit and the store's own record: the store's file stays as it was.
    std::ofstream(storeFile, std::ios::trunc) << paidNotConsumed;
    // The output stream above is a temporary that closes at the end of its statement, so the old
    // contents are on disk before the store reads them in the new run.
    restart();
    frames(5);
    // The two files disagree here: the player's save already has the 500 gems, while the store's
    // file still lists the purchase as paid and not consumed. A second grant would read 2000.
    EXPECT_EQ(player().Gems(), 1500) << "handed over again at the start, and not granted again";

    shop = openShop();
    ASSERT_NE(shop, nullptr);
    press(tiles<IAPShopItem>(*shop, "Bank")[1]->BuyButton()->gameObject());
    frames(2);
    EXPECT_EQ(player().Gems(), 1500);
    ASSERT_TRUE(sheet().pendingSheet()) << "the old purchase is consumed, and a new one is paid for anew";
    // The purchase handed over again was consumed without a grant, so its entry is gone from the
    // store's file and the pack can be sold anew.
    EXPECT_EQ(readStore().find("treadline.gems"), std::string::npos) << readStore();
    sheet().confirm();
    frames(5);
    EXPECT_EQ(player().Gems(), 2000);
    restart();
    EXPECT_EQ(player().Gems(), 2000);
}

TEST_F(Shop, AnExchangeTradesGemsForCoinsAndTooFewGemsLeadToTheGemPacks) {
    ShopScreen* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The tile belongs to the shop and not to the list, so the reference outlives the temporary
    // vector.
    BankShopItem& exchange = *tiles<BankShopItem>(*shop, "Exchange")[0];
    ASSERT_NE(exchange.ItemRecord(), nullptr);
    EXPECT_EQ(exchange.PriceText()->text(), "50");
    press(exchange.BuyButton()->gameObject());
    frames(2);
    // The first exchange gives 1000 coins for 50 gems: 1000 - 50 and 5000 + 1000.
    EXPECT_EQ(player().Gems(), 950);
    EXPECT_EQ(player().Coins(), 6000);

    press(tiles<BankShopItem>(*shop, "Exchange")[1]->BuyButton()->gameObject());
    frames(2);
    // The second takes 220 gems for 5000 coins: 950 - 220 and 6000 + 5000.
    EXPECT_EQ(player().Gems(), 730);
    EXPECT_EQ(player().Coins(), 11000);

    press(tiles<BankShopItem>(*shop, "Exchange")[2]->BuyButton()->gameObject());
    seconds(1);
    // The third costs more than the 730 gems left. Nothing is traded, and the press leads to
    // InstantShopScreen with the gem packs instead.
    EXPECT_EQ(player().Gems(), 730);
    EXPECT_EQ(player().Coins(), 11000);
    auto* instant = open<InstantShopScreen>(ViewName::InstantShopScreen);
    ASSERT_NE(instant, nullptr);
    EXPECT_EQ(instant->CurrentTab(), InstantShopTab::Bank);
    EXPECT_EQ(instant->gameObject().find("Panel/Title")->getComponent<engine::Label>()->text(), "Not enough gems");
    EXPECT_EQ(instant->gameObject().find("Panel/Items")->children().size(), 3u);
}

TEST_F(Shop, ACardSlotSellsItsOfferOnceAndNotOneThatChangedUnderTheDialog) {
    ShopScreen* shop = openShop();
    ASSERT_NE(shop, nullptr);
    TankShopItem* slot = tiles<TankShopItem>(*shop, "Tanks")[0];
    // A copy, because the record itself is changed and marked as bought further down, while the
    // item and the count are still needed for the checks after that.
    const data::UserTankShopSlotRecord offer = *slot->UserTankShopSlotRecord();
    // The checks below compare coins, so an offer priced in anything else must stop the test here.
    ASSERT_EQ(offer.idMoneyType, static_cast<int>(data::MoneyType::Coins));
    const int held = cards(offer.idItem);

    // Drawn again while the dialog is open: the dialog still shows the old offer and buys nothing.
    press(slot->BuyButton()->gameObject());
    seconds(1);
    auto* dialog = open<TankItemPurchaseScreen>(ViewName::TankItemPurchaseScreen);
    ASSERT_NE(dialog, nullptr);
    data::UserTankShopSlotRecord& record = *data->user().userTankShopSlotTable->GetObjectById(1);
    // Stands for a new draw: one coin more makes the stored offer differ from the one the dialog
    // was opened with. The purchase must then be refused, leaving 5000 coins and the same number
    // of cards.
    record.totalPrice += 1;
    press(dialog->gameObject().find("Panel/Buy")->getComponent<engine::Button>()->gameObject());
    seconds(1);
    EXPECT_EQ(player().Coins(), 5000);
    EXPECT_EQ(cards(offer.idItem), held);
    EXPECT_EQ(open<TankItemPurchaseScreen>(ViewName::TankItemPurchaseScreen), nullptr) << "the stale dialog closes";

    // Fetched again, so that the test doesn't depend on the old tile having survived the refused
    // purchase.
    slot = tiles<TankShopItem>(*shop, "Tanks")[0];
    press(slot->BuyButton()->gameObject());
    seconds(1);
    dialog = open<TankItemPurchaseScreen>(ViewName::TankItemPurchaseScreen);
    ASSERT_NE(dialog, nullptr);
    engine::GameObject& buyButton = dialog->gameObject().find("Panel/Buy")->getComponent<engine::Button>()->gameObject();
    // Two presses with no wait between them: the second must not buy again, so the price is taken
    // once and the cards are added once.
    press(buyButton);
    press(buyButton);
    // The cards leave an eighth of a second apart and fly for half a second: fifteen, the most shown, take 2.4 s.
    seconds(3);
    // The price in force at the second purchase, with the extra coin, and not offer.totalPrice: an
    // offer drawn at 100 would be sold at 101.
    const int price = record.totalPrice;
    EXPECT_EQ(player().Coins(), 5000 - price);
    EXPECT_EQ(cards(offer.idItem), held + offer.count);
    EXPECT_TRUE(record.buyed);
    EXPECT_TRUE(dialog->gameObject().find("Panel/Purchased")->activeSelf());
    EXPECT_TRUE(std::all_of(dialog->flyingCards().begin(), dialog->flyingCards().end(), [](const auto& card) { return !card; }))
        << "every card has flown and gone";
    slot = tiles<TankShopItem>(*shop, "Tanks")[0];
    EXPECT_TRUE(slot->gameObject().find("Bought")->activeSelf());

    // The record, the dialog and the tiles belong to the run that ends here and aren't touched
    // after it; the sums are read through player() and cards().
    restart();
    EXPECT_EQ(player().Coins(), 5000 - price);
    EXPECT_EQ(cards(offer.idItem), held + offer.count);
}

TEST_F(Shop, TheSlotsAreDrawnAgainOnlyOnceMoreThanTheirPeriodHasPassed) {
    ShopScreen* shop = openShop();
    ASSERT_NE(shop, nullptr);
    const data::DateTime drawn = me().shopTankSlotsGenerationDate;
    const int period = data->settings().shopTankSlotUpdateTimeInSeconds;
    // The clock stands still while a frame runs; the wait of the frames themselves is under a second.
    engine::WallClock::advance(period - 2);
    frames(2);
    EXPECT_EQ(me().shopTankSlotsGenerationDate, drawn);
    // Two seconds short of the period and then three more make one second past it. With a period
    // of 100 the first check stands at 98 and the second at 101, plus the little that the frames
    // took.
    engine::WallClock::advance(3);
    frames(2);
    // Strictly greater, because the new date is the moment of the draw: the old date moved on by
    // exactly one period would fail here.
    EXPECT_GT(data::SecondsBetween(drawn, me().shopTankSlotsGenerationDate), period);
    const std::string timer =
        shop->gameObject().find("Scroll/Content/TanksHeading/Timer/Text")->getComponent<engine::Label>()->text();
    // The last eight characters are the time itself, whatever words stand in front of it.
    EXPECT_EQ(timer.substr(timer.size() - 8), "23:59:59");
}

TEST_F(Shop, TheFreeChestIsGrantedOnceAndHandsOverToTheOpening) {
    ShopScreen* shop = openShop();
    ASSERT_NE(shop, nullptr);
    // The free chest sits in the Tanks section beside the card slots; the three tiles in Chests
    // are counted apart.
    const auto chests = tiles<chests::CaseShopItemNew>(*shop, "Tanks");
    ASSERT_EQ(chests.size(), 1u);
    ASSERT_TRUE(chests[0]->IsFree());
    EXPECT_EQ(tiles<chests::CaseShopItemNew>(*shop, "Chests").size(), 3u);
    const int coins = player().Coins();
    BusLog log{NotificationType::OpenContainerFromShop};
    engine::GameObject* take = chests[0]->gameObject().find("Take");
    ASSERT_TRUE(take && take->activeInHierarchy()) << "a new player's free chest is due";
    press(*take);
    frames(3);
    EXPECT_EQ(log.counts[NotificationType::OpenContainerFromShop], 1);
    // Three frames after the press the rewards are listed and the coins already credited: the
    // grant doesn't wait for the opening to be played.
    ASSERT_FALSE(player().BoxOpenRewardList.empty());
    // Five seconds leave room for a slow run between the grant and this check.
    EXPECT_LT(data::SecondsBetween(me().shopFreeChestOpenDate, data->user().UtcNow()), 5);
    const int granted = player().Coins();
    EXPECT_GT(granted, coins) << "every chest holds coins";

    restart();
    EXPECT_EQ(player().Coins(), granted);
    shop = openShop();
    ASSERT_NE(shop, nullptr);
    take = tiles<chests::CaseShopItemNew>(*shop, "Tanks")[0]->gameObject().find("Take");
    EXPECT_FALSE(take->activeInHierarchy()) << "the next free chest waits for its time";
}

TEST_F(Shop, TheFirstOfferStandsAloneAndEveryFurtherOneGetsARowAfterTheSecond) {
    ShopScreen* shop = openShop();
    ASSERT_NE(shop, nullptr);
    engine::GameObject& content = *shop->gameObject().find("Scroll/Content");
    EXPECT_TRUE(content.find("NoOffers")->activeSelf());
    EXPECT_FALSE(content.find("FirstOffer")->activeSelf());
    EXPECT_FALSE(content.find("Offers/Offer")->activeSelf());

    auto& offers = *service<services::IOffersService>();
    // The offers are started through the service while the shop is open, so these checks also
    // cover the screen's redraw in answer.
    offers.StartStarterPackOffer();
    frames(2);
    EXPECT_FALSE(content.find("NoOffers")->activeSelf());
    EXPECT_NE(content.find("FirstOffer/Container")->getComponentInChildren<OfferShopItem>(), nullptr);
    EXPECT_FALSE(content.find("Offers/Offer")->activeSelf());

    offers.StartDoubleStarterPackOffer();
    frames(2);
    engine::GameObject& rows = *content.find("Offers");
    // Two rows are expected by now, the first being the Offer row that stayed hidden while one
    // offer ran. ASSERT, because the next lines index the list.
    ASSERT_EQ(rows.children().size(), 2u);
    EXPECT_EQ(rows.children()[0]->name(), "Offer");
    EXPECT_TRUE(rows.children()[0]->activeSelf()) << "a second offer shows its row again";
    // One item per row: a count of 0 would be an empty row, and 2 would be offers stacked in one
    // container.
    for (engine::GameObject* row : rows.children())
        EXPECT_EQ(row->getComponent<ShopOfferTab>()->Container->getComponentsInChildren<OfferShopItem>().size(), 1u);
}

TEST_F(Shop, TheHangarSellsTheStoreOnlyTankForItsCataloguePrice) {
    auto* bar = open<framework::BaseDialogController>(ViewName::MainMenuPanel);
    ASSERT_NE(bar, nullptr);
    press(*bar->gameObject().find("Bar/Hangar"));
    seconds(1);
    auto* hangar = open<framework::BaseDialogController>(ViewName::HangarScreen);
    ASSERT_NE(hangar, nullptr);
    auto* panel = hangar->gameObject().getComponentInChildren<hangar::InfoUpgradePanel>();
    ASSERT_NE(panel, nullptr);
    const data::TankRecord* monolith = data->game().tankTable->GetRecordByTankName("Monolith");
    ASSERT_NE(monolith, nullptr);
    // Puts the tank into the panel directly, so the test doesn't depend on which tank the hangar
    // has selected.
    panel->InitWithData(monolith);
    frames(2);
    engine::GameObject* buy = panel->gameObject().find("Foot/Actions/BuyTank");
    ASSERT_TRUE(buy && buy->activeInHierarchy());
    EXPECT_EQ(buy->find("Label")->getComponent<engine::Label>()->text(), "19.99 USD");
    const auto& db = *service<data::IDBDataService>();
    // Ownership shows as the tank's upgrade item in the inventory, so its id is noted before the
    // purchase and looked up again after it.
    const int firstLevel = db.GetCurrentTankUpgradeByTankId(monolith->id)->idItem;
    EXPECT_FALSE(db.IsTankUpgradeInInventoryByItemId(firstLevel));
    press(*buy);
    frames(2);
    ASSERT_TRUE(sheet().pendingSheet());
    EXPECT_EQ(sheet().pendingSheet()->productId, "treadline.tank.monolith");
    sheet().confirm();
    frames(5);
    EXPECT_TRUE(db.IsTankUpgradeInInventoryByItemId(firstLevel));
    EXPECT_EQ(player().Gems(), 1000) << "the store took the payment, not the gems";
}

// The pack must be strictly larger, so 100 missing skips the pack of 100 and gives 500. When none
// is large enough, as with 5000 missing, the pack of 1200 is offered all the same. An empty list
// gives null.
TEST(ShortDialogs, TheGemsDialogOffersTheFirstPackLargerThanTheShortfall) {
    std::vector<services::IAPProduct> packs(3);
    packs[0].Count = 100;
    packs[1].Count = 500;
    packs[2].Count = 1200;
    for (auto [missing, count] : {std::pair{99, 100}, {100, 500}, {499, 500}, {5000, 1200}})
        EXPECT_EQ(NotEnoughGoldDialog::ChoosePack(packs, missing)->Count, count) << missing << " missing";
    EXPECT_EQ(NotEnoughGoldDialog::ChoosePack({}, 10), nullptr);
}

// With 50 gems for 1000 coins, 1250 coins cost 62.5 gems, rounded up to 63, and a single coin
// still costs a whole gem.
TEST(ShortDialogs, TheCoinsDialogPricesTheMissingCoinsAtTheFirstExchangeRoundedUp) {
    for (auto [coins, gems] : {std::pair{1250, 63}, {1000, 50}, {1, 1}, {0, 0}})
        EXPECT_EQ(NotEnoughCoinsDialog::GemsForCoins(50, 1000, coins), gems) << coins << " coins";
    // An exchange that gives 0 coins has no price per coin; the answer is 0 instead of a division
    // by zero.
    EXPECT_EQ(NotEnoughCoinsDialog::GemsForCoins(50, 0, 100), 0);
}

TEST_F(Shop, TheGemsDialogSellsItsPackAndLetsThePaymentGoOn) {
    BusLog log{NotificationType::ContinueToPurchasingResultDialogCase};
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(
                                               ViewName::NotEnoughGoldDialog, framework::DialogCreationOptions::None, 120));
    seconds(1);
    auto* dialog = open<NotEnoughGoldDialog>(ViewName::NotEnoughGoldDialog);
    ASSERT_NE(dialog, nullptr);
    auto* pack = dialog->gameObject().find("Panel/Pack")->getComponent<IAPShopItem>();
    // The 120 missing gems are more than the pack of 100 holds, so the pack of 500 is chosen and
    // the balance goes from 1000 to 1500.
    EXPECT_EQ(pack->iapProduct().Count, 500);
    press(pack->BuyButton()->gameObject());
    frames(2);
    sheet().confirm();
    seconds(1);
    EXPECT_EQ(player().Gems(), 1500);
    EXPECT_EQ(log.counts[NotificationType::ContinueToPurchasingResultDialogCase], 1);
    // The test sends no close: the dialog goes away by itself once its pack is granted.
    EXPECT_EQ(open<NotEnoughGoldDialog>(ViewName::NotEnoughGoldDialog), nullptr);
}

TEST_F(Shop, TheCoinsDialogConvertsExactlyTheMissingCoins) {
    framework::ShowAlertNotificationParams alert;
    alert.title = "Not enough coins";
    alert.payload = 1250;
    int answers = 0;
    // The comparison adds 1 for a positive answer and 0 for another. The counter is captured by
    // reference, so it has to outlive the dialog, which is closed before the test ends.
    alert.closeDelegate = [&answers](framework::AlertCloseResult result, const std::any&) {
        answers += result == framework::AlertCloseResult::Positive;
    };
    dispatch(NotificationType::ShowNotEnoughCoins, alert);
    seconds(1);
    auto* dialog = open<NotEnoughCoinsDialog>(ViewName::NotEnoughCoinsDialog);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->needGold(), 63);
    EXPECT_EQ(dialog->gameObject().find("Panel/Ok/Button/Price/Amount")->getComponent<engine::Label>()->text(), "63");
    press(*dialog->gameObject().find("Panel/Ok/Button"));
    seconds(1);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(player().Gems(), 1000 - 63);
    // At 20 coins a gem, 63 gems would be worth 1260 coins, yet the player gets just the 1250
    // missing: the rounding touches the price and not the coins.
    EXPECT_EQ(player().Coins(), 5000 + 1250);
    EXPECT_EQ(open<NotEnoughCoinsDialog>(ViewName::NotEnoughCoinsDialog), nullptr);
}

}  // namespace
}  // namespace ui::shop::testing
