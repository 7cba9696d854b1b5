#include "ServicesFixture.h"
#include "platform/PlatformFixture.h"

#include "platform/store/SandboxStore.h"
#include "services/analytics/AnalyticState.h"
#include "services/store/StoreService.h"

#include <gmock/gmock.h>

#include <fstream>
#include <set>
#include <stdexcept>

namespace services::testing {
namespace {

using platform::testing::TempFolder;

class Catalogue final : public IStoreCatalogue {
public:
    std::vector<std::string> StoreProductIds() const override { return {"gems_small", "gems_big", "starter_pack"}; }
};

class Totals final : public IPurchaseTotals {
public:
    float paidTotal() const override { return total; }
    void setPaidTotal(float value) override { total = value; }
    void setPaidCurrency(const std::string& code) override { currency = code; }
    void SavePlayerRecord() override { ++saves; }
    float total = 0;
    std::string currency;
    int saves = 0;
};

/// The analytics service as the store sees it: every other event is not the store's to send.
class Analytics : public IAnalyticsService {
public:
    MOCK_METHOD(void, Transaction, (const std::string&, const std::string&, float), (override));
    MOCK_METHOD(void, Revenue, (const std::string&, int, float), (override));
#define TL_IGNORED(name, ...) \
    void name(__VA_ARGS__) override {}
    TL_IGNORED(BuyChestInShop, const std::string&)
    TL_IGNORED(GetNewTank, const std::string&)
    TL_IGNORED(UpgradeTank, const std::string&, int)
    TL_IGNORED(SetUserFirstLoginDate)
    TL_IGNORED(SetUserLastLoginDate)
    TL_IGNORED(SetUserLevel, int)
    TL_IGNORED(SetUserExp, int)
    TL_IGNORED(SetUserRaiting, int)
    TL_IGNORED(SetUserRank, int)
    TL_IGNORED(AddMatchResult, const std::string&, bool, int)
    TL_IGNORED(AddMatchEnter, const std::string&, bool, int)
    TL_IGNORED(AddMatchFirstSpawn, const std::string&, bool, int, const std::string&)
    TL_IGNORED(AddVictoryArena, const std::string&, int, bool, int)
    TL_IGNORED(AddSpawnTank, const std::string&, int, int, bool, int)
    TL_IGNORED(AddVictoryTank, const std::string&, int, int, bool, int)
    TL_IGNORED(SetCoins, int)
    TL_IGNORED(SetGems, int)
    TL_IGNORED(AddCoins, int, IncomeMoneyReasons)
    TL_IGNORED(AddGems, int, IncomeMoneyReasons)
    TL_IGNORED(AddSkillPoints, int, IncomeMoneyReasons)
    TL_IGNORED(SpentCoins, int, int, OutcomeMoneyReasons)
    TL_IGNORED(SpentGems, int, int, OutcomeMoneyReasons)
    TL_IGNORED(SpentSkillPoints, int, int, OutcomeMoneyReasons)
    TL_IGNORED(TutorialStep, const std::string&, int)
    TL_IGNORED(EnterNameStep)
    TL_IGNORED(GameLoader, int)
    TL_IGNORED(GameLoaderMessage, const std::string&)
    TL_IGNORED(TutorialFinish)
    TL_IGNORED(Matchmaking, int, MatchMakingResult)
    TL_IGNORED(PlayerBattleFinish)
    TL_IGNORED(SendTankInfo)
    TL_IGNORED(GetChest, const std::string&)
    TL_IGNORED(OpenChest, const std::string&)
    TL_IGNORED(GetCards, const std::string&, int, const std::string&)
    TL_IGNORED(VideoAdsWatch, const std::string&, const std::string&)
    TL_IGNORED(SkillTreeUpgrade, const std::string&, const std::string&, int)
#undef TL_IGNORED
};

/// The granted transactions as the player's save keeps them, across runs; unreadable until the save has loaded.
class Ledger final : public IPurchaseLedger {
public:
    bool WasGranted(const std::string& transactionId) const override {
        if (unreadable) throw std::runtime_error("disk I/O error");
        return loaded && granted.count(transactionId) > 0;
    }
    void Grant(const std::string& transactionId, const std::string&, const std::function<void()>& grant) override {
        grant();
        granted.insert(transactionId);
    }
    std::set<std::string> granted;
    bool loaded = true;
    bool unreadable = false;
};

/// One run of the game: a store on the sandbox whose paid-and-unconsumed purchases live in `folder`.
struct GameRun {
    explicit GameRun(const std::filesystem::path& folder, Ledger* ledger = nullptr)
        : sandbox(folder / "store.json",
                  {{"gems_small", {0.99, "USD"}}, {"gems_big", {4.99, "EUR"}}, {"starter_pack", {2.49, "USD"}}}) {
        auto& map = scene.injections;
        map.bind<platform::StoreClient>(&sandbox);
        map.bind<IStoreCatalogue>(&catalogue);
        map.bind<IPurchaseTotals>(&totals);
        map.bind<IAnalyticsService>(&analytics);
        if (ledger) map.bind<IPurchaseLedger>(ledger);
        service = &scene.object.addComponent<StoreService>();
        service->injectFrom(map);
        service->initialize(&scene.bus);
        service->Run();
        scene.pump = [this] { sandbox.poll(); };
    }
    void start() {
        service->InitializePurchasing();
        scene.frame();
    }
    /// Starts a purchase; its answers are counted.
    void buy(const std::string& productId) {
        service->BuyProduct(
            productId, [this](const std::string& id) { completed.push_back(id); },
            [this](const std::string& id) { failed.push_back(id); });
    }

