/*
 * Pins down what the attribution and product analytics providers write, by reading back the JSON
 * lines their platform clients put into a shared AnalyticsRecord file. The fixture binds settings
 * and clients, starts the attribution provider and then the product one, and notes how many lines
 * that start-up left, so that Since() returns the later ones. The table test makes a fresh record,
 * clients and providers for each case and passes one event to both. Lines are compared as whole
 * strings there, so key order, value types and the order of calls all count.
 */
#include "ServicesFixture.h"
#include "platform/PlatformFixture.h"

#include "platform/device/Files.h"
#include "services/analytics/AttributionProvider.h"
#include "services/analytics/ProductAnalyticsProvider.h"

#include <regex>
#include <sstream>

namespace services::testing {
namespace {

using platform::testing::TempFolder;

class AnalyticsProviders : public ::testing::Test {
protected:
    void SetUp() override {
        // The keys have to be in the settings before the providers initialize, since the start-up
        // lines report keySet as true.
        settings.productAnalyticsApiKey = "0123456789abcdef0123456789abcdef";
        settings.attributionDevKey = "AbCdEfGhIjKlMnOpQrStUv";
        settings.androidBoudle = "com.treadline.game";
        auto& map = scene.injections;
        map.bind<framework::ApplicationSettings>(&settings);
        map.bind<platform::ProductAnalyticsClient>(&productClient);
        map.bind<platform::AttributionClient>(&attributionClient);
        product = &scene.object.addComponent<ProductAnalyticsProvider>();
        attribution = &scene.object.addComponent<AttributionProvider>();
        product->injectFrom(map);
        attribution->injectFrom(map);
        // Attribution goes first because the start-up test expects its three lines ahead of the
        // two from the product provider. Swapping the two calls would change the order in the
        // file.
        attribution->initialize();
        product->initialize();
        // With the start-up lines listed in the first test this is 5, so Since() begins at the
        // sixth line.
        skip = Lines().size();
    }
    /// The record's lines written since the providers started.
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream text(platform::ReadWholeFile(record.file()).value_or(""));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
    std::vector<std::string> Since() const {
        // Kept in a local because both iterators below must come from one vector; two calls to
        // Lines() would give iterators into different ones.
        const auto all = Lines();
        // The min keeps the start within the vector: with fewer lines than `skip` the range is
        // empty instead of running past the end.
        return {all.begin() + static_cast<std::ptrdiff_t>(std::min(skip, all.size())), all.end()};
    }

