/*
 * Follows the shop's offers from their start through payment to the reward and what is saved of
 * it. Offers are started on the offers service, then bought through BuyOffer or the dialog's
 * button, or granted directly with GrantOffer. The outcome is read from the player's record, the
 * offer's buyedCount, the saved offer options and the notifications that Heard collects. Rewards
 * that have not flown yet wait in the service's Buyed counters until the top panel flies them. A
 * restart shows what was really kept, and services must be fetched again after it before they are
 * used.
 */
#include "ui/lobby/LobbyFixture.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/TankTables.h"
#include "data/services/PlayerDataService.h"
#include "data/userdb/UserInventoryTable.h"
#include "data/userdb/UserTable.h"
#include "engine/canvas/Label.h"
#include "engine/core/WallClock.h"
#include "framework/ui/NotificationParams.h"
#include "framework/ui/Shroud.h"
#include "framework/util/TimeUtils.h"
#include "platform/store/StoreClient.h"
#include "services/offers/OffersService.h"
#include "services/store/IStoreService.h"
#include "ui/lobby/BattleScreen.h"
#include "ui/lobby/TopPanel.h"
#include "ui/shop/TankItemPurchaseItem.h"
#include "ui/shop/offers/DoubleOfferScreen.h"
#include "ui/shop/offers/OfferCompensation.h"
#include "ui/shop/offers/OfferLobbyButton.h"
#include "ui/shop/offers/OfferPurchase.h"
#include "ui/shop/offers/OfferScreen.h"

#include <nlohmann/json.hpp>

namespace ui::shop::testing {
namespace {

using framework::NotificationType;
using framework::ViewName;

/// A store that keeps each purchase's answer until the test gives it.
class HeldStore final : public services::IStoreService {
public:
    void InitializePurchasing() override {}
    void BuyProduct(const std::string& productId, services::PurchaseCallback onComplete,
                    services::PurchaseCallback onError) override {
        // One purchase is held at a time: a second call before the answer replaces the id and both
        // callbacks.
        _productId = productId;
        _onComplete = std::move(onComplete);
        _onError = std::move(onError);
    }
    void BuyProduct(const std::string& productId, engine::Object&, services::PurchaseCallback onComplete,
                    services::PurchaseCallback onError) override {
        // The owner object is dropped, so an answer still reaches the callbacks after that object
        // is destroyed. The test of a vanished dialog relies on this.
        BuyProduct(productId, std::move(onComplete), std::move(onError));
    }
    void RestorePurchases() override {}
    std::vector<platform::StoreProduct> ProductList() const override { return {}; }
    std::optional<platform::StoreProduct> GetProductById(const std::string&) const override { return std::nullopt; }

    // The member is emptied before the callback runs, so a callback that buys again does not lose
    // its new handlers. A purchase must be held when this is called.
    void pay() { std::exchange(_onComplete, nullptr)(_productId); }
    void fail() { std::exchange(_onError, nullptr)(_productId); }

private:
    std::string _productId;
    services::PurchaseCallback _onComplete, _onError;
};

/// Every notification of some kinds, in order.
struct Heard final : framework::DIBehaviour {
    std::vector<NotificationType> types;
    // Holds only the notifications that carry a flight, so its indexes match those of types only
    // when every kind listened to is a flight.
    std::vector<lobby::FlyResourcesVO> flights;
    void On(NotificationType type, const framework::NotificationParams& params) {
        types.push_back(type);
        if (const auto* fly = framework::ParamIf<lobby::FlyResourcesVO>(params)) flights.push_back(*fly);
    }
    int count(NotificationType type) const { return static_cast<int>(std::ranges::count(types, type)); }
};

// A running lobby with the offers service and the offer settings at hand. Both pointers belong to
// the current game, so a test that restarts and goes on using them has to fetch them again.
class Offers : public lobby::testing::LobbyGame {
protected:
    void SetUp() override {
        LobbyGame::SetUp();
        offers = service<services::IOffersService>();
        settings = service<services::OffersSettings>();
        ASSERT_NE(offers, nullptr);
        ASSERT_NE(settings, nullptr);
        // The battle tab's look for a start-up offer is over before any offer starts.
        seconds(1);
    }
    void TearDown() override {
        LobbyGame::TearDown();
        // The clock is shared by the whole process and one test moves it forward, so it is put
        // back for the tests that follow. The game is taken down first and does not see the time
        // jump.
        engine::WallClock::reset();
    }