    platform::SandboxStore sandbox;
    Catalogue catalogue;
    Totals totals;
    ::testing::NiceMock<Analytics> analytics;
    ServiceWorld scene;
    StoreService* service = nullptr;
    std::vector<std::string> completed, failed;
};

TEST(StoreService, APaidPurchaseGrantsOnceAndIsReportedWithItsOwnPrice) {
    TempFolder folder;
    GameRun run(folder.path());
    {
        ::testing::InSequence order;
        EXPECT_CALL(run.analytics, Transaction("gems_big", "EUR", 4.99f));
        EXPECT_CALL(run.analytics, Revenue("gems_big", 1, 4.99f));
    }
    run.start();
    ASSERT_TRUE(run.service->IsInitialized());
    ASSERT_EQ(run.service->ProductList().size(), 3u);
    EXPECT_EQ(run.service->GetProductById("gems_small")->localizedPrice, 0.99);

    run.buy("gems_big");
    ASSERT_TRUE(run.sandbox.pendingSheet());
    run.sandbox.confirm();
    for (int i = 0; i < 3; ++i) run.scene.frame();
    EXPECT_EQ(run.completed, std::vector<std::string>{"gems_big"});
    EXPECT_TRUE(run.failed.empty());
    EXPECT_FLOAT_EQ(run.totals.total, 4.99f);
    EXPECT_EQ(run.totals.currency, "EUR");
    EXPECT_EQ(run.totals.saves, 1);
    EXPECT_EQ(AnalyticState::IapAnalyticState::productId, "gems_big");
}

TEST(StoreService, ACancelOrARefusalReachesOnlyTheErrorCallbackAndChangesNothing) {
    TempFolder folder;
    GameRun run(folder.path());
    EXPECT_CALL(run.analytics, Transaction).Times(1);  // the last purchase only
    run.buy("gems_small");
    EXPECT_EQ(run.failed, std::vector<std::string>{"gems_small"}) << "before the store is up";

    run.start();
    run.buy("exchange_coins");
    EXPECT_EQ(run.failed.back(), "exchange_coins") << "not in the catalogue";

    run.buy("gems_small");
    run.sandbox.cancel();
    run.scene.frame();
    EXPECT_EQ(run.failed.size(), 3u);
    EXPECT_EQ(run.failed.back(), "gems_small");
    EXPECT_TRUE(run.completed.empty());
    EXPECT_EQ(run.totals.total, 0);
    EXPECT_EQ(run.totals.saves, 0);

    // The input is free again: the next purchase goes through.
    run.buy("gems_small");
    run.sandbox.confirm();
    run.scene.frame();
    EXPECT_EQ(run.completed, std::vector<std::string>{"gems_small"});
}

TEST(StoreService, ASecondPurchaseWhileOneIsOpenIsRefusedAndTheFirstKeepsItsAnswer) {
    TempFolder folder;
    GameRun run(folder.path());
    run.start();
    run.buy("gems_small");
    std::vector<std::string> secondDone, secondFailed;
    run.service->BuyProduct(
        "gems_big", [&](const auto& id) { secondDone.push_back(id); }, [&](const auto& id) { secondFailed.push_back(id); });
    EXPECT_EQ(secondFailed, std::vector<std::string>{"gems_big"});
    run.sandbox.confirm();
    run.scene.frame();
    EXPECT_EQ(run.completed, std::vector<std::string>{"gems_small"});
    EXPECT_TRUE(secondDone.empty());
}

TEST(StoreService, APurchasePaidBeforeAKillIsGrantedByTheNextBuyWithoutASecondCharge) {
    TempFolder folder;
    {
        GameRun killed(folder.path());
        killed.start();
        killed.buy("starter_pack");
        killed.sandbox.confirm();  // paid; the game dies before the answer reaches it
    }
    GameRun next(folder.path());
    EXPECT_CALL(next.analytics, Revenue("starter_pack", 1, 2.49f)).Times(1);
    next.start();
    for (int i = 0; i < 3; ++i) next.scene.frame();
    EXPECT_EQ(next.totals.total, 0) << "nobody asked for it yet: nothing granted, nothing counted";

    next.buy("starter_pack");
    EXPECT_FALSE(next.sandbox.pendingSheet()) << "no second payment";
    next.scene.frame();
    EXPECT_EQ(next.completed, std::vector<std::string>{"starter_pack"});
    EXPECT_FLOAT_EQ(next.totals.total, 2.49f);

    // Consumed: a third run has nothing left over.
    GameRun third(folder.path());
    third.start();
    third.buy("starter_pack");
    EXPECT_TRUE(third.sandbox.pendingSheet()) << "a new purchase asks for payment again";
}

TEST(StoreService, AThrowingGrantLeavesThePurchaseWithTheStoreForTheNextBuyWithoutASecondCharge) {
    TempFolder folder;
    {
        GameRun run(folder.path());
        run.start();
        int calls = 0;
        run.service->BuyProduct("gems_small",
                                [&](const std::string&) {
                                    ++calls;
                                    throw std::runtime_error("grant failed");
                                },
                                {});
        run.sandbox.confirm();
        run.scene.frame();
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(run.totals.total, 0) << "nothing granted, nothing counted as paid";
    }
    GameRun restarted(folder.path());
    restarted.start();
    restarted.buy("gems_small");
    EXPECT_FALSE(restarted.sandbox.pendingSheet()) << "paid once: no second sheet";
    restarted.scene.frame();
    EXPECT_EQ(restarted.completed, std::vector<std::string>{"gems_small"});
    GameRun third(folder.path());
    third.start();
    third.buy("gems_small");
    EXPECT_TRUE(third.sandbox.pendingSheet()) << "granted and consumed: a new purchase asks for payment";
}

TEST(StoreService, APurchaseGrantedJustBeforeAKillIsConsumedWhenHandedOverAgainAndNeverGrantedTwice) {
    // Whether the player's save has loaded when the store hands the purchase over again, or only later.
    for (const bool loadedAtTheStart : {true, false}) {
        TempFolder folder;
        const std::filesystem::path storeFile = folder.path() / "store.json";
        Ledger save;
        std::string storeAtTheKill;
        {
            GameRun run(folder.path(), &save);
            run.start();
            run.buy("gems_small");
            run.sandbox.confirm();
            std::ifstream in(storeFile);
            storeAtTheKill.assign(std::istreambuf_iterator<char>(in), {});
            run.scene.frame();
            ASSERT_EQ(run.completed, std::vector<std::string>{"gems_small"});
        }
        // The game was killed after the grant was saved and before the store heard that it was consumed.
        std::ofstream(storeFile, std::ios::trunc) << storeAtTheKill;
        GameRun next(folder.path(), &save);
        save.loaded = loadedAtTheStart;
        next.start();
        for (int i = 0; i < 3; ++i) next.scene.frame();
        save.loaded = true;
        next.buy("gems_small");
        EXPECT_TRUE(next.sandbox.pendingSheet()) << loadedAtTheStart << ": the next purchase is paid for anew";
        next.sandbox.confirm();
        next.scene.frame();
        EXPECT_EQ(next.completed, std::vector<std::string>{"gems_small"}) << loadedAtTheStart;
        EXPECT_TRUE(next.failed.empty()) << loadedAtTheStart;
        EXPECT_EQ(save.granted.size(), 2u) << loadedAtTheStart << ": one grant for each payment";
    }
}

TEST(StoreService, AnUnreadableSaveGrantsNothingAndTheStoreKeepsThePurchase) {
    TempFolder folder;
    Ledger save;
    GameRun run(folder.path(), &save);
    run.start();
    save.unreadable = true;
    run.buy("gems_small");
    run.sandbox.confirm();
    run.scene.frame();
    EXPECT_TRUE(run.completed.empty());
    EXPECT_EQ(run.failed, std::vector<std::string>{"gems_small"}) << "the buyer hears of it";
    save.unreadable = false;
    run.buy("gems_small");
    EXPECT_FALSE(run.sandbox.pendingSheet()) << "paid once: no second payment";
    run.scene.frame();
    EXPECT_EQ(run.completed, std::vector<std::string>{"gems_small"});
    EXPECT_EQ(save.granted.size(), 1u);
}

}  // namespace
}  // namespace services::testing

namespace services::testing {
namespace {

class Screen final : public engine::Component {};

TEST(StoreService, APurchasePaidAfterItsScreenClosedWaitsForTheNextScreenThatBuysIt) {
    TempFolder folder;
    GameRun run(folder.path());
    run.start();
    engine::GameObject& shop = run.scene.world.createObject("ShopScreen");
    int closedScreenGrants = 0;
    run.service->BuyProduct("gems_small", shop.addComponent<Screen>(), [&](const std::string&) { ++closedScreenGrants; }, {});
    shop.destroy();
    run.scene.frame();
    run.sandbox.confirm();  // paid while no screen waits for it
    for (int i = 0; i < 3; ++i) run.scene.frame();
    EXPECT_EQ(closedScreenGrants, 0);
    EXPECT_EQ(run.totals.total, 0);

    run.buy("gems_small");
    EXPECT_FALSE(run.sandbox.pendingSheet()) << "paid already";
    run.scene.frame();
    EXPECT_EQ(run.completed, std::vector<std::string>{"gems_small"});
    EXPECT_FLOAT_EQ(run.totals.total, 0.99f);
}

}  // namespace
}  // namespace services::testing