    // Members are built in this order and destroyed in reverse: the folder must exist before the
    // record and product.json get paths in it, and the clients need the record.
    TempFolder folder;
    platform::AnalyticsRecord record{folder.path() / "analytics.jsonl"};
    platform::ProductAnalyticsClient productClient{record, folder.path() / "product.json"};
    platform::AttributionClient attributionClient{record};
    framework::ApplicationSettings settings;
    ServiceWorld scene;
    ProductAnalyticsProvider* product = nullptr;
    AttributionProvider* attribution = nullptr;
    std::size_t skip = 0;
};

TEST_F(AnalyticsProviders, StartUpSetsTheAttributionAppAndStartsTheProductClientWithSessions) {
    const std::vector<std::string> expected{
        R"({"provider":"attribution","call":"setDeveloperKey","keySet":true})",
        R"({"provider":"attribution","call":"setApplicationId","applicationId":"com.treadline.game"})",
        R"({"provider":"attribution","call":"start","keySet":true})",
        R"({"provider":"product","call":"initialize","keySet":true})",
        R"({"provider":"product","call":"logEvent","event":"session_start"})",
    };
    EXPECT_EQ(Lines(), expected);
    // The lines may say that a key is set but must not hold the key itself, so the raw text of the
    // whole file is searched.
    const std::string text = platform::ReadWholeFile(record.file()).value_or("");
    EXPECT_EQ(text.find(settings.productAnalyticsApiKey), std::string::npos);
    EXPECT_EQ(text.find(settings.attributionDevKey), std::string::npos);
}

/// Each event against the lines both providers write for it, in order.
TEST_F(AnalyticsProviders, EachEventWritesItsNamesKeysOrderAndValueTypes) {
    // An event takes the provider interface, so the same call can go to both providers. Empty
    // `lines` means that neither may write anything.
    struct Case {
        const char* name;
        std::function<void(IAnalyticsProvider&)> event;
        std::vector<std::string> lines;
    };
    // In the revenue cases af_revenue is the price passed in, as text, while the product client
    // gets a number. With quantity 2 at 4.99 it stays "4.99", and the quantity shows in logRevenue
    // and in user_product_p1, which grows by 2. UpgradeTank joins tank and level into one list
    // entry: "T34" and 3 give "T34Up3". For the spending events only the first amount is written,
    // so SpentCoins(170, 50) gives 170.
    const std::vector<Case> cases{
        {"BuyChestInShop",
         [](auto& p) { p.BuyChestInShop("Gold chest"); },
         {R"({"provider":"product","call":"logEvent","event":"buy_chest_in_shop","properties":{"Chest":"Gold chest"}})",
          R"({"provider":"product","call":"addUserProperty","name":"buy_chest_in_shop_count","amount":1,"total":1})"}},
        {"Revenue",
         [](auto& p) { p.Revenue("p1", 1, 0.99f); },
         {R"({"provider":"attribution","call":"trackEvent","event":"af_purchase","values":{"af_content_id":"p1","af_content_type":"hard_inapp","af_revenue":"0.99","af_currency":"USD"}})",
          R"({"provider":"product","call":"logRevenue","productId":"p1","quantity":1,"price":0.99})",
          R"({"provider":"product","call":"addUserProperty","name":"user_product_p1","amount":1,"total":1})",
          R"({"provider":"product","call":"logEvent","event":"inapp_product","properties":{"ProductId":"p1"}})"}},
        {"Revenue of two",
         [](auto& p) { p.Revenue("p1", 2, 4.99f); },
         {R"({"provider":"attribution","call":"trackEvent","event":"af_purchase","values":{"af_content_id":"p1","af_content_type":"hard_inapp","af_revenue":"4.99","af_currency":"USD"}})",
          R"({"provider":"product","call":"logRevenue","productId":"p1","quantity":2,"price":4.99})",
          R"({"provider":"product","call":"addUserProperty","name":"user_product_p1","amount":2,"total":2})",
          R"({"provider":"product","call":"logEvent","event":"inapp_product","properties":{"ProductId":"p1"}})"}},
        {"UpgradeTank",
         [](auto& p) { p.UpgradeTank("T34", 3); },
         {R"({"provider":"product","call":"logEvent","event":"upgrade_tank","properties":{"Tank":"T34","Upgrade":3}})",
          R"({"provider":"product","call":"addUserProperty","name":"user_upgrade_tank_count","amount":1,"total":1})",
          R"({"provider":"product","call":"appendUserProperty","name":"user_upgrade_list","values":["T34Up3"]})"}},
        {"SetUserLevel",
         [](auto& p) { p.SetUserLevel(4); },
         {R"({"provider":"product","call":"setUserProperty","name":"user_level","value":4})",
          R"({"provider":"product","call":"logEvent","event":"user_level","properties":{"Level":4}})"}},
        {"SetUserRank",
         [](auto& p) { p.SetUserRank(2); },
         {R"({"provider":"product","call":"setUserProperty","name":"user_rank","value":2})",
          R"({"provider":"product","call":"logEvent","event":"user_rank","properties":{"Rank":2}})"}},
        {"AddMatchResult",
         [](auto& p) { p.AddMatchResult("Desert", true, 3); },
         {R"({"provider":"product","call":"logEvent","event":"user_match_result","properties":{"Arena":"Desert","WithBot":true,"PlayerRank":3}})"}},
        {"AddMatchEnter",
         [](auto& p) { p.AddMatchEnter("Desert", false, 3); },
         {R"({"provider":"product","call":"logEvent","event":"user_match_enter","properties":{"Arena":"Desert","WithBot":false,"PlayerRank":3}})"}},
        {"AddMatchFirstSpawn",
         [](auto& p) { p.AddMatchFirstSpawn("Harbour", true, 1, "T34"); },
         {R"({"provider":"product","call":"logEvent","event":"user_match_first_spawn","properties":{"Arena":"Harbour","WithBot":true,"PlayerRank":1,"TankName":"T34"}})"}},
        {"SpentCoins",
         [](auto& p) { p.SpentCoins(170, 50, OutcomeMoneyReasons::BuyCards); },
         {R"({"provider":"product","call":"setUserProperty","name":"user_spent_coins","value":170})"}},
        {"SpentGems",
         [](auto& p) { p.SpentGems(30, 30, OutcomeMoneyReasons::ShopSlotTank); },
         {R"({"provider":"product","call":"setUserProperty","name":"user_spent_gems","value":30})"}},
        {"TutorialStep",
         [](auto& p) { p.TutorialStep("GameStep4", 3, 75); },
         {R"({"provider":"product","call":"setUserProperty","name":"tutorial_step","value":"GameStep4"})",
          R"({"provider":"product","call":"setUserProperty","name":"tutorial_step_index","value":3})",
          R"({"provider":"product","call":"logEvent","event":"tutorial_step","properties":{"TutorialStep":"GameStep4","TutorialStepIndex":3,"FPS":75}})"}},
        {"EnterNameStep",
         [](auto& p) { p.EnterNameStep(); },
         {R"({"provider":"product","call":"logEvent","event":"enter_name"})"}},
        {"GameLoader",
         [](auto& p) { p.GameLoader(45); },
         {R"({"provider":"product","call":"logEvent","event":"game_loader","properties":{"Step":45}})"}},
        {"GameLoaderMessage",
         [](auto& p) { p.GameLoaderMessage("enter_tutorial"); },
         {R"({"provider":"product","call":"logEvent","event":"game_loader_message","properties":{"Message":"enter_tutorial"}})"}},
        {"TutorialFinish",
         [](auto& p) { p.TutorialFinish(); },
         {R"({"provider":"product","call":"logEvent","event":"tutorial_finish"})"}},
        {"ignored by both",
         [](auto& p) {
             // All six calls run in one case with no expected lines, so a line from any of them,
             // in either provider, fails it.
             p.GetNewTank("T34");
             p.SetUserExp(10);
             p.AddCoins(5, IncomeMoneyReasons::MatchEnd);
             p.Transaction("p1", "EUR", 1.0f);
             p.VideoAdsWatch("doubleReward", "Finished");
             p.PlayerBattleFinish();
         },
         {}},
    };
    for (const Case& c : cases) {
        TempFolder fresh;  // user-property totals start at zero for every case
        platform::AnalyticsRecord caseRecord{fresh.path() / "analytics.jsonl"};
        platform::ProductAnalyticsClient caseProduct{caseRecord, fresh.path() / "product.json"};
        platform::AttributionClient caseAttribution{caseRecord};
        framework::InjectionMap map;
        map.bind<framework::ApplicationSettings>(&settings);
        map.bind<platform::ProductAnalyticsClient>(&caseProduct);
        map.bind<platform::AttributionClient>(&caseAttribution);
        auto& object = scene.world.createObject(c.name);
        auto& a = object.addComponent<AttributionProvider>();
        auto& p = object.addComponent<ProductAnalyticsProvider>();
        a.injectFrom(map);
        p.injectFrom(map);
        a.initialize();
        p.initialize();
        // Start-up leaves three attribution lines and two product lines, which the comparison
        // skips. A change to what initialize() writes has to change this number too.
        const std::size_t before = 5;
        // The service hands each event to the attribution provider first, then to product analytics.
        c.event(a);
        c.event(p);
        std::vector<std::string> lines;
        std::istringstream text(platform::ReadWholeFile(caseRecord.file()).value_or(""));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        // Guards the iterator arithmetic below, as begin() + 5 would be undefined on a shorter
        // vector. ASSERT leaves the test at once, while the EXPECT after it lets the remaining
        // cases run.
        ASSERT_GE(lines.size(), before) << c.name;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + before, lines.end()), c.lines) << c.name;
    }
}