    // Hears only what is sent after this call, so tests place it right before the step they check
    // and after any set-up that sends the same kinds.
    Heard& listen(std::initializer_list<NotificationType> types) {
        auto& heard = world().createObject("Heard").addComponent<Heard>();
        for (NotificationType type : types) heard.subscribe(type, &Heard::On);
        return heard;
    }
    // The store is a parameter because a direct grant needs none and passes null, while the tests
    // of BuyOffer pass a HeldStore whose answer they control.
    OfferServices purchaseServices(services::IStoreService* store) {
        return {service<data::IPlayerDataService>(), service<data::DataContext>(), offers, store, nullptr};
    }
    // With no options saved yet the text "null" is parsed, which gives a JSON null instead of a
    // parse error.
    nlohmann::json stored() { return nlohmann::json::parse(me().offerOptions.value_or("null")); }
    lobby::BattleScreen* battle() { return open<lobby::BattleScreen>(ViewName::BattleScreen); }
    // Null both when the battle tab did not open and when the tab has no offer icon in it.
    OfferLobbyButton* icon() {
        lobby::BattleScreen* tab = battle();
        return tab ? tab->gameObject().getComponentInChildren<OfferLobbyButton>() : nullptr;
    }

    services::IOffersService* offers = nullptr;
    services::OffersSettings* settings = nullptr;
};

TEST_F(Offers, APurchaseGrantsEachPartAndFliesWhatNoChestOpeningWillShow) {
    // A real tank is taken from the tables so that the card id is one the inventory knows.
    data::TankRecord& tank = *data->game().tankTable->GetRecordByIndex(0);
    services::OfferInfo coins;
    coins.moneyCount = 700;
    services::OfferInfo cards;
    cards.cardId = tank.idItem;
    cards.cardCount = 3;
    services::OfferInfo chest;
    chest.chestId = settings->StarterPackOfferInfo.chestId;
    chest.goldCount = 40;
    Heard& heard = listen({NotificationType::StartFlyCoins, NotificationType::StartFlyGems, NotificationType::StartFlyCards,
                           NotificationType::OpenContainerFromLobby});
    auto* player = service<data::IPlayerDataService>();

    const int coinsBefore = me().coins;
    ASSERT_TRUE(GrantOffer(coins, OfferPlace::Dialog, purchaseServices(nullptr)));
    EXPECT_EQ(me().coins, coinsBefore + 700);
    ASSERT_EQ(heard.types, std::vector{NotificationType::StartFlyCoins});
    EXPECT_EQ(heard.flights.back().Count, 700);
    EXPECT_EQ(offers->BuyedCoinsCount(), 0) << "flown, so the top panel does not fly it again";

    heard.types.clear();
    ASSERT_TRUE(GrantOffer(cards, OfferPlace::Dialog, purchaseServices(nullptr)));
    ASSERT_EQ(heard.types, std::vector{NotificationType::StartFlyCards});
    EXPECT_EQ(heard.flights.back().Count, 3);
    EXPECT_EQ(heard.flights.back().CardId, tank.idItem);
    // One sum covers both values: it is 0 when neither the card count nor the card id is left
    // waiting.
    EXPECT_EQ(offers->BuyedCardsCount() + offers->BuyedCardId(), 0);

    heard.types.clear();
    const int gemsBefore = me().gems;
    ASSERT_TRUE(GrantOffer(chest, OfferPlace::Dialog, purchaseServices(nullptr)));
    // StartFlyGems is listened to as well, so this exact match also proves that the 40 gems did
    // not fly at once.
    EXPECT_EQ(heard.types, std::vector{NotificationType::OpenContainerFromLobby}) << "the opening shows the chest";
    EXPECT_FALSE(player->BoxOpenRewardList.empty());
    // At least 40, not exactly: the chest may add gems of its own to the offer's.
    EXPECT_GE(me().gems, gemsBefore + 40);
    EXPECT_EQ(offers->BuyedGemsCount(), 40) << "kept for the top panel after the opening";
    // The purchase is counted on the very offer object that was passed in.
    EXPECT_EQ(chest.buyedCount, 1);
}

TEST_F(Offers, AGrantCutShortByTheEndOfTheGameKeepsNoneOfIt) {
    // Kept by value: the restart below makes the tables anew.
    const int cardId = data->game().tankTable->GetRecordByIndex(0)->idItem;
    services::OfferInfo offer;
    offer.moneyCount = 700;
    offer.cardId = cardId;
    offer.cardCount = 3;
    const int coinsBefore = me().coins;
    const int cardsBefore = data->user().userInventory->GetItemCount(cardId);
    // The game ends the moment the coins are saved, before the cards.
    const int handle = data::UserTable::onAddUserCoins.Add(
        [](int, data::IncomeMoneyReasons) { throw std::runtime_error("the game ends here"); });
    EXPECT_THROW(GrantOffer(offer, OfferPlace::Dialog, purchaseServices(nullptr)), std::runtime_error);
    // The event is static and would outlive this test. Left in place, the handler would throw in
    // later tests whenever coins are added.
    data::UserTable::onAddUserCoins.Remove(handle);
    // The checks must see what was saved and not what the interrupted grant left in memory, hence
    // the restart before them.
    restart();
    EXPECT_EQ(me().coins, coinsBefore) << "half an offer is not kept; the store hands the purchase over again";
    EXPECT_EQ(data->user().userInventory->GetItemCount(cardId), cardsBefore);
}

TEST_F(Offers, AnAnswerAfterTheDialogIsGoneStillGrantsOnceUnblocksAndEndsTheOffer) {
    offers->StartStarterPackOffer();
    auto shown = offers->GetCurrentOffers();
    ASSERT_FALSE(shown.empty());
    ASSERT_EQ(shown.front()->ProductId, settings->StarterPackOfferInfo.ProductId);
    HeldStore store;
    engine::GameObject& view = world().createObject("View");
    bool reached = false;
    const int coinsBefore = me().coins;

    BuyOffer(shown.front(), OfferPlace::ShopTile, purchaseServices(&store), view, [&](bool) { reached = true; });
    EXPECT_EQ(dialogs->blockingOperationsCount(), 1u);
    view.destroy();
    // Lets the destruction finish, so that the answer really comes after the view is gone.
    frames(1);
    store.pay();
    EXPECT_FALSE(reached) << "the view is gone";
    EXPECT_EQ(dialogs->blockingOperationsCount(), 0u);
    EXPECT_GE(me().coins, coinsBefore + settings->StarterPackOfferInfo.moneyCount) << "with the chest's coins";
    // Exact, unlike the line above: the counter holds the offer's own coins, without those from
    // the chest. They wait there for the top panel.
    EXPECT_EQ(offers->BuyedCoinsCount(), settings->StarterPackOfferInfo.moneyCount);
    EXPECT_EQ(settings->StarterPackOfferInfo.buyedCount, 1);
    EXPECT_EQ(stored()["starterPackStartTime"], 0) << "a buy-once offer is saved as ended at once";
    EXPECT_TRUE(offers->GetCurrentOffers().empty());
    restart();
    EXPECT_TRUE(service<services::IOffersService>()->GetCurrentOffers().empty()) << "nor on sale after a restart";
}

TEST_F(Offers, AFailedPurchaseUnblocksAndGrantsNothing) {
    offers->StartRankOffer(3);
    auto shown = offers->GetCurrentOffers();
    ASSERT_EQ(shown.size(), 1u);
    HeldStore store;
    engine::GameObject& view = world().createObject("View");
    Heard& heard = listen({NotificationType::ShowAlert});
    const int coinsBefore = me().coins;
    // This callback fails the test if it runs at all, whatever its argument: a failed purchase
    // must not reach it.
    BuyOffer(shown.front(), OfferPlace::Dialog, purchaseServices(&store), view, [](bool) { FAIL() << "not bought"; });
    store.fail();
    EXPECT_EQ(dialogs->blockingOperationsCount(), 0u);
    EXPECT_EQ(heard.count(NotificationType::ShowAlert), 1);
    EXPECT_EQ(me().coins, coinsBefore);
    // The offer stays on sale, so the player can try again.
    EXPECT_EQ(offers->GetCurrentOffers().size(), 1u);
}

TEST_F(Offers, AnOfferTheStoreDoesNotKnowShowsNoPriceAndBuyingItSaysSo) {
    // A copy, so that the made-up product id does not end up in the shared settings.
    auto unknown = std::make_shared<services::OfferInfo>(settings->RankOffersList[6]);
    unknown->ProductId = "treadline.offer.unknown";
    // The copy never went through the offers service, so its start time is set here by hand, to
    // the present second.
    unknown->timeFromStart = framework::TimeUtils::GetTimestamp("s");
    Heard& heard = listen({NotificationType::ShowAlert});
    const int coinsBefore = me().coins;
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(ViewName::OfferScreen, framework::DialogCreationOptions::None,
                                                          std::shared_ptr<const framework::OfferInfo>(unknown)));
    frames(10);
    auto* dialog = dynamic_cast<OfferScreen*>(dialogs->GetOpenedDialogByName(ViewName::OfferScreen));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->gameObject().find("Panel/Buy/Label")->getComponent<engine::Label>()->text(), "");
    press(*dialog->gameObject().find("Panel/Buy"));
    frames(2);
    EXPECT_EQ(heard.count(NotificationType::ShowAlert), 1) << "the purchasing error";
    EXPECT_EQ(dialogs->blockingOperationsCount(), 0u);
    EXPECT_EQ(me().coins, coinsBefore);
    EXPECT_NE(dialogs->GetOpenedDialogByName(ViewName::OfferScreen), nullptr) << "the dialog stays";
}

