/*
 * Runs the analytics service with its real providers and checks the JSON lines that reach one
 * AnalyticsRecord file, then checks the static state those reports draw on. The fixture puts
 * settings, platform clients and a player stub into an App, lets a few frames pass and only then
 * adds the service; the fixture's tests call Run() themselves. An event goes from the service to
 * the providers in a fixed order, attribution, product, regional, and the outcome is read back
 * from the file. The window, tank and battle state is static and outlives a test, so it is reset
 * around the tests that depend on it.
 */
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

#include <nlohmann/json.hpp>

#include <set>
#include <sstream>

namespace services::testing {
namespace {

using platform::testing::TempFolder;
using State = AnalyticState;

/// A player who has not loaded yet, as the regional provider sees one.
struct NoPlayer final : IRegionalAnalyticsPlayer {
    // Says the record is not loaded and answers the rest with zeros and empty strings; with this
    // player the table test expects profileId to be null.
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
        // Service and application go while the settings, clients and record are still alive: the
        // fixture's members are destroyed after TearDown.
        scene.object.destroy();
        app->gameObject().destroy();
        scene.frame();
        // Window names and tank counters are static, so what one test leaves would be seen by the
        // next.
        State::WindowAnalyticState::allWindows.clear();
        State::TankAnalyticState::Clear(0);
    }
    void Run() { service->Run(); }
    // Keeps the lines with the call logEvent, the one the product client uses for events. User
    // properties, attribution's trackEvent and the regional reportEvent are left out, so counts
    // here are of product events alone.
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
    // Index 1 is the product provider: attribution stands before it and regional after it, the
    // order in which the table test expects their lines.
    EXPECT_NE(dynamic_cast<ProductAnalyticsProvider*>(service->providers()[1]), nullptr);
    // Raised on the table and not called on the service, which shows that Run() subscribed it. The
    // two equal events must give two equal lines.
    data::UserTable::onTankUpgrade.Raise("BulwarkTank", 2);
    data::UserTable::onTankUpgrade.Raise("BulwarkTank", 2);
    const auto lines = ProductLines();
    ASSERT_EQ(lines.size(), 3u);  // the session start, then each upgrade: nothing merged
    EXPECT_NE(lines[1].find(R"("event":"upgrade_tank","properties":{"Tank":"BulwarkTank","Upgrade":2})"), std::string::npos);
    EXPECT_EQ(lines[1], lines[2]);
    // The rank sent before Run() would show as "Rank":9 in a user_rank event, so its absence shows
    // that events are not kept for providers that start later.
    EXPECT_EQ(platform::ReadWholeFile(record.file()).value_or("").find("\"Rank\":9"), std::string::npos);
}

TEST_F(Analytics, ATutorialStepReportsTheAverageOfTheLastHundredFramesUnwrittenOnesCountingNothing) {
    Run();
    // Forty frames of 1/30 s add up to 1.333 s. A hundred slots over that time give 100 / 1.333 =
    // 75 and not 30, since the 60 unwritten slots add no time.
    for (int i = 0; i < 40; ++i) scene.frame(1.0 / 30);
    EXPECT_EQ(service->GetAverageFPS(), 75);
    service->TutorialStep("GameStep4", 3);
    EXPECT_NE(ProductLines().back().find(R"("FPS":75)"), std::string::npos);
    // 200 frames overwrite every slot, so the sum is 100/30 s and the average is 100 / 3.333 = 30.
    for (int i = 0; i < 200; ++i) scene.frame(1.0 / 30);
    EXPECT_EQ(service->GetAverageFPS(), 30) << "the ring keeps only the last hundred";
}

TEST_F(Analytics, BattleAndTankReportsSettleTheirStateAndAnEmptyTankSendsNothing) {
    Run();
    State::GameAnalyticState::finished = false;
    service->PlayerBattleFinish();
    EXPECT_TRUE(State::GameAnalyticState::finished) << "even though no provider here sends it";

    // Cleared first, so that the tank name is empty; the 4 shots are a marker that shows whether a
    // report reset the state.
    State::TankAnalyticState::Clear(0);
    State::TankAnalyticState::shotsFired = 4;
    service->SendTankInfo();
    EXPECT_EQ(State::TankAnalyticState::shotsFired, 4) << "no tank name: nothing sent, nothing cleared";
    // With a name the report goes through and clears both counter and name, so a second call would
    // send nothing until a name is set again.
    State::TankAnalyticState::tankName = "BulwarkTank";
    service->SendTankInfo();
    EXPECT_EQ(State::TankAnalyticState::shotsFired, 0);
    EXPECT_TRUE(State::TankAnalyticState::tankName.empty());
}

/// A record line with its names kept and every other value reduced to its type: i, f, s, b or null.
std::string Shape(const nlohmann::ordered_json& value, const std::string& key = {}) {
    // Strings under these keys identify a record and stay as they are; other strings become "s".
    // For example, {"event":"user_level","properties":{"Level":4}} becomes
    // {event:user_level,properties:{Level:i}}.
    static const std::set<std::string> kNamed{"provider", "call", "event", "name"};
    if (kNamed.contains(key) && value.is_string()) return value.get<std::string>();
    switch (value.type()) {
        case nlohmann::json::value_t::object: {
            std::string text = "{";
            // items() of an ordered_json follows the order of the text, so a changed key order
            // changes the shape. A size above 1 means something already follows the opening brace,
            // hence the comma.
            for (const auto& [k, v] : value.items()) text += (text.size() > 1 ? "," : "") + k + ":" + Shape(v, k);
            return text + "}";
        }
        case nlohmann::json::value_t::array: {
            std::string text = "[";
            // Elements are passed without a key, so a string in a list is always reduced:
            // ["T34Up3"] gives [s]. Objects in a list still keep their own names.
            for (const auto& v : value) text += (text.size() > 1 ? "," : "") + Shape(v);
            return text + "]";
        }
        case nlohmann::json::value_t::string: return "s";
        case nlohmann::json::value_t::boolean: return "b";
        case nlohmann::json::value_t::number_float: return "f";
        // The parser stores 4 as unsigned and -4 as signed; both give i, so a value's sign cannot
        // change its shape. A number written with a decimal point is a float and gives f.
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "i";
        default: return "null";
    }
}

/// Every event of the service against what each provider writes for it: which providers, in which order, under which
/// names, with which keys in which order and of which types.
TEST_F(Analytics, EachOfTheThirtyEightEventsReachesItsProvidersWithItsNamesKeysAndTypes) {
    // Parameters that open each regional event, ahead of its own. They are compared in order along
    // with the rest, so a key added or moved there fails every regional row.
    const std::string defaults =
        "level:i,profileID:s,battles:i,paid_total:f,region:s,social:s,clan_status:b,payer:b,rating:i,league:i";
    // Counts such as level and battles are floats in the profile but integers in the event
    // parameters. The key names are matched letter for letter, so their spelling has to stay what
    // the provider writes.
    const std::string profile =
        "{provider:regional,call:reportProfile,profileId:null,attributes:[{name:paid_total,value:f},{name:level,value:f},"
        "{name:battles,value:f},{name:hard_currency_blance,value:f},{name:soft_currency_blance,value:f},"
        "{name:upgrade_currency_blance,value:f},{name:rating,value:f},{name:league,value:f},{name:payer,value:b}]}";
    // The regional provider reports the profile before every event it sends.
    auto regional = [&](const std::string& event, const std::string& own) -> std::vector<std::string> {
        return {profile, "{provider:regional,call:reportEvent,profileId:null,event:" + event + ",parameters:{" + defaults +
                             (own.empty() ? "" : "," + own) + "}}"};
    };
    auto product = [](const std::string& event, const std::string& properties = {}) {
        return "{provider:product,call:logEvent,event:" + event + (properties.empty() ? "" : ",properties:{" + properties + "}") +
               "}";
    };
    auto user = [](const std::string& call, const std::string& name, const std::string& rest) {
        return "{provider:product,call:" + call + ",name:" + name + "," + rest + "}";
    };
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::string currency = "value:i,category:s,screen:s,item_id:s";
    struct Case {
        const char* name;
        std::function<void(IAnalyticsService&)> event;
        std::vector<std::string> lines;
    };
    // Rows run in this order on one service, and state carries over between them; totals may
    // differ because only shapes are compared. A row with {} still calls its event and demands
    // that no provider writes. Revenue is the one row with an attribution line. A spending event
    // such as SpentCoins needs three lines: the product's user property, the regional profile and
    // the regional event.
    const std::vector<Case> cases{
        {"BuyChestInShop",
         [](auto& s) { s.BuyChestInShop("Gold chest"); },
         {product("buy_chest_in_shop", "Chest:s"), user("addUserProperty", "buy_chest_in_shop_count", "amount:i,total:i")}},
        {"Revenue",
         [](auto& s) { s.Revenue("p1", 1, 0.99f); },
         {"{provider:attribution,call:trackEvent,event:af_purchase,values:{af_content_id:s,af_content_type:s,af_revenue:s,"
          "af_currency:s}}",
          "{provider:product,call:logRevenue,productId:s,quantity:i,price:f}",
          user("addUserProperty", "user_product_p1", "amount:i,total:i"), product("inapp_product", "ProductId:s")}},
        {"GetNewTank", [](auto& s) { s.GetNewTank("T34"); }, {}},
        {"UpgradeTank",
         [](auto& s) { s.UpgradeTank("T34", 3); },
         {product("upgrade_tank", "Tank:s,Upgrade:i"), user("addUserProperty", "user_upgrade_tank_count", "amount:i,total:i"),
          user("appendUserProperty", "user_upgrade_list", "values:[s]")}},
        {"SetUserFirstLoginDate",
         [](auto& s) { s.SetUserFirstLoginDate(); },
         {user("setOnceUserProperty", "first_login_date", "value:s,applied:b"), product("first_login_date", "Date:s")}},
        {"SetUserLastLoginDate", [](auto& s) { s.SetUserLastLoginDate(); }, {}},
        {"SetUserLevel",
         [](auto& s) { s.SetUserLevel(4); },
         {user("setUserProperty", "user_level", "value:i"), product("user_level", "Level:i")}},
        {"SetUserExp", [](auto& s) { s.SetUserExp(120); }, {}},
        {"SetUserRaiting", [](auto& s) { s.SetUserRaiting(1450); }, {}},
        {"SetUserRank",
         [](auto& s) { s.SetUserRank(2); },
         {user("setUserProperty", "user_rank", "value:i"), product("user_rank", "Rank:i")}},
        {"AddMatchResult",
         [](auto& s) { s.AddMatchResult("Desert", true, 3); },
         {product("user_match_result", "Arena:s,WithBot:b,PlayerRank:i")}},
        {"AddMatchEnter",
         [](auto& s) { s.AddMatchEnter("Desert", false, 3); },
         {product("user_match_enter", "Arena:s,WithBot:b,PlayerRank:i")}},
        {"AddMatchFirstSpawn", [](auto& s) { s.AddMatchFirstSpawn("Harbour", true, 1, "T34"); },
         join({product("user_match_first_spawn", "Arena:s,WithBot:b,PlayerRank:i,TankName:s")},
              regional("player_battle_start", "map:s,game_mode:null,vs_bot:b"))},
        {"AddVictoryArena", [](auto& s) { s.AddVictoryArena("Desert", 1, true, 3); }, {}},
        {"AddSpawnTank", [](auto& s) { s.AddSpawnTank("T34", 2, 0, true, 3); }, {}},
        {"AddVictoryTank", [](auto& s) { s.AddVictoryTank("T34", 2, 0, true, 3); }, {}},
        {"SetCoins", [](auto& s) { s.SetCoins(900); }, {}},
        {"SetGems", [](auto& s) { s.SetGems(40); }, {}},
        {"AddCoins", [](auto& s) { s.AddCoins(50, IncomeMoneyReasons::MatchEnd); }, regional("soft_currency", currency)},
        {"AddGems", [](auto& s) { s.AddGems(5, IncomeMoneyReasons::IapShop); }, regional("hard_currency", currency)},
        {"AddSkillPoints", [](auto& s) { s.AddSkillPoints(2, IncomeMoneyReasons::LevelUp); },
         regional("upgrade_currency", currency)},
        {"SpentCoins", [](auto& s) { s.SpentCoins(170, 50, OutcomeMoneyReasons::BuyCards); },
         join({user("setUserProperty", "user_spent_coins", "value:i")}, regional("soft_currency", currency))},
        {"SpentGems", [](auto& s) { s.SpentGems(30, 30, OutcomeMoneyReasons::BuyTank); },
         join({user("setUserProperty", "user_spent_gems", "value:i")}, regional("hard_currency", currency))},
        {"SpentSkillPoints", [](auto& s) { s.SpentSkillPoints(4, 2, OutcomeMoneyReasons::None); },
         regional("upgrade_currency", currency)},
        {"TutorialStep", [](auto& s) { s.TutorialStep("GameStep4", 3); },
         join({user("setUserProperty", "tutorial_step", "value:s"), user("setUserProperty", "tutorial_step_index", "value:i"),
               product("tutorial_step", "TutorialStep:s,TutorialStepIndex:i,FPS:i")},
              regional("tutorial", "step:s"))},
        {"EnterNameStep", [](auto& s) { s.EnterNameStep(); }, {product("enter_name")}},
        {"GameLoader", [](auto& s) { s.GameLoader(45); }, {product("game_loader", "Step:i")}},
        {"GameLoaderMessage",
         [](auto& s) { s.GameLoaderMessage("enter_tutorial"); },
         {product("game_loader_message", "Message:s")}},
        {"TutorialFinish", [](auto& s) { s.TutorialFinish(); },
         join({product("tutorial_finish")}, regional("tutorial", "step:s"))},
        {"Matchmaking", [](auto& s) { s.Matchmaking(12, MatchMakingResult::Matched); },
         regional("matchmaking", "wait_time:i,game_mode:null,result:s")},
        {"PlayerBattleFinish", [](auto& s) { s.PlayerBattleFinish(); },
         regional("player_battle_finish",
                  "damage:i,incoming_damage:i,tank_spawns:i,slots:i,duration:i,finish_reason:s,game_mode:null,kills:i,"
                  "map:s,map_side:i,player_result:b,soft_reward:i,end_type:s,vs_bot:b,rating_reward:i")},
        {"SendTankInfo",
         [](auto& s) {
             // A report with an empty tank name sends nothing, so the name is set first; the call
             // clears it again.
             State::TankAnalyticState::tankName = "T34";
             s.SendTankInfo();
         },
         regional("tank_spawn",
                  "damage:i,incoming_damage:i,ability1_uses:i,ability2_uses:i,ability3_uses:i,tank_name:s,"
                  "tank_level:i,lifetime:i,shots_fired:i,shots_hit:i")},
        {"GetChest", [](auto& s) { s.GetChest("Gold chest"); }, regional("chest_get", "source:s,chest_slots:i,type:s")},
        {"OpenChest", [](auto& s) { s.OpenChest("Gold chest"); }, regional("chest_open", "type:s")},
        {"GetCards", [](auto& s) { s.GetCards("T34", 5, "ShopChest"); },
         regional("cards_get", "tank_name:s,cards_count:i,source:s")},
        {"VideoAdsWatch", [](auto& s) { s.VideoAdsWatch("doubleReward", "Finished"); },
         regional("video_ads_watch", "result:s,placement:s")},
        {"SkillTreeUpgrade", [](auto& s) { s.SkillTreeUpgrade("Armor1", "AR", 2); },
         regional("mastery_upgrade", "mastery_tree:s,mastery_name:s,mastery_level:i")},
        {"Transaction", [](auto& s) { s.Transaction("gems_big", "EUR", 4.99f); },
         regional("transaction", "inapp_id:s,currency:s,price:f")},
    };
    // Ties the table to the number in the test's name, so a row dropped or added by accident stops
    // the test before any event is sent.
    ASSERT_EQ(cases.size(), 38u);
    Run();
    auto lines = [this] {
        std::vector<std::string> all;
        std::istringstream text(platform::ReadWholeFile(record.file()).value_or(""));
        for (std::string line; std::getline(text, line);) all.push_back(line);
        return all;
    };
    for (const Case& c : cases) {
        // The comparison relies on the record growing by appended lines: those from index `before`
        // on belong to this event, and start-up lines and earlier rows lie below it.
        const std::size_t before = lines().size();
        c.event(*service);
        const auto after = lines();
        std::vector<std::string> shapes;
        for (std::size_t i = before; i < after.size(); ++i) shapes.push_back(Shape(nlohmann::ordered_json::parse(after[i])));
        EXPECT_EQ(shapes, c.lines) << c.name;
    }
}

TEST(AnalyticStateTest, TheWindowStackSkipsRepeatsAndTheBarsAndLosesClosedWindowsFromAnywhere) {
    using W = State::WindowAnalyticState;
    W::allWindows.clear();
    // The part from "_id:" on is cut, so ShopScreen_id:5 repeats ShopScreen and is skipped. The
    // two bar panels are not put on the stack, which leaves ShopScreen and Alert.
    for (const char* name : {"ShopScreen_id:4", "ShopScreen_id:5", "MainMenuPanel_id:1", "TopPanel_id:2", "Alert_id:6"})
        W::SetWindowName(name);
    EXPECT_EQ(W::allWindows, (std::vector<std::string>{"ShopScreen", "Alert"}));
    W::RemoveWindowName("MainMenuPanel_id:1");
    W::RemoveWindowName("ShopScreen_id:4");
    EXPECT_EQ(W::allWindows, (std::vector<std::string>{"Alert"})) << "a window below the top goes; the top stays";
    // A second removal of the same window finds nothing and must leave the top alone.
    W::RemoveWindowName("ShopScreen_id:4");
    EXPECT_EQ(W::WindowName(), "Alert");
    W::allWindows.clear();
    EXPECT_EQ(W::WindowName(), "");
}

TEST(AnalyticStateTest, AnItemsCategoryFollowsItsTypeLevelAndTheWindowItIsBoughtIn) {
    using B = State::BuyItemAnalyticState;
    using W = State::WindowAnalyticState;
    // Each entry holds type, code and level. Items 1 and 2 share a type and differ in level, which
    // is what separates new_tank from upgrade_tank.
    const std::map<int, AnalyticItem> items{
        {1, {static_cast<int>(data::ItemType::TankUpgrade), "Bulwark0", 0}},
        {2, {static_cast<int>(data::ItemType::TankUpgrade), "Bulwark1", 1}},
        {3, {static_cast<int>(data::ItemType::TankCard), "BulwarkCard", std::nullopt}},
        {4, {static_cast<int>(data::ItemType::Chest), "Gold", std::nullopt}},
        {5, {static_cast<int>(data::ItemType::ConvertGemsToCoins), "Convert", std::nullopt}},
        {6, {static_cast<int>(data::ItemType::TankSlot), "Slot", std::nullopt}},
    };
    // The lookup is static and captures `items` by reference, so it is reset at the end of the
    // test, before the map goes.
    B::FindItem = [&](int id) -> std::optional<AnalyticItem> {
        auto it = items.find(id);
        return it == items.end() ? std::nullopt : std::optional(it->second);
    };
    W::allWindows.clear();
    // Level 0 of a tank upgrade counts as a new tank, level 1 as an upgrade. Cards and chests are
    // bought, and a tank slot gets the plain name Item.
    const std::vector<std::pair<int, const char*>> cases{{1, "new_tank"}, {2, "upgrade_tank"}, {3, "buy"},
                                                         {4, "buy"},      {5, "convert"},      {6, "Item"}};
    for (const auto& [id, category] : cases) {
        B::BuyItem(id, 10, 2, data::MoneyType::Coins, 1);
        EXPECT_EQ(B::category, category) << id;
        ASSERT_TRUE(B::ItemRecord);
        EXPECT_EQ(B::ItemRecord->code, items.at(id).code);
    }
    W::SetWindowName("CasePreviewScreen_id:9");
    // Item 4 was "buy" with no window open. With CasePreviewScreen on top and no currency the same
    // chest counts as skipped waiting time.
    B::BuyItem(4, 0, 0, data::MoneyType::None, 1);
    EXPECT_EQ(B::category, "skip_time");
    W::allWindows.clear();
    B::FindItem = nullptr;
}

}  // namespace
}  // namespace services::testing
