#include "ServicesFixture.h"
#include "platform/PlatformFixture.h"

#include "platform/device/Files.h"
#include "services/analytics/AnalyticState.h"
#include "services/analytics/RegionalAnalyticsProvider.h"

#include <sstream>

namespace services::testing {
namespace {

class Player final : public IRegionalAnalyticsPlayer {
public:
    bool IsPlayerRecordLoaded() const override { return loaded; }
    int playerLevel() const override { return 7; }
    std::string backendId() const override { return id; }
    int battleCount() const override { return 12; }
    float paidTotal() const override { return paid; }
    std::string relayNetworkRegion() const override { return "eu"; }
    int playerRating() const override { return 1450; }
    int playerRank() const override { return 3; }
    int gems() const override { return 40; }
    int coins() const override { return 900; }
    int skillPoints() const override { return 2; }
    int GetFreeChestSlotCount() const override { return 1; }
    bool loaded = false;
    std::string id;
    float paid = 0;
};

class RegionalAnalytics : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticState::BuyItemAnalyticState::ItemRecord.reset();
        AnalyticState::BuyItemAnalyticState::category.clear();
        AnalyticState::WindowAnalyticState::allWindows.clear();
        AnalyticState::GameAnalyticState::gameMode.reset();
        auto& map = scene.injections;
        map.bind<framework::ApplicationSettings>(&settings);
        map.bind<platform::RegionalAnalyticsClient>(&client);
        map.bind<IRegionalAnalyticsPlayer>(&player);
        provider = &scene.object.addComponent<RegionalAnalyticsProvider>();
        provider->injectFrom(map);
        provider->initialize();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        std::istringstream text(platform::ReadWholeFile(record.file()).value_or(""));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
    /// The parameters of the last event, after the default ones.
    std::string LastEvent() const {
        const auto lines = Lines();
        return lines.empty() ? std::string() : lines.back();
    }

    platform::testing::TempFolder folder;
    platform::AnalyticsRecord record{folder.path() / "analytics.jsonl"};
    platform::RegionalAnalyticsClient client{record};
    framework::ApplicationSettings settings;
    Player player;
    ServiceWorld scene;
    RegionalAnalyticsProvider* provider = nullptr;
};

constexpr const char* kDefaults =
    R"("level":7,"profileID":"","battles":12,"paid_total":0.0,"region":"eu","social":"","clan_status":false,"payer":false,"rating":1450,"league":3)";

TEST_F(RegionalAnalytics, EveryEventFollowsAProfileAndStartsWithThePlayersDefaults) {
    provider->TutorialStep("GameStep4", 3, 60);
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        lines[0],
        R"({"provider":"regional","call":"reportProfile","profileId":null,"attributes":[{"name":"paid_total","value":0.0},{"name":"level","value":7.0},{"name":"battles","value":12.0},{"name":"hard_currency_blance","value":40.0},{"name":"soft_currency_blance","value":900.0},{"name":"upgrade_currency_blance","value":2.0},{"name":"rating","value":1450.0},{"name":"league","value":3.0},{"name":"payer","value":false}]})");
    EXPECT_EQ(lines[1],
              std::string(R"({"provider":"regional","call":"reportEvent","profileId":null,"event":"tutorial","parameters":{)") +
                  kDefaults + R"(,"step":"03_GameStep4"}})")
        << "sent before the back-end id is known";

    // The profile id is set once the record has loaded with a back-end id.
    player.loaded = true;
    scene.frame();
    EXPECT_EQ(Lines().size(), 2u) << "still waiting for the id";
    player.id = "ABC123";
    player.paid = 0.99f;
    scene.frame();
    EXPECT_EQ(Lines().back(), R"({"provider":"regional","call":"setProfileId","profileId":"ABC123"})");
    provider->TutorialStep("Finale", 12, 60);
    const std::string last = LastEvent();
    EXPECT_NE(last.find(R"("profileID":"ABC123")"), std::string::npos);
    EXPECT_NE(last.find(R"("paid_total":0.99,)"), std::string::npos);
    EXPECT_NE(last.find(R"("payer":true)"), std::string::npos);
    EXPECT_NE(last.find(R"("step":"12_Finale")"), std::string::npos);
    EXPECT_NE(Lines()[Lines().size() - 2].find(R"({"name":"payer","value":true})"), std::string::npos);
}

