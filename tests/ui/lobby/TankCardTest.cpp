/*
 * Checks a tank card by itself, without the hangar screen that would list it: what counts as a tap
 * on it, and whether it shows upgrade cards, an unlocking rank or a store price. The fixture
 * builds a card from its template under the bottom dialog layer, fills it from a tank record and
 * collects its clicks in a list that the tests read. Touch tests feed the mouse state and run
 * frames, since the card decides on a tap while frames pass. Display tests read the labels and
 * active flags right after InitData.
 */
#include "LobbyFixture.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/TankTables.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Label.h"
#include "services/store/IAPProductsSettings.h"
#include "ui/lobby/CardsProgressBar.h"
#include "ui/lobby/TanksListItem.h"

namespace ui::lobby::testing {
namespace {

class TankCard : public LobbyGame {
protected:
    // Each call makes a new card and leaves earlier ones in the world. The returned reference is
    // good only while the card's object lives, and the click handler writes to this fixture's
    // list, whichever card was tapped.
    TanksListItem& card(int tankId) {
        engine::GameObject& made = game->assets()
                                       .load<engine::Template>("UI/Lobby/TankCard")
                                       ->instantiate(world(), dialogs->getBottomDialogsRootTransform());
        auto* item = made.getComponent<TanksListItem>();
        item->InitData(*data->game().tankTable->GetRecordById(tankId));
        item->OnItemClick = [this](data::TankRecord& tank, bool owned) { taps.emplace_back(tank.id, owned); };
        return *item;
    }
    /// A press on the card, the finger dragged by `drift` over ten frames, then lifted.
    void press(TanksListItem& item, engine::vec2 drift) {
        const engine::vec2 at{300, 300};
        engine::Input::feedMouseMove(at);
        engine::Input::feedMouseButton(engine::MouseButton::Left, true, at);
        // The pointer event is handed to the card directly, so the press does not depend on where
        // the card is laid out. The mouse button is already down at that point, as it would be in
        // a real press.
        item.onPointerDown({});
        frames(1);
        // The drag is spread over frames, so the card sees the finger move: a drift of 70 goes 7
        // further in each frame and reaches the full 70 in the tenth.
        for (int i = 1; i <= 10; ++i) {
            engine::Input::feedMouseMove(at + drift * (static_cast<float>(i) / 10));
            frames(1);
        }
        engine::Input::feedMouseButton(engine::MouseButton::Left, false, at + drift);
        // The lift is noticed in a later frame, so the list of taps is read only after these.
        frames(2);
    }
    std::vector<std::pair<int, bool>> taps;
};

constexpr int kStartTank = 4;

TEST_F(TankCard, ATapCountsUnlessTheFingerSlidSidewaysFarEnoughToScroll) {
    TanksListItem& item = card(kStartTank);
    EXPECT_TRUE(item.IsOpen) << "the start tank is owned";
    // A sideways slide of 70 still counts as a tap and 71 does not, which fixes the limit exactly.
    // The slide of 200 straight down counts too, since only sideways movement scrolls the list.
    for (auto [drift, tapped] :
         {std::pair{engine::vec2{70, 0}, true}, {engine::vec2{71, 0}, false}, {engine::vec2{0, 200}, true}}) {
        taps.clear();
        press(item, drift);
        EXPECT_EQ(taps.size(), tapped ? 1u : 0u) << drift.x << ", " << drift.y;
        EXPECT_FALSE(item.IsPointerDown());
    }
    // The list is cleared before each case, so what remains is the one tap of the last, vertical
    // slide.
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps.front(), std::pair(kStartTank, true));
}

TEST_F(TankCard, ACardGoneBeforeTheFingerLiftsTakesNoTap) {
    TanksListItem& item = card(kStartTank);
    item.onPointerDown({});
    // From here on the card must not be used; the frame that follows lets the world remove it
    // while its press is still unfinished.
    item.gameObject().destroy();
    frames(1);
    engine::Input::feedMouseButton(engine::MouseButton::Left, true, {300, 300});
    frames(1);
    engine::Input::feedMouseButton(engine::MouseButton::Left, false, {300, 300});
    frames(2);
    EXPECT_TRUE(taps.empty());
}

TEST_F(TankCard, ShowsCardsTowardTheNextUpgradeOrTheRankThatUnlocksATank) {
    TanksListItem& owned = card(kStartTank);
    ASSERT_NE(owned.progressBar(), nullptr);
    EXPECT_TRUE(owned.progressBar()->gameObject().activeSelf());
    // The expected count comes from the item the card itself names as its next upgrade, so the
    // test holds when the costs in the database change.
    const int cost = service<data::IDBDataService>()->GetUpgradeCardCostByIdItem(owned.NextTankUpgradeItemId);
    EXPECT_EQ(owned.progressBar()->MaxCount(), cost);
    EXPECT_EQ(owned.gameObject().find("Cards/Count")->getComponent<engine::Label>()->text(), "0/" + std::to_string(cost));

    // The first tank that needs a higher rank than a new player's.
    for (data::TankRecord* tank : service<data::IDBDataService>()->GetTankList()) {
        // Tanks open from rank 0 say nothing about the lock. The loop checks the first one above
        // that and returns; if there is none, the test ends as skipped.
        if (data->game().chestPlayerRankTable->GetPlayerRankForTank(tank->id, false) <= 0) continue;
        TanksListItem& locked = card(tank->id);
        EXPECT_FALSE(locked.IsOpen);
        EXPECT_TRUE(locked.gameObject().find("UnlocksAt")->activeSelf());
        EXPECT_FALSE(locked.progressBar()->gameObject().activeSelf()) << "the rank mark stands in for the cards";
        return;
    }
    GTEST_SKIP() << "every tank opens at rank 0";
}

TEST_F(TankCard, ATankSoldInTheStoreShowsTheStorePriceInPlaceOfCards) {
    const data::TankRecord* monolith = data->game().tankTable->GetRecordByTankName("Monolith");
    ASSERT_NE(monolith, nullptr);
    TanksListItem& item = card(monolith->id);
    EXPECT_FALSE(item.IsOpen);
    EXPECT_TRUE(item.gameObject().find("Price")->activeSelf());
    EXPECT_EQ(item.gameObject().find("Price/Text")->getComponent<engine::Label>()->text(), "19.99 USD");
    EXPECT_FALSE(item.progressBar()->gameObject().activeSelf()) << "the price stands in for the cards";
    EXPECT_FALSE(item.gameObject().find("UnlocksAt")->activeSelf());

    // Filled again for a tank the store does not sell, the card forgets the price.
    item.InitData(*data->game().tankTable->GetRecordById(kStartTank));
    EXPECT_FALSE(item.gameObject().find("Price")->activeSelf());
    EXPECT_EQ(item.gameObject().find("Price/Text")->getComponent<engine::Label>()->text(), "");

    // A product that the store has not got, as with a store that is not ready, has no price to show.
    data::TankRecord* hornet = data->game().tankTable->GetRecordByTankName("Hornet");
    ASSERT_NE(hornet, nullptr);
    auto* catalogue = service<services::IAPProductsSettings>();
    ASSERT_NE(catalogue, nullptr);
    // A store product is matched to a tank through an item id, here that of the tank's upgrade
    // record at level 0.
    const int firstLevel = data->game().tankUpgradeTable->GetTankUpgradeRecordByTankAndLevel(hornet->id, 0, false)->idItem;
    catalogue->IAPTankProductsList.push_back({"treadline.tank.unknown", firstLevel});
    item.InitData(*hornet);
    // The product is taken out again before the checks, so a failed one cannot leave it in the
    // catalogue. The card keeps what it read during InitData.
    catalogue->IAPTankProductsList.pop_back();
    // The tank still counts as sold in the store, so the price mark is on while its text stays
    // empty.
    EXPECT_TRUE(item.gameObject().find("Price")->activeSelf());
    EXPECT_EQ(item.gameObject().find("Price/Text")->getComponent<engine::Label>()->text(), "");
}

}  // namespace
}  // namespace ui::lobby::testing