TEST_F(Offers, TheBattleTabShowsTheTopOfferWhoseTapOpensItsDialogUntilTheTimeRunsOut) {
    EXPECT_EQ(icon(), nullptr);
    offers->StartDoubleStarterPackOffer();
    frames(2);
    ASSERT_NE(icon(), nullptr);
    EXPECT_EQ(icon()->offer()->ProductId, settings->BegginerStarterPackOfferInfo.ProductId);

    icon()->OnOfferLobbyButtonClick();
    frames(10);
    auto* pair = dynamic_cast<DoubleOfferScreen*>(dialogs->GetOpenedDialogByName(ViewName::OfferScreen));
    ASSERT_NE(pair, nullptr) << "neither pack is bought: both show side by side";
    ASSERT_NE(pair->beginnerItem(), nullptr);
    EXPECT_EQ(pair->superItem()->offer()->ProductId, settings->SuperStarterPackOfferInfo.ProductId);
    // Taken while the offer's dialog is open and so includes it. After the time runs out exactly
    // one dialog fewer must remain, which shows that the lobby's own dialogs were left alone.
    const std::size_t open = dialogs->openDialogCount();

    // Moves the clock by the pack's full running time in seconds: a pack of 24 hours would give 24
    // * 3600 = 86400.
    engine::WallClock::advance(settings->BegginerStarterPackOfferInfo.timeInHours * 3600.0);
    // Moving the clock closes nothing by itself. The game has to run on for a while to notice that
    // the offer has ended.
    seconds(1.5);
    EXPECT_EQ(dialogs->GetOpenedDialogByName(ViewName::OfferScreen), nullptr);
    EXPECT_EQ(dialogs->openDialogCount(), open - 1) << "closed through the dialogs service";
    EXPECT_EQ(find<framework::Shroud>(), nullptr) << "no shroud is left over the lobby";
    EXPECT_EQ(icon(), nullptr);
    EXPECT_TRUE(stored()["beginnerStarterPackBuyed"]) << "an ended pack counts as bought";
}

