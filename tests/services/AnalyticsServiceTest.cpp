#include "ServicesFixture.h"
#include "platform/PlatformFixture.h"

#include "data/userdb/UserTable.h"
#include "framework/core/App.h"
#include "platform/analytics/AttributionClient.h"
#include "platform/analytics/RegionalAnalyticsClient.h"
#include "platform/device/Files.h"
#include "services/analytics/AnalyticState.h"
#include "services/analytics/AnalyticsService.h"
#include "services/analytics/ProductAnalyticsProvider.h"
#include "services/analytics/RegionalAnalyticsProvider.h"

#include <sstream>

namespace services::testing {
namespace {

using platform::testing::TempFolder;
using State = AnalyticState;

/// A player who has not loaded yet, as the regional provider sees one.
struct NoPlayer final : IRegionalAnalyticsPlayer {
    bool IsPlayerRecordLoaded() const override { return false; }
    int playerLevel() const override { return 0; }
    std::string backendId() const override { return {}; }
    int battleCount() const override { return 0; }
    float paidTotal() const override { return 0; }
    std::string relayNetworkRegion() const override { return {}; }
    int playerRating() const override { return 0; }
    int playerRank() const override { return 0; }
    int gems() const override { return 0; }
    int coins() const override { return 0; }
    int skillPoints() const override { return 0; }
    int GetFreeChestSlotCount() const override { return 0; }
};

class Analytics : public ::testing::Test {
protected:
    void SetUp() override {
        settings.productAnalyticsApiKey = "0123456789abcdef0123456789abcdef";
        // The providers are made while the service runs and take the platform clients from the application.
        app = &framework::App::Create(scene.world);
        app->provide(&settings);
        app->provide(&productClient);
        app->provide(&attributionClient);
        app->provide(&regionalClient);
        app->provide<IRegionalAnalyticsPlayer>(&player);
        for (int i = 0; i < 3; ++i) scene.frame();  // the application builds its injection map
        service = &scene.object.addComponent<AnalyticsService>();
    }
    void TearDown() override {
        scene.object.destroy();
        app->gameObject().destroy();
        scene.frame();
        State::WindowAnalyticState::allWindows.clear();
        State::TankAnalyticState::Clear(0);
    }
    void Run() { service->Run(); }
    std::vector<std::string> ProductLines() const {
        std::vector<std::string> lines;
        std::istringstream text(platform::ReadWholeFile(record.file()).value_or(""));
        for (std::string line; std::getline(text, line);)
            if (line.find(R"("call":"logEvent")") != std::string::npos) lines.push_back(line);
        return lines;
    }

