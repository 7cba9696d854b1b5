/*
 * Checks how the player data, database and options services connect the game's data to the rest of
 * the running app. Most tests start a whole game through RunningGame, reach a service by its
 * injected interface, change something there and look for the effect elsewhere: in the mixer, the
 * frame rate, the preferences file, the mission table or a recording client. The recorders are
 * plain locals handed over by pointer, so their lifetime against that of the game matters. The
 * last test needs no game and drives PlayerDataUi on a bus of its own.
 */
#include "RunningGame.h"

#include "app/DataServices.h"
#include "app/Game.h"
#include "app/GameData.h"
#include "app/Settings.h"
#include "app/Subsystems.h"
#include "data/services/DBDataService.h"
#include "data/services/GameOptionsService.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "framework/audio/AudioSettings.h"
#include "framework/core/App.h"
#include "framework/ui/NotificationParams.h"
#include "platform/device/Preferences.h"
#include "platform/games/PlatformGamesClient.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <filesystem>

namespace app {
namespace {
namespace fs = std::filesystem;
using testing::RunningGame;
using testing::TempFolder;

// The position of a service in the subsystem is part of what is checked: each cast succeeds only
// if the expected class stands at that index.
TEST(DataServices, JoinTheDataSubsystemInOrderAndAreInjectedByInterface) {
    RunningGame run;
    ASSERT_TRUE(run.running());

    auto* subsystem = framework::App::get<DataSubsystem>();
    ASSERT_NE(subsystem, nullptr);
    const auto& services = subsystem->getAllServices();
    ASSERT_GE(services.size(), 3u);
    auto* player = dynamic_cast<PlayerDataFrameworkService*>(services[0]);
    auto* database = dynamic_cast<DBDataFrameworkService*>(services[1]);
    auto* options = dynamic_cast<GameOptionsFrameworkService*>(services[2]);
    ASSERT_TRUE(player && database && options) << "player data, then the game database's answers, then the options";
    for (const auto* service : services) EXPECT_EQ(service->getStatus(), framework::ServiceStatus::Running);

    // These compare addresses, not contents: whoever injects the interface must get the very
    // object that the service holds, since a second copy would drift apart from it.
    EXPECT_EQ(run.injected<data::IPlayerDataService>(), player->playerData());
    EXPECT_EQ(run.injected<data::IDBDataService>(), database->dbData());
    EXPECT_EQ(run.injected<data::IGameOptionsService>(), options->options());
    EXPECT_EQ(run.injected<data::GameSettings>(), &run.data().settings()) << "the managers' tuning is the injected one";
    EXPECT_EQ(run.data().settings().startCoins, 500) << "the shipped tuning, not the defaults";
    const auto* holder = dynamic_cast<Settings*>(run.app().getSettings());
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GameSettings.get(), &run.data().settings()) << "the holder keeps the same asset";
    // Loading the asset by its path once more must give the same object too, so a change to the
    // tuning is seen by everyone who holds it.
    EXPECT_EQ(run.game->assets().load<data::GameSettings>("Settings/GameSettings").get(), &run.data().settings());
}

TEST(DataServices, StoredOptionsReachTheMixerAndTheFrameRateAndAreKept) {
    // The second argument is the options text that the game finds stored when it starts, as if an
    // earlier run had saved it.
    RunningGame run({}, R"({"soundVolume":0.5,"musicVolume":0,"graphicsQuality":2,"framerate":0})");
    ASSERT_TRUE(run.running());
    auto* audio = framework::App::get<framework::AudioSettings>();
    ASSERT_TRUE(audio && audio->AudioMixer) << "the boot scene's audio settings carry the mixer";
    // Neither volume checked below comes near 99, so a call that reports success but leaves the
    // variable alone still fails the test.
    float sound = 99, music = 99;
    ASSERT_TRUE(audio->AudioMixer->getFloat("VolumeOfSound", sound));
    ASSERT_TRUE(audio->AudioMixer->getFloat("VolumeOfMusic", music));
    // The mixer works in decibels: a volume of 0.5 gives 20 * log10(0.5), about -6.02. A volume of
    // 0 has no finite logarithm, so silence is the fixed floor of -144.
    EXPECT_NEAR(sound, 20 * std::log10(0.5f), 1e-3);
    EXPECT_FLOAT_EQ(music, -144);
    // The stored framerate is a choice, not a rate: 0 stands for 30 frames a second and 1, set
    // below, for 60.
    EXPECT_EQ(run.game->world().time().targetFrameRate(), 30);

    auto* options = run.injected<data::IGameOptionsService>();
    ASSERT_NE(options, nullptr);
    options->SetSoundVolume(1);
    options->SetFramerate(1);
    options->SaveSettings();
    ASSERT_TRUE(audio->AudioMixer->getFloat("VolumeOfSound", sound));
    EXPECT_FLOAT_EQ(sound, 0);
    EXPECT_EQ(run.game->world().time().targetFrameRate(), 60);
    // A new Preferences object reads the file itself, so this proves that SaveSettings reached the
    // disk and not just the game's memory. The graphics quality was never touched after the start
    // and must come through the save as 2.
    const auto stored =
        data::GameOptions::FromJson(platform::Preferences(run.folder.path / "preferences.json").getString("LocalGameSettings"));
    EXPECT_FLOAT_EQ(stored.soundVolume, 1);
    EXPECT_EQ(stored.framerate, 1);
    EXPECT_EQ(stored.graphicsQuality, 2);
}

// With nothing stored, the mixer stands at 0 dB, which is full volume, and the frame rate at 60.
TEST(DataServices, FirstRunWithoutStoredOptionsKeepsTheDefaults) {
    RunningGame run;
    ASSERT_TRUE(run.running());
    float sound = 99;
    ASSERT_TRUE(framework::App::get<framework::AudioSettings>()->AudioMixer->getFloat("VolumeOfSound", sound));
    EXPECT_FLOAT_EQ(sound, 0);
    EXPECT_EQ(run.game->world().time().targetFrameRate(), 60);
    EXPECT_TRUE(platform::Preferences(run.folder.path / "preferences.json").hasKey("LocalGameSettings"))
        << "the defaults are written on the first run";
}

// Counts calls instead of scheduling anything, so the test can tell how often the service turned
// to the device.
struct RecordedNotifications final : data::ILocalNotificationService {
    int cancels = 0, added = 0;
    void AddNotification(data::LocalNotificationType, double, const std::string&) override { ++added; }
    void CancelAllLocalNotification() override { ++cancels; }
    void RemoveNotification(data::LocalNotificationType) override {}
};

TEST(DataServices, PlayerDataLoadsWithTheCommandLineWritesAndFollowsPauseAndMissionTargets) {
    RunningGame run({"completeTutorialStages=4", "coins=1234"});
    ASSERT_TRUE(run.running());
    ASSERT_TRUE(run.loadDatabases()) << run.data().game().LastError() << run.data().user().LastError();
    auto* player = run.injected<data::IPlayerDataService>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Coins(), 1234);
    // PlayerField gives the value as text, whatever the type of the field.
    EXPECT_EQ(GameData::PlayerField(run.data().user(), "completeTutorialStages"), "4");
    // Three ways to be refused: a field that does not exist, a value that is not a number for a
    // numeric field, and a write with no equals sign. All throw the same exception type.
    EXPECT_THROW(GameData::PlayerField(run.data().user(), "noSuchField"), std::invalid_argument);
    EXPECT_THROW(GameData::WritePlayerField(run.data().user(), "coins=lots"), std::invalid_argument);
    EXPECT_THROW(GameData::WritePlayerField(run.data().user(), "coins"), std::invalid_argument);
    EXPECT_EQ(player->Coins(), 1234) << "a refused write changes nothing";