TEST_F(RegionalAnalytics, CurrencyFlowsCarryTheirReasonScreenAndItem) {
    AnalyticState::WindowAnalyticState::allWindows = {"ShopScreen", "CasePreviewScreen"};
    AnalyticState::IapAnalyticState::productId = "gems_small";
    struct Case {
        const char* name;
        std::function<void()> event;
        std::string own;  ///< The event's own parameters; empty when nothing is sent.
    };
    const std::vector<Case> cases{
        {"no coins", [&] { provider->AddCoins(0, IncomeMoneyReasons::MatchEnd); }, ""},
        {"no spending", [&] { provider->SpentCoins(100, 0, OutcomeMoneyReasons::BuyCards); }, ""},
        {"match coins", [&] { provider->AddCoins(50, IncomeMoneyReasons::MatchEnd); },
         R"("event":"soft_currency","parameters":{...,"value":50,"category":"MatchEnd","screen":"CasePreviewScreen","item_id":""})"},
        {"level-up coins", [&] { provider->AddCoins(20, IncomeMoneyReasons::LevelUp); },
         R"("event":"soft_currency","parameters":{...,"value":20,"category":"LevelUp","screen":"CasePreviewScreen","item_id":"user_level_up/7"})"},
        {"bought gems", [&] { provider->AddGems(100, IncomeMoneyReasons::IapShop); },
         R"("event":"hard_currency","parameters":{...,"value":100,"category":"IapShop","screen":"CasePreviewScreen","item_id":"iap/gems_small"})"},
        {"chest gems before any item", [&] { provider->AddGems(5, IncomeMoneyReasons::ShopChest); },
         R"("event":"hard_currency","parameters":{...,"value":5,"category":"ShopChest","screen":"CasePreviewScreen","item_id":""})"},
        {"spent gems", [&] { provider->SpentGems(130, 30, OutcomeMoneyReasons::BuyTank); },
         R"("event":"hard_currency","parameters":{...,"value":-30,"category":"BuyTank","screen":"CasePreviewScreen","item_id":""})"},
        {"skill points", [&] { provider->SpentSkillPoints(4, 2, OutcomeMoneyReasons::SkillUpgrade); },
         R"("event":"upgrade_currency","parameters":{...,"value":-2,"category":"SkillUpgrade","screen":"CasePreviewScreen","item_id":""})"},
        {"chest unlock with an item",
         [&] {
             AnalyticState::BuyItemAnalyticState::ItemRecord = AnalyticItem{4, "K"};
             AnalyticState::BuyItemAnalyticState::category = "skip_time";
             provider->SpentGems(160, 30, OutcomeMoneyReasons::LobbyChestUnlockNow);
         },
         R"("event":"hard_currency","parameters":{...,"value":-30,"category":"LobbyChestUnlockNow","screen":"CasePreviewScreen","item_id":"skip_time/4/K"})"},
        {"chest coins with an item", [&] { provider->AddCoins(70, IncomeMoneyReasons::LobbyChestOpen); },
         R"("event":"soft_currency","parameters":{...,"value":70,"category":"LobbyChestOpen","screen":"CasePreviewScreen","item_id":"item/4/K"})"},
    };
    for (const Case& c : cases) {
        const std::size_t before = Lines().size();
        c.event();
        const auto lines = Lines();
        if (c.own.empty()) {
            EXPECT_EQ(lines.size(), before) << c.name;
            continue;
        }
        ASSERT_EQ(lines.size(), before + 2) << c.name;
        std::string expected = c.own;
        expected.replace(expected.find("..."), 3, kDefaults);
        EXPECT_EQ(lines.back(), R"({"provider":"regional","call":"reportEvent","profileId":null,)" + expected + "}") << c.name;
    }
}