    TempFolder folder;
    platform::AnalyticsRecord record{folder.path() / "analytics.jsonl"};
    platform::ProductAnalyticsClient productClient{record, folder.path() / "product.json"};
    platform::AttributionClient attributionClient{record};
    platform::RegionalAnalyticsClient regionalClient{record};
    framework::ApplicationSettings settings;
    NoPlayer player;
    ServiceWorld scene;
    framework::App* app = nullptr;
    AnalyticsService* service = nullptr;
};

TEST_F(Analytics, RunsTheThreeProvidersInOrderAndForwardsTheTablesEventsEveryTime) {
    service->SetUserRank(9);  // before running: no provider hears it
    Run();
    ASSERT_EQ(service->providers().size(), 3u);
    EXPECT_NE(dynamic_cast<ProductAnalyticsProvider*>(service->providers()[1]), nullptr);
    data::UserTable::onTankUpgrade.Raise("BulwarkTank", 2);
    data::UserTable::onTankUpgrade.Raise("BulwarkTank", 2);
    const auto lines = ProductLines();
    ASSERT_EQ(lines.size(), 3u);  // the session start, then each upgrade: nothing merged
    EXPECT_NE(lines[1].find(R"("event":"upgrade_tank","properties":{"Tank":"BulwarkTank","Upgrade":2})"), std::string::npos);
    EXPECT_EQ(lines[1], lines[2]);
    EXPECT_EQ(platform::ReadWholeFile(record.file()).value_or("").find("\"Rank\":9"), std::string::npos);
}

TEST_F(Analytics, ATutorialStepReportsTheAverageOfTheLastHundredFramesUnwrittenOnesCountingNothing) {
    Run();
    for (int i = 0; i < 40; ++i) scene.frame(1.0 / 30);
    EXPECT_EQ(service->GetAverageFPS(), 75);
    service->TutorialStep("GameStep4", 3);
    EXPECT_NE(ProductLines().back().find(R"("FPS":75)"), std::string::npos);
    for (int i = 0; i < 200; ++i) scene.frame(1.0 / 30);
    EXPECT_EQ(service->GetAverageFPS(), 30) << "the ring keeps only the last hundred";
}

TEST_F(Analytics, BattleAndTankReportsSettleTheirStateAndAnEmptyTankSendsNothing) {
    Run();
    State::GameAnalyticState::finished = false;
    service->PlayerBattleFinish();
    EXPECT_TRUE(State::GameAnalyticState::finished) << "even though no provider here sends it";

    State::TankAnalyticState::Clear(0);
    State::TankAnalyticState::shotsFired = 4;
    service->SendTankInfo();
    EXPECT_EQ(State::TankAnalyticState::shotsFired, 4) << "no tank name: nothing sent, nothing cleared";
    State::TankAnalyticState::tankName = "BulwarkTank";
    service->SendTankInfo();
    EXPECT_EQ(State::TankAnalyticState::shotsFired, 0);
    EXPECT_TRUE(State::TankAnalyticState::tankName.empty());
}

TEST(AnalyticStateTest, TheWindowStackSkipsRepeatsAndTheBarsAndLosesClosedWindowsFromAnywhere) {
    using W = State::WindowAnalyticState;
    W::allWindows.clear();
    for (const char* name : {"ShopScreen_id:4", "ShopScreen_id:5", "MainMenuPanel_id:1", "TopPanel_id:2", "Alert_id:6"})
        W::SetWindowName(name);
    EXPECT_EQ(W::allWindows, (std::vector<std::string>{"ShopScreen", "Alert"}));
    W::RemoveWindowName("MainMenuPanel_id:1");
    W::RemoveWindowName("ShopScreen_id:4");
    EXPECT_EQ(W::allWindows, (std::vector<std::string>{"Alert"})) << "a window below the top goes; the top stays";
    W::RemoveWindowName("ShopScreen_id:4");
    EXPECT_EQ(W::WindowName(), "Alert");
    W::allWindows.clear();
    EXPECT_EQ(W::WindowName(), "");
}

TEST(AnalyticStateTest, AnItemsCategoryFollowsItsTypeLevelAndTheWindowItIsBoughtIn) {
    using B = State::BuyItemAnalyticState;
    using W = State::WindowAnalyticState;
    const std::map<int, AnalyticItem> items{
        {1, {static_cast<int>(data::ItemType::TankUpgrade), "Bulwark0", 0}},
        {2, {static_cast<int>(data::ItemType::TankUpgrade), "Bulwark1", 1}},
        {3, {static_cast<int>(data::ItemType::TankCard), "BulwarkCard", std::nullopt}},
        {4, {static_cast<int>(data::ItemType::Chest), "Gold", std::nullopt}},
        {5, {static_cast<int>(data::ItemType::ConvertGemsToCoins), "Convert", std::nullopt}},
        {6, {static_cast<int>(data::ItemType::TankSlot), "Slot", std::nullopt}},
    };
    B::FindItem = [&](int id) -> std::optional<AnalyticItem> {
        auto it = items.find(id);
        return it == items.end() ? std::nullopt : std::optional(it->second);
    };
    W::allWindows.clear();
    const std::vector<std::pair<int, const char*>> cases{{1, "new_tank"}, {2, "upgrade_tank"}, {3, "buy"},
                                                         {4, "buy"},      {5, "convert"},      {6, "Item"}};
    for (const auto& [id, category] : cases) {
        B::BuyItem(id, 10, 2, data::MoneyType::Coins, 1);
        EXPECT_EQ(B::category, category) << id;
        ASSERT_TRUE(B::ItemRecord);
        EXPECT_EQ(B::ItemRecord->code, items.at(id).code);
    }
    W::SetWindowName("CasePreviewScreen_id:9");
    B::BuyItem(4, 0, 0, data::MoneyType::None, 1);
    EXPECT_EQ(B::category, "skip_time");
    W::allWindows.clear();
    B::FindItem = nullptr;
}

}  // namespace
}  // namespace services::testing
