/*
 * Takes purchases through the store sandbox, from opening the sheet to the listener's single
 * answer, including a game that dies between payment and delivery. The store answers from poll,
 * and the listener's return value decides whether a finished purchase is consumed or stays
 * pending. Several stores opened on one file play successive runs of the game.
 */
#include "PlatformFixture.h"

#include "platform/store/SandboxStore.h"

namespace platform::testing {
namespace {

/// Writes down every answer of the store, and consumes or keeps finished purchases as told.
struct Listener final : StoreListener {
    std::vector<std::string> events;
    PurchaseProcessing answer = PurchaseProcessing::Complete;
    void onInitialized() override { events.push_back("initialized"); }
    void onInitializeFailed(StoreInitializationFailure reason) override {
        events.push_back("init failed " + std::string(Name(reason)));
    }
    PurchaseProcessing onPurchaseFinished(const StoreProduct& product) override {
        // Holds for a redelivered purchase as well, since that comes through this same callback.
        EXPECT_FALSE(product.transactionId.empty());
        events.push_back("finished " + product.id);
        return answer;
    }
    void onPurchaseFailed(const StoreProduct& product, PurchaseFailure reason) override {
        events.push_back("failed " + product.id + " " + std::string(Name(reason)));
    }
};

class SandboxStoreTest : public ::testing::Test {
protected:
    // Each call opens the same file, so a later store finds what an earlier one saved. "no_price"
    // is added without an entry in the price map, which makes it a known product that cannot be
    // bought.
    std::unique_ptr<SandboxStore> Open() {
        auto store = std::make_unique<SandboxStore>(
            folder.path() / "store.json",
            std::map<std::string, SandboxPrice>{{"gems_100", {0.99, "USD"}}, {"pack", {4.99, "USD"}}});
        store->addConsumable("gems_100");
        store->addConsumable("pack");
        store->addConsumable("no_price");
        return store;
    }
    std::vector<std::string> Poll(SandboxStore& store) {
        // Clearing first means the result holds this poll's events only. An answer given too
        // early, inside purchase or confirm, would be wiped here and missing from the expected
        // list.
        listener.events.clear();
        store.poll();
        return listener.events;
    }
    TempFolder folder;
    Listener listener;
};

using Events = std::vector<std::string>;

TEST_F(SandboxStoreTest, APurchaseWaitsForTheSheetAndEndsInOneAnswer) {
    auto store = Open();
    EXPECT_FALSE(store->findProduct("gems_100")) << "before initialisation";
    store->initialize(listener);
    EXPECT_EQ(Poll(*store), (Events{"initialized"}));
    EXPECT_EQ(store->findProduct("gems_100")->localizedPrice, 0.99);
    EXPECT_EQ(store->findProduct("gems_100")->isoCurrencyCode, "USD");
    EXPECT_FALSE(store->findProduct("no_price")->availableToPurchase);

    store->purchase("gems_100");
    ASSERT_TRUE(store->pendingSheet());
    EXPECT_NE(store->pendingSheet()->notice.find("no money"), std::string::npos);
    // One sheet at a time: the second purchase fails at once and the open sheet stays, as the
    // confirm below still finishes gems_100.
    store->purchase("pack");
    EXPECT_EQ(Poll(*store), (Events{"failed pack ExistingPurchasePending"}));
    store->confirm();
    EXPECT_FALSE(store->pendingSheet());
    EXPECT_EQ(Poll(*store), (Events{"finished gems_100"}));
    EXPECT_EQ(Poll(*store), Events{});

    store->purchase("pack");
    store->cancel();
    EXPECT_EQ(Poll(*store), (Events{"failed pack UserCancelled"}));
    // The first id is known but has no price, the second was never added; both must fail the same
    // way, without a sheet to confirm.
    for (const char* id : {"no_price", "exchange_product"}) {
        store->purchase(id);
        EXPECT_EQ(Poll(*store), (Events{"failed " + std::string(id) + " ProductUnavailable"}));
    }
    store->restorePurchases();
    EXPECT_EQ(Poll(*store), Events{});
}

TEST_F(SandboxStoreTest, APaidPurchaseNotYetGrantedIsDeliveredAgainWithoutASecondCharge) {
    {
        auto store = Open();
        store->initialize(listener);
        Poll(*store);
        store->purchase("pack");
        // There is no poll after this, so the listener hears nothing of the purchase and only the
        // file knows it was paid.
        store->confirm();
        // The game is killed here: paid, never delivered.
    }
    auto store = Open();
    listener.answer = PurchaseProcessing::Pending;
    store->initialize(listener);
    // The redelivery follows "initialized" in the same poll, so the game must be ready to grant
    // items as soon as it has started the store.
    EXPECT_EQ(Poll(*store), (Events{"initialized", "finished pack"}));
    // Kept pending by the game: the next purchase of it completes it without opening the sheet.
    listener.answer = PurchaseProcessing::Complete;
    store->purchase("pack");
    // No sheet means no second payment: the purchase already paid for is delivered once more and,
    // now answered with Complete, consumed.
    EXPECT_FALSE(store->pendingSheet());
    EXPECT_EQ(Poll(*store), (Events{"finished pack"}));
    // The earlier store is still open here, so the consumption must have reached the file by the
    // end of its poll and not wait for its destructor.
    auto fresh = Open();
    fresh->initialize(listener);
    EXPECT_EQ(Poll(*fresh), (Events{"initialized"})) << "consumed purchases are not delivered again";
}

TEST_F(SandboxStoreTest, TestsCanFailInitialisationAndPurchases) {
    auto store = Open();
    store->failInitialization(StoreInitializationFailure::PurchasingUnavailable);
    store->initialize(listener);
    EXPECT_EQ(Poll(*store), (Events{"init failed PurchasingUnavailable"}));
    EXPECT_FALSE(store->isInitialized());
    store->purchase("gems_100");
    EXPECT_EQ(Poll(*store), (Events{"failed gems_100 PurchasingUnavailable"}));
    // The forced failure covers one attempt. That this one succeeds shows below, where the
    // purchase fails with PaymentDeclined and no longer with PurchasingUnavailable.
    store->initialize(listener);
    Poll(*store);
    store->failNextPurchase(PurchaseFailure::PaymentDeclined);
    store->purchase("gems_100");
    EXPECT_EQ(Poll(*store), (Events{"failed gems_100 PaymentDeclined"}));
}

}  // namespace
}  // namespace platform::testing