    auto* service = framework::App::get<PlayerDataFrameworkService>();
    RecordedNotifications notifications;
    // The recorder takes the place of the device's notifications from here on, so its counts start
    // at zero with the first pause.
    service->setLocalNotifications(&notifications);
    run.game->world().setPaused(true);
    EXPECT_EQ(notifications.cancels, 1) << "pausing reschedules the local notifications";
    run.game->world().setPaused(false);
    EXPECT_EQ(notifications.cancels, 2) << "resuming takes them away";

    // Adds up the progress of all rows that count played rounds, because the player may have
    // several such targets or none that stands at zero.
    auto targetProgress = [&] {
        int sum = 0;
        for (const auto& row : run.data().user().userMissionTargetTable->Rows())
            if (row.targetType == static_cast<int>(data::MissionTargetTypes::PlayRound)) sum += row.completeParam;
        return sum;
    };
    // The progress is compared with what it was before, not with a fixed number: one dispatched
    // target must raise the sum by exactly one.
    const int before = targetProgress();
    run.app().dispatch(framework::NotificationType::MissionTargetComplete, data::MissionTargetTypes::PlayRound);
    EXPECT_EQ(targetProgress(), before + 1);
    // The recorder is declared after the game and dies before it, so the service must let go of
    // the pointer before the game shuts down.
    service->setLocalNotifications(nullptr);
}

