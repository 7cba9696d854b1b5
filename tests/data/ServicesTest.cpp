/*
 * Exercises the player, data and options services without a real user interface, notification
 * system or preference store. The player tests work on the shipped game data with a user database,
 * and read results back from the user record, the inventory and the calls that the fakes recorded.
 * Most of them first call OnPlayerDatabaseReady, since that fills the start decks. The options
 * tests share one preference store between several services, one after the other, to show what
 * survives a restart.
 */
#include "DataFixture.h"

#include "data/services/DBDataService.h"
#include "data/services/GameOptionsService.h"
#include "data/services/PlayerDataService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace data::testing {
namespace {

// Keeps what the service asked for in call order. An alert is stored as one string, title|body|ok,
// so a test can compare it in a single step.
struct FakeUi final : IPlayerDataUi {
    std::vector<InstantShopTab> shops;
    std::vector<std::string> alerts;
    int choices = 0, notifyIcons = 0;
    void ShowInstantShop(InstantShopTab tab) override { shops.push_back(tab); }
    void ShowAlert(const std::string& title, const std::string& body, const std::string& ok) override {
        alerts.push_back(title + "|" + body + "|" + ok);
    }
    void ShowUserProfileChoice(UserProfileChoice) override { ++choices; }
    void UpdateNotifyIcons() override { ++notifyIcons; }
    void NewTankListUpdate() override {}
};

// One delay in seconds is kept for each type: scheduling a type again replaces the earlier delay,
// and the message text is dropped.
struct FakeNotifications final : ILocalNotificationService {
    std::map<LocalNotificationType, double> scheduled;
    void AddNotification(LocalNotificationType type, double delay, const std::string&) override { scheduled[type] = delay; }
    void CancelAllLocalNotification() override { scheduled.clear(); }
    void RemoveNotification(LocalNotificationType type) override { scheduled.erase(type); }
};

class PlayerData : public ::testing::Test {
protected:
    // The order of these members matters: the services receive references to g.context and dbData
    // and the addresses of both fakes, so those must be constructed first and destroyed last.
    ShippedGame g;
    DBDataService dbData{g.context};
    FakeUi ui;
    FakeNotifications notifications;
    PlayerDataService service{g.context, dbData, &ui, &notifications};
};

TEST_F(PlayerData, TheFirstLaunchPutsTheStartTankIntoEveryDeck) {
    service.OnPlayerDatabaseReady();
    const UserRecord& u = g.Me();
    EXPECT_EQ(u.launchCount, 1);
    // The largest 32-bit int stands for a position not set yet. Zero cannot serve for that,
    // because it means first place, as the second launch below shows.
    EXPECT_EQ(u.maxLeaderBoardPosition, 2147483647);
    EXPECT_EQ(u.currentStorageSlot, 0);
    for (int deck = 0; deck < 3; ++deck) EXPECT_EQ(g.Me().StorageSlot(deck, 0), 4) << deck;
    EXPECT_EQ(service.TankList(), (std::vector<int>{4, 0, 0}));
    g.Me().maxLeaderBoardPosition = 0;  // first place on the board
    service.OnPlayerDatabaseReady();
    EXPECT_EQ(g.Me().launchCount, 2) << "the start cards come once";
    EXPECT_EQ(g.Me().maxLeaderBoardPosition, 0) << "first place is kept, not taken for unset";
    EXPECT_EQ(g.user->userInventory->GetItemCount(4), 0);
}

TEST_F(PlayerData, ChecksOpenTheShopOrTheAlertOnlyWhenAsked) {
    g.Me().keys = 3;
    EXPECT_FALSE(service.IsEnoughKeys(5, false));
    EXPECT_TRUE(ui.shops.empty());
    EXPECT_FALSE(service.IsEnoughKeys(5, true));
    // 1 << 30 is 1073741824 coins, far above what a new player holds. The keys request before it
    // came first, which fixes the order of the two shop tabs.
    EXPECT_FALSE(service.IsEnoughCoins(1 << 30, true));
    EXPECT_EQ(ui.shops, (std::vector<InstantShopTab>{InstantShopTab::Keys, InstantShopTab::Exchange}));
    g.Me().skillPoints = 10;
    g.Me().totalSpentSkillPoints = 4;
    // Points left are those earned minus those spent: 10 - 4 = 6, so a request for 7 fails by one.
    EXPECT_EQ(service.SkillPoints(), 6);
    EXPECT_FALSE(service.IsEnoughSkillPoints(7, true));
    EXPECT_EQ(ui.alerts, (std::vector<std::string>{"ids_not_enough_skill_points|ids_youre_out_of_skills_points|ids_ok"}));
}

TEST_F(PlayerData, BindingsAreCalledAtOnceAndOnEveryChange) {
    service.OnPlayerDatabaseReady();
    std::vector<bool> calls;
    const int handle = service.AddPlayerDataBinding([&](bool instant) { calls.push_back(instant); });
    // Adding the binding has already called it once, with instant false. The next coin change
    // brings the count to 2, and after removal it stays there.
    EXPECT_EQ(calls, (std::vector<bool>{false}));
    service.AddCoins(5, IncomeMoneyReasons::MatchEnd);
    EXPECT_EQ(calls.size(), 2u);
    service.RemovePlayerDataBinding(handle);
    service.AddCoins(5, IncomeMoneyReasons::MatchEnd);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(PlayerData, ThirdSlotWithTwoTanksGrantsTheRepairCards) {
    service.OnPlayerDatabaseReady();
    g.user->userInventory->AddItem(1, 1, IncomeItemReasons::Cheat);  // a second tank
    g.Me().tankSlotCount = 3;
    service.CheckNewSlots();
    EXPECT_NE(g.Me().idTankUpgradeSlot1, 0);
    // One card went into unlocking the tank, so the cards left plus that one give the full grant.
    EXPECT_EQ(g.user->userInventory->GetItemCount(PlayerDataService::kRepairCardItem) + 1, PlayerDataService::kRepairCardCount)
        << "five cards, one of them spent on unlocking";
    EXPECT_NE(g.Me().idTankUpgradeSlot2, 0) << "the granted tank fills the third slot";
    const auto decks = service.TankRecordsDataList();
    EXPECT_NE(decks[0]->id, decks[1]->id);
    EXPECT_NE(decks[1]->id, decks[2]->id);
}

TEST_F(PlayerData, TheKeyBankNotificationIsNeverInThePast) {
    const DateTime now = g.clock.UtcNow();
    // One key short of a full bank, with the restore clock set to now, puts the moment of a full
    // bank one key's time ahead.
    g.Me().keysInBankCount = g.settings.maxKeyInBankCount - 1;
    g.Me().lastRestoreKeyTime = now;
    service.RemoveAndSetLocalNotifications();
    EXPECT_DOUBLE_EQ(notifications.scheduled.at(LocalNotificationType::KeyBankFull), 3600) << "one key at two an hour: an hour";
    EXPECT_DOUBLE_EQ(notifications.scheduled.at(LocalNotificationType::NextDayLaunch48), 48 * 3600.0);
    // A full bank has no future moment to announce. The second call must therefore also drop the
    // KeyBankFull entry that the first one scheduled.
    g.Me().keysInBankCount = g.settings.maxKeyInBankCount;
    service.RemoveAndSetLocalNotifications();
    EXPECT_FALSE(notifications.scheduled.contains(LocalNotificationType::KeyBankFull));
    service.OnResume();
    EXPECT_TRUE(notifications.scheduled.empty());
}

TEST_F(PlayerData, AnAccountChangeHoldsUploadsUntilThePlayerHasChosen) {
    engine::World world;
    auto& host = world.createObject("app").addComponent<RoutineHost>();
    service.Run(host);
    world.frame(0.02);
    service.SetBackendId("first");
    EXPECT_FALSE(g.user->checkingUserProfileOnServer && g.Me().profileWasCheckedOnServer);
    // Set by hand as if the check for the first id had finished. A different id must then clear it
    // and raise the checking flag, until the player's choice settles both.
    g.Me().profileWasCheckedOnServer = true;
    service.SetBackendId("second");
    EXPECT_FALSE(g.Me().profileWasCheckedOnServer);
    EXPECT_TRUE(g.user->checkingUserProfileOnServer);
    service.OnSelectNewProgress();
    EXPECT_TRUE(g.Me().profileWasCheckedOnServer);
    EXPECT_FALSE(g.user->checkingUserProfileOnServer);
}

TEST_F(PlayerData, TankPowerIsTheSameWithoutSkillsAndCountsCompletedTanksOnce) {
    const TankUpgradeRecord& upgrade = *dbData.GetTankUpgradeRecordById(4);
    const WeaponRecord& weapon = *dbData.GetWeaponRecordByUpgradeId(4);
    const TankRecord& tank = *dbData.GetTankRecordByUpgradeId(4);
    EXPECT_GT(dbData.GetTankPowerWithoutSkills(upgrade, weapon, tank), 0);
    EXPECT_EQ(dbData.GetTankPowerForSkills(upgrade, weapon, tank), 0);
    // The same upgrade, weapon and tank gave 0 a moment ago; owning the skill item is the one
    // thing that changed.
    g.user->userInventory->AddItem(g.game->skillTreeTable->GetRecordByCode("MBT1")->idItem, 2, IncomeItemReasons::Buy);
    EXPECT_GT(dbData.GetTankPowerForSkills(upgrade, weapon, tank), 0);
    EXPECT_TRUE(dbData.AddItemToInventoryAndCheckIsNew(3, 1, IncomeItemReasons::Cheat));
    EXPECT_FALSE(dbData.AddItemToInventoryAndCheckIsNew(3, 1, IncomeItemReasons::Cheat));
    EXPECT_FALSE(dbData.AddItemToInventoryAndCheckIsNew(99999, 1, IncomeItemReasons::Cheat));
    // This alters the loaded record in memory. The hidden tank leaves the list, 14 of 15, while
    // GetTanksCount still counts it.
    g.game->itemTable->GetRecordById(15)->isHidden = true;
    EXPECT_EQ(dbData.GetTankList().size(), 14u);
    EXPECT_EQ(dbData.GetTanksCount(), 15);
}

// An absent key gives nullopt rather than an empty string, so a first run can be told from a
// stored value. Save is counted because setting a value and saving it are separate steps.
struct MemoryPreferences final : IPreferences {
    std::map<std::string, std::string> values;
    int saves = 0;
    std::optional<std::string> GetString(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
    void SetString(const std::string& key, const std::string& value) override { values[key] = value; }
    void Save() override { ++saves; }
};

// Both numbers start at -1, a value no test expects, so a setting that was not applied shows up.
struct RecordingTarget final : IOptionsTarget {
    std::map<std::string, float> mixer;
    int quality = -1, frameRate = -1;
    void SetMixerParameter(const std::string& name, float db) override { mixer[name] = db; }
    void SetQualityLevel(int level) override { quality = level; }
    void SetTargetFrameRate(int fps) override { frameRate = fps; }
};

TEST(GameOptions, TheFirstRunWritesTheDefaultsAndLaterRunsReadThem) {
    MemoryPreferences preferences;
    // The inner block ends the first service before the second begins. Only preferences and target
    // outlive it, so what the second one knows comes from the store.
    RecordingTarget target;
    {
        GameOptionsService options(preferences, target);
        options.Run();
        EXPECT_EQ(preferences.saves, 1);
        EXPECT_EQ(target.mixer.at("VolumeOfSound"), 0);
        EXPECT_EQ(target.quality, 1);
        EXPECT_EQ(target.frameRate, 60);
        EXPECT_EQ(nlohmann::json::parse(preferences.values.at("LocalGameSettings")).size(), 8u);
        options.SetSoundVolume(0);
        // The mixer takes decibels. Full volume is 0 dB and half is 20 * log10(0.5) = -6.02, but
        // the logarithm of 0 has no finite value, so silence is fixed at -144.
        EXPECT_EQ(target.mixer.at("VolumeOfSound"), -144);
        options.SetMusicVolume(0.5f);
        EXPECT_NEAR(target.mixer.at("VolumeOfMusic"), -6.02f, 0.01f);
        // The stored frame rate is a choice and not a number of frames: 0 gives 30 and the default
        // 1 gives 60.
        options.SetFramerate(0);
        options.SaveSettings();
        options.SetGraphicsQuality(2);  // not saved
    }
    GameOptionsService again(preferences, target);
    again.Run();
    EXPECT_EQ(target.frameRate, 30);
    EXPECT_EQ(again.GraphicsQuality(), 1);
    EXPECT_EQ(target.mixer.at("VolumeOfSound"), -144);
    // Text that cannot be parsed gives the defaults throughout. In the second text only framerate
    // has the wrong type, so it alone falls back to 1, while the valid 2 is kept instead of the
    // default 1.5.
    for (const char* stored : {"{broken", R"({"framerate":"fast","sensetivity":2})"}) {
        preferences.values["LocalGameSettings"] = stored;
        GameOptionsService tolerant(preferences, target);
        tolerant.Run();
        EXPECT_EQ(tolerant.Framerate(), 1) << stored;
        EXPECT_FLOAT_EQ(tolerant.Sensetivity(), std::string(stored) == "{broken" ? 1.5f : 2.0f) << stored;
    }
}

}  // namespace
}  // namespace data::testing