TEST_F(Offers, TheRankOfferDialogShowsAfterTheRankUpAndItsClosingLetsTheLobbyGoOn) {
    offers->StartRankOffer(5);
    ASSERT_NE(offers->LastOffer(), nullptr);
    dispatch(NotificationType::TryShowChestFlyAnimation);
    frames(10);
    auto* dialog = dynamic_cast<OfferScreen*>(dialogs->GetOpenedDialogByName(ViewName::OfferScreen));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->offer()->ProductId, settings->RankOffersList[5].ProductId);
    // Subscribed after the same notification was sent above, so the single one counted below can
    // only come from the closing.
    Heard& heard = listen({NotificationType::TryShowChestFlyAnimation});
    dialog->OnCloseButtonClick(false);
    // A second close, as from a double tap, must not send the lobby's notification again.
    dialog->OnCloseButtonClick(false);
    seconds(1);
    EXPECT_EQ(offers->LastOffer(), nullptr);
    EXPECT_EQ(heard.count(NotificationType::TryShowChestFlyAnimation), 1);
    EXPECT_EQ(dialogs->GetOpenedDialogByName(ViewName::OfferScreen), nullptr) << "shown once";
}

TEST_F(Offers, RewardsBoughtWhileThePanelWasClosedFlyOnceWhenItIsBack) {
    // The counters are returned by reference, so the test can fill them as if a purchase had been
    // made with the panel closed.
    offers->BuyedCoinsCount() = 250;
    offers->BuyedGemsCount() = 30;
    Heard& heard = listen({NotificationType::StartFlyCoins, NotificationType::StartFlyGems});
    // The panel is closed and opened again because its return is what has to pick up the waiting
    // rewards.
    dispatch(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(ViewName::TopPanel, true));
    frames(2);
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(ViewName::TopPanel, framework::DialogCreationOptions::NoShroud));
    seconds(0.1);
    EXPECT_TRUE(heard.types.empty()) << "not before 0.3 s";
    // With the 0.1 s above this makes 0.5 s, past the 0.3 s at which the flights start.
    seconds(0.4);
    EXPECT_EQ(heard.types, (std::vector{NotificationType::StartFlyCoins, NotificationType::StartFlyGems}));
    EXPECT_EQ(heard.flights[0].Count, 250);
    // Both counters are back at 0, so the next opening of the panel has nothing to fly a second
    // time.
    EXPECT_EQ(offers->BuyedCoinsCount() + offers->BuyedGemsCount(), 0);
}