// Signing in always succeeds at once, while isSignedIn follows the flag that the test switches.
// Each reported score is kept in order of arrival and confirmed inside the same call.
struct RecordedGames final : platform::PlatformGamesClient {
    bool signedIn = true;
    std::vector<std::pair<std::int64_t, std::string>> scores;
    void configure(bool, const std::string&) override {}
    void setDebugLog(bool) override {}
    void activate() override {}
    void authenticate(std::function<void(bool)> done) override { done(true); }
    bool isSignedIn() const override { return signedIn; }
    std::string localUserId() const override { return "player"; }
    std::string serverAuthCode() const override { return {}; }
    void reportScore(std::int64_t score, const std::string& board, std::function<void(bool)> done) override {
        scores.emplace_back(score, board);
        done(true);
    }
    void poll() override {}
};

TEST(DataServices, RatingChangesReachTheLeaderboardOnceSignedIn) {
    // Declared before the game so that it outlives it; it is also provided before the game is
    // first stepped by running().
    RecordedGames games;
    RunningGame run;
    run.app().provide<platform::PlatformGamesClient>(&games);
    ASSERT_TRUE(run.running());
    // The event is static, so the test raises it directly, without changing a rating in the
    // database.
    data::UserTable::onRaitingChange.Raise(42);
    games.signedIn = false;
    data::UserTable::onRaitingChange.Raise(43);
    data::UserTable::onRaitingChange.Raise(44);
    ASSERT_EQ(games.scores.size(), 1u);
    EXPECT_EQ(games.scores[0].first, 42);
    EXPECT_EQ(games.scores[0].second, framework::ApplicationSettings::Instance()->androidLeaderBoardRaitingName);
    // The condition is never true, so this steps the game for the full span and gives a report
    // that should not happen time to show up.
    run.frameUntil([] { return false; }, 5);
    EXPECT_EQ(games.scores.size(), 1u) << "nothing reaches the platform before the player signs in";
    games.signedIn = true;
    run.frameUntil([] { return false; }, 1);
    ASSERT_EQ(games.scores.size(), 3u) << "both waiting ratings report in the first frame after sign-in";
    // Waiting ratings are sent one by one in the order they were raised; the later 44 does not
    // replace 43.
    EXPECT_EQ(games.scores[1].first, 43);
    EXPECT_EQ(games.scores[2].first, 44);
}

TEST(DataServices, TheInterfaceRequestsGoOnTheBus) {
    struct Listener {
        std::vector<framework::NotificationType> seen;
        std::string alertTitle;
        void on(framework::NotificationType type, const framework::NotificationParams& params) {
            seen.push_back(type);
            // ParamIf gives null for parameters of another type, so the three requests that are
            // not alerts leave the title as it is.
            if (const auto* alert = framework::ParamIf<framework::ShowAlertNotificationParams>(params)) alertTitle = alert->title;
        }
    } listener;
    framework::NotificationDispatcher bus;
    for (auto type : {framework::NotificationType::ShowAlert, framework::NotificationType::ShowDialog,
                      framework::NotificationType::UpdateNotifyIcons, framework::NotificationType::NewTankListUpdate})
        bus.subscribe(type, framework::NotificationHandler(&listener, &Listener::on));
    // The function stands in for the game's texts: it marks each id it is given, so "ids_title"
    // must arrive as "text of ids_title" if it was looked up on the way.
    PlayerDataUi ui(bus, [](const std::string& id) { return "text of " + id; });
    ui.ShowAlert("ids_title", "ids_body", "ids_ok");
    ui.ShowInstantShop(data::InstantShopTab::Bank);
    ui.UpdateNotifyIcons();
    ui.NewTankListUpdate();
    using framework::NotificationType;
    // The instant shop has no notification of its own and arrives as ShowDialog. Comparing the
    // whole list also shows that no request is sent twice.
    EXPECT_EQ(listener.seen, (std::vector{NotificationType::ShowAlert, NotificationType::ShowDialog,
                                          NotificationType::UpdateNotifyIcons, NotificationType::NewTankListUpdate}));
    EXPECT_EQ(listener.alertTitle, "text of ids_title") << "alerts show texts, not their ids";
}

}  // namespace
}  // namespace app