TEST_F(RegionalAnalytics, BattleTankAndOtherEventsSendTheirFacts) {
    using G = AnalyticState::GameAnalyticState;
    using T = AnalyticState::TankAnalyticState;
    G::damage = 320, G::incomingDamage = 150, G::tankSpawns = 2, G::tankSlots = 3, G::battleDuration = 241;
    G::userBattleFinishReason = G::UserBattleFinishReasons::Disconnect, G::kills = 4, G::mapName = "Desert";
    G::mapSide = 1, G::victory = false, G::softReward = 80, G::gameEndType = G::GameEndTypes::Scores;
    G::withBot = true, G::raitingReward = -12;
    T::tankName = "T34", T::tankLevel = 2, T::damage = 120, T::incomingDamage = 90, T::abilityUses = {1, 0, 3};
    T::shotsFired = 14, T::shotsHit = 9, T::startLifeTime = scene.world.time().time();
    for (int i = 0; i < 23; ++i) scene.frame(0.1);  // a life of 2.3 s

    const std::vector<std::pair<std::function<void()>, std::string>> cases{
        {[&] { provider->PlayerBattleFinish(); },
         R"("event":"player_battle_finish","parameters":{...,"damage":320,"incoming_damage":150,"tank_spawns":2,"slots":3,"duration":241,"finish_reason":"Disconnect","game_mode":null,"kills":4,"map":"Desert","map_side":1,"player_result":false,"soft_reward":80,"end_type":"Scores","vs_bot":true,"rating_reward":-12})"},
        {[&] { provider->SendTankInfo(); },
         R"("event":"tank_spawn","parameters":{...,"damage":120,"incoming_damage":90,"ability1_uses":1,"ability2_uses":0,"ability3_uses":3,"tank_name":"T34","tank_level":2,"lifetime":2,"shots_fired":14,"shots_hit":9})"},
        {[&] { provider->AddMatchFirstSpawn("Harbour", false, 3, "T34"); },
         R"("event":"player_battle_start","parameters":{...,"map":"Harbour","game_mode":null,"vs_bot":false})"},
        {[&] { provider->Matchmaking(12, MatchMakingResult::Left); },
         R"("event":"matchmaking","parameters":{...,"wait_time":12,"game_mode":null,"result":"Left"})"},
        {[&] { provider->TutorialFinish(); }, R"("event":"tutorial","parameters":{...,"step":"finish"})"},
        {[&] { provider->GetChest("Gold chest"); },
         R"("event":"chest_get","parameters":{...,"source":"","chest_slots":1,"type":"Gold chest"})"},
        {[&] { provider->OpenChest("Gold chest"); }, R"("event":"chest_open","parameters":{...,"type":"Gold chest"})"},
        {[&] { provider->GetCards("T34", 5, "ShopChest"); },
         R"("event":"cards_get","parameters":{...,"tank_name":"T34","cards_count":5,"source":"ShopChest"})"},
        {[&] { provider->VideoAdsWatch("doubleReward", "Skipped"); },
         R"("event":"video_ads_watch","parameters":{...,"result":"Skipped","placement":"doubleReward"})"},
        {[&] { provider->SkillTreeUpgrade("Armor1", "AR", 2); },
         R"("event":"mastery_upgrade","parameters":{...,"mastery_tree":"AR","mastery_name":"Armor1","mastery_level":2})"},
        {[&] { provider->Transaction("gems_big", "EUR", 4.99f); },
         R"("event":"transaction","parameters":{...,"inapp_id":"gems_big","currency":"EUR","price":4.99})"},
    };
    for (const auto& [event, own] : cases) {
        event();
        std::string expected = own;
        expected.replace(expected.find("..."), 3, kDefaults);
        EXPECT_EQ(LastEvent(), R"({"provider":"regional","call":"reportEvent","profileId":null,)" + expected + "}");
    }
    const std::size_t before = Lines().size();
    provider->GameLoader(10);
    provider->SetUserLevel(8);
    provider->Revenue("gems_big", 1, 4.99f);
    EXPECT_EQ(Lines().size(), before) << "events this service does not take";
}

}  // namespace
}  // namespace services::testing