TEST_F(AnalyticsProviders, TheFirstLoginDateIsSetOnceInTheGeneralForm) {
    product->SetUserFirstLoginDate();
    product->SetUserFirstLoginDate();
    const auto lines = Since();
    ASSERT_EQ(lines.size(), 4u);
    // regex_match has to cover the whole line, so an extra key would fail. The pattern takes
    // either value of `applied`; the searches below tell the first call from the second.
    const std::regex setOnce(
        R"re(\{"provider":"product","call":"setOnceUserProperty","name":"first_login_date","value":"\d\d/\d\d/\d{4} 00:00:00","applied":(true|false)\})re");
    EXPECT_TRUE(std::regex_match(lines[0], setOnce)) << lines[0];
    EXPECT_NE(lines[0].find(R"("applied":true)"), std::string::npos);
    EXPECT_NE(lines[2].find(R"("applied":false)"), std::string::npos) << "the first value stays";
    EXPECT_NE(lines[1].find(R"("event":"first_login_date","properties":{"Date":")"), std::string::npos);
}

TEST(AttributionRevenue, ThePriceIsWrittenInTheLocalesGeneralNumberForm) {
    // 0.99f is about 0.9900000095 as a double, so the text has to be rounded to float precision to
    // read 0.99. A whole price loses its decimal point and zeros: 10.0f gives "10".
    EXPECT_EQ(AttributionProvider::RevenueText(0.99f), "0.99");
    EXPECT_EQ(AttributionProvider::RevenueText(4.99f), "4.99");
    EXPECT_EQ(AttributionProvider::RevenueText(10.0f), "10");
}

}  // namespace
}  // namespace services::testing