TEST_F(Offers, ABuyTapPaidAsTheGameEndsIsGrantedOnceAtTheNextTapWithoutASecondPayment) {
    // The offer needs cards as well as coins: the card flight shows that the grant ran once, the
    // coins show its amount.
    ASSERT_GT(settings->RankOffersList[6].cardId, 0);
    // These are the coins the offer gives, not what it costs. The cost is the 2.99 USD on the
    // button.
    const int price = settings->RankOffersList[6].moneyCount;
    // The argument says whether the tap should bring up a payment sheet: true for the first tap,
    // false once the purchase is already paid. A failed ASSERT in here leaves only the lambda, and
    // the test goes on after it.
    auto buy = [&](bool payment) {
        auto* dialog = dynamic_cast<OfferScreen*>(dialogs->GetOpenedDialogByName(ViewName::OfferScreen));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->gameObject().find("Panel/Buy/Label")->getComponent<engine::Label>()->text(), "2.99 USD");
        press(*dialog->gameObject().find("Panel/Buy"));
        frames(2);
        auto& sheet = *service<platform::PurchaseSheet>();
        ASSERT_EQ(sheet.pendingSheet().has_value(), payment);
        if (payment) sheet.confirm();
    };
    const int coinsBefore = me().coins;
    offers->StartRankOffer(6);
    dispatch(NotificationType::TryShowChestFlyAnimation);  // as when the ranks screen closes
    frames(10);
    buy(true);
    // The game ends before the store's answer comes.
    restart();
    offers = service<services::IOffersService>();
    settings = service<services::OffersSettings>();
    EXPECT_EQ(me().coins, coinsBefore);
    seconds(1);  // the lobby shows the running offer once after the start
    Heard& heard = listen({NotificationType::StartFlyCards});
    buy(false);
    frames(5);
    EXPECT_EQ(me().coins, coinsBefore + price);
    EXPECT_EQ(heard.count(NotificationType::StartFlyCards), 1);
    EXPECT_EQ(dialogs->blockingOperationsCount(), 0u);
    seconds(1);
    EXPECT_EQ(dialogs->GetOpenedDialogByName(ViewName::OfferScreen), nullptr) << "bought, it closes";
    EXPECT_TRUE(offers->GetCurrentOffers().empty());
    // A second restart shows that the grant was saved and that the store does not hand the same
    // purchase over again.
    restart();
    EXPECT_EQ(me().coins, coinsBefore + price);
}

TEST_F(Offers, CardsFlyToTheHangarsTabEachFlightWithItsOwnCards) {
    auto* panel = open<lobby::TopPanel>(ViewName::TopPanel);
    ASSERT_NE(panel, nullptr);
    const int cardId = data->game().tankTable->GetRecordByIndex(2)->idItem;
    engine::GameObject& layer = *dialogs->getTopDialogsRootTransform();
    // Counts the card pictures in the air, which live under the top dialogs' root while they fly.
    auto cards = [&] { return layer.getComponentsInChildren<TankItemPurchaseItem>().size(); };
    dispatch(NotificationType::StartFlyCards, lobby::FlyResourcesVO{{}, 20, cardId});
    frames(1);
    EXPECT_EQ(cards(), 15u) << "at most fifteen of twenty";
    // Short enough that the first flight is still in the air, so 15 + 2 = 17 shows that the second
    // neither replaces nor changes it.
    seconds(0.5);
    dispatch(NotificationType::StartFlyCards, lobby::FlyResourcesVO{{}, 2, cardId});
    frames(1);
    EXPECT_EQ(cards(), 17u);
    seconds(4);
    EXPECT_EQ(cards(), 0u) << "every card of both flights arrived";
}

TEST_F(Offers, ACompensationIsGivenOncePerAccountAsManyTimesAsItsEntrySays) {
    std::vector<CompensationEntry> entries(3);
    // After the account and the grant come the rank offer's index, the order's number and how many
    // times to grant. This entry is order 1, given twice. The next one is order 3 for
    // RankOffersList[3], and the last is order 2, given once.
    entries[0] = {"00AA11BB22CC33DD", CompensationGrant::BeginnerStarterPack, 0, 1, 2};
    entries[1] = {"FFEE000000000001", CompensationGrant::RankOffer, 3, 3, 1};
    entries[2] = {"00AA11BB22CC33DD", CompensationGrant::CurrencyPack, 0, 2, 1};
    const CompensationServices services{service<data::IPlayerDataService>(), service<data::DataContext>(), offers, settings,
                                        [] { return std::optional(CompensationPack{data::MoneyType::Keys, 1200}); }};
    const int keysBefore = me().keys;
    const int coinsBefore = me().coins;
    ApplyCompensations(entries, "", services);
    EXPECT_EQ(me().coins, coinsBefore) << "no account, no compensation";
    ApplyCompensations(entries, "00AA11BB22CC33DD", services);
    // The same call again must change nothing, because the account is by now listed under orders 1
    // and 2.
    ApplyCompensations(entries, "00AA11BB22CC33DD", services);
    EXPECT_EQ(settings->BegginerStarterPackOfferInfo.buyedCount, 2) << "twice, and only on the first look";
    EXPECT_GE(me().coins, coinsBefore + 2 * settings->BegginerStarterPackOfferInfo.moneyCount);
    EXPECT_EQ(settings->RankOffersList[3].buyedCount, 0) << "another account's";
    // The pack holds 1200 keys and 1500 arrive, so the bonus makes up the other 300.
    EXPECT_EQ(me().keys, keysBefore + 1500) << "the pack and its bonus, once";
    // The account is listed once although order 1 granted twice: the list records who was served,
    // not how often.
    EXPECT_EQ(stored()["RefundOrder1"], nlohmann::json::array({"00AA11BB22CC33DD"}));
    EXPECT_EQ(stored()["RefundOrder2"], nlohmann::json::array({"00AA11BB22CC33DD"}));
    EXPECT_EQ(stored()["RefundOrder3"], nlohmann::json::array());
}

}  // namespace
}  // namespace ui::shop::testing
