/*
 * Runs the start-up of the whole game, from the boot scene to the lobby, the tutorial or the alert
 * that ends it, and checks what is left in memory, on disk and on the server. The fixture owns the
 * game and its data folder; a test prepares files or a back end, calls start, and steps frames
 * until a condition holds. Starting again in the same folder plays the part of a later launch on
 * the same device. Static hooks of GameLoader and the fault hook of the HTTP client take the place
 * of quitting, fatal errors and failing requests. A back end made inside a test must outlive the
 * game that talks to it.
 */
#include "app/Game.h"
#include "app/GameData.h"
#include "app/GameLoader.h"
#include "engine/core/InFlight.h"
#include "engine/core/World.h"
#include "framework/core/App.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/startup/ILevelLoaderService.h"
#include "framework/startup/LoadingLogo.h"
#include "framework/ui/AlertDialog.h"
#include "framework/ui/IDialogsService.h"
#include "framework/util/TimeUtils.h"
#include "platform/backend/HttpBackendClient.h"
#include "platform/device/Files.h"
#include "platform/http/HttpClient.h"
#include "server/backend/BackendServer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <thread>

namespace app {
namespace {

namespace fs = std::filesystem;
// Seconds in this fixture are game time, thirty frames each, and say nothing about how long a test
// really takes.
constexpr double kFrame = 1.0 / 30;

/// The whole game without a window on a data folder of its own, stepped in virtual time that waits for answers.
class GameLoaderTest : public ::testing::Test {
protected:
    // The process id and the test's name give each test a folder of its own. It is emptied first,
    // because process ids come round again and an aborted run may have left files there.
    void SetUp() override {
        folder = fs::temp_directory_path() / ("treadline-loader-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    // The game goes first, since it works on the files in the folder until it is destroyed.
    void TearDown() override {
        game.reset();
        fs::remove_all(folder);
    }

    // Folder, window and sound are set here over whatever the test passed. A test that starts a
    // second time resets the game first, because make_unique would build the new one while the old
    // one still lives.
    void start(GameOptions options = {}) {
        options.dataFolder = folder;
        options.window = false;
        options.sound = false;
        game = std::make_unique<Game>(std::move(options));
    }
    void frames(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) frame();
    }
    // Requests in flight are settled before the clock moves on. Otherwise game time would race
    // ahead of real answers and a time limit could run out on a reply that was about to arrive.
    void frame() {
        engine::InFlight::settle(10);
        game->world().frame(kFrame);
    }
    // The condition is tried before each frame, so one that already holds costs no frame, and once
    // more after the last frame, so that one still counts.
    bool until(const std::function<bool()>& condition, double seconds) {
        for (double t = 0; t < seconds; t += kFrame) {
            if (condition()) return true;
            frame();
        }
        return condition();
    }

    // These three search the world on each call and keep nothing, because the loader, the logo and
    // the alert come and go during the start-up; null means that there is none now.
    GameLoader* loader() const { return game->world().findObjectOfType<GameLoader>(); }
    framework::LoadingLogo* logo() const { return game->world().findObjectOfType<framework::LoadingLogo>(); }
    framework::AlertDialog* alert() const { return game->world().findObjectOfType<framework::AlertDialog>(); }
    // Needs a started game with an open player database. The reference belongs to that game and
    // must not be kept across a reset.
    data::UserRecord& record() const {
        return framework::App::Instance()->gameObject().getComponent<GameData>()->user().user->Current();
    }
    // The scene alone is not enough: the loader and the logo must also be gone, which is when the
    // start-up has really ended.
    bool inLobby() const { return game->world().activeScene() == framework::Scenes::MainMenu && !loader() && !logo(); }
    // Running is also the answer when the time runs out or the loader is gone, so a test that
    // expects a certain end fails in both cases.
    GameLoader::Outcome outcomeAfter(double seconds) {
        until([this] { return loader() && loader()->outcome() != GameLoader::Outcome::Running; }, seconds);
        return loader() ? loader()->outcome() : GameLoader::Outcome::Running;
    }

    fs::path folder;
    std::unique_ptr<Game> game;
};

TEST_F(GameLoaderTest, APlayerPastTheTutorialReachesTheLobbyAndALostProfileComesBackFromTheServer) {
    GameOptions options;
    options.player = {"completeTutorialStages=4", "coins=777"};
    start(options);
    ASSERT_TRUE(until([this] { return inLobby(); }, 15));
    EXPECT_TRUE(record().profileWasCheckedOnServer);
    EXPECT_FALSE(alert()) << "no alert on the way";
    EXPECT_TRUE(game->world().find("GameContainer/ViewsContainer"));
    EXPECT_TRUE(game->world().find("GameContainer/LockerContainer"));
    const auto* dialogs = framework::App::get<framework::IDialogsService>();
    EXPECT_EQ(dialogs->DialogsRootSize(), engine::vec2(1280, 720)) << "the dialogs' canvas as the screen shows it";
    // Pausing hands the reminders to the device, in the player's language.
    game->world().setPaused(true);
    // Read while the game is still paused, because resuming withdraws the reminders again.
    std::ifstream reminders(folder / "notifications.json");
    const std::string saved{std::istreambuf_iterator<char>(reminders), {}};
    game->world().setPaused(false);
    // An id shows that at least one reminder was saved; without this check, an empty file would
    // pass the one for untranslated texts below.
    EXPECT_NE(saved.find("\"id\""), std::string::npos) << saved;
    EXPECT_EQ(saved.find("ids_"), std::string::npos) << "texts, not their ids: " << saved;
    // The lobby allows the upload, and the checked profile goes up a few seconds later.
    auto& user = framework::App::Instance()->gameObject().getComponent<GameData>()->user();
    user.AllowSendProfileToServer();
    // Waits until an upload has been counted and none is pending, so that the server holds the
    // copy before the local one is deleted.
    ASSERT_TRUE(until([&] { return user.uploadCount > 0 && !user.UploadPending(); }, 15));
    frames(0.5);
    game.reset();

    // The device keeps its id and the server its copy; the player's database is lost.
    fs::remove(folder / "user.db");
    // No player options this time: the tutorial stage 4 and the 777 coins checked below can only
    // come from the server's copy.
    start();
    ASSERT_TRUE(until([this] { return inLobby(); }, 15)) << "the restored record is past the tutorial";
    EXPECT_EQ(record().completeTutorialStages, 4);
    EXPECT_EQ(record().coins, 777);
    EXPECT_TRUE(record().profileWasCheckedOnServer);
}

TEST_F(GameLoaderTest, RemindersLeftFromTheLastRunAreWithdrawnWhenThePlayerIsBack) {
    // Due an hour from now, so the reminder is still waiting at the start and cannot have vanished
    // just because its time had passed.
    const std::int64_t inAnHour = framework::TimeUtils::GetTimestamp() + 3600;
    // The stream is a temporary that closes at the end of the statement, so the whole file is on
    // disk before the game starts.
    std::ofstream(folder / "notifications.json")
        << R"([{"id": 5, "dueAt": )" << inAnHour << R"(, "title": "Come back", "message": "", "smallIcon": "", "colour": ""}])";
    GameOptions options;
    options.player = {"completeTutorialStages=4"};
    start(options);
    frames(0.5);
    std::ifstream reminders(folder / "notifications.json");
    const std::string saved{std::istreambuf_iterator<char>(reminders), {}};
    EXPECT_EQ(saved.find("Come back"), std::string::npos) << saved;
}

TEST_F(GameLoaderTest, AFreshPlayerIsHandedToTheTutorialWithoutASceneOnceTheOfflineRelayIsReady) {
    struct Listener {
        int tutorials = 0;
        void onTutorial(framework::NotificationType, const framework::NotificationParams&) { ++tutorials; }
    } listener;
    start();
    // Subscribing has to wait for start, which creates the app, but comes before the first frame.
    // The handler is kept so that the same one can be unsubscribed at the end.
    const framework::NotificationHandler handler(&listener, &Listener::onTutorial);
    framework::App::Instance()->subscribe(framework::NotificationType::StartMainMenuTutorial, handler);
    ASSERT_TRUE(until([&] { return listener.tutorials > 0; }, 15));
    ASSERT_TRUE(logo());
    EXPECT_GE(logo()->loadingProgress(), 0.66f);
    ASSERT_TRUE(until([this] { return !logo() && !loader(); }, 3)) << "the logo fades and goes with its loader";
    // Two more seconds give a second hand-over the chance to show up before the count is checked.
    frames(2);
    EXPECT_EQ(listener.tutorials, 1);
    EXPECT_NE(game->world().activeScene(), framework::Scenes::MainMenu) << "the tutorial service takes it from here";
    EXPECT_TRUE(until([this] { return game->world().activeScene() == framework::Scenes::Tutorial; }, 15))
        << "into the tutorial's first battle";
    EXPECT_TRUE(record().profileWasCheckedOnServer);
    // The listener is a local of the test, while the game lives on until TearDown, so the app must
    // not keep a handler that points to it.
    framework::App::Instance()->unsubscribe(framework::NotificationType::StartMainMenuTutorial, handler);
}

TEST_F(GameLoaderTest, APlayerDatabaseThatCannotBeReadStopsTheStartUpWithWhyAndLeavesTheFileAsItIs) {
    start();
    // The first run is only there to create a real player database; the reset then closes it
    // before the file is changed from outside.
    ASSERT_TRUE(until([] { return framework::App::Instance()->gameObject().getComponent<GameData>()->user().WasInited(); }, 30));
    game.reset();
    fs::path file;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().filename() == "user.db") file = entry.path();
    ASSERT_FALSE(file.empty());
    // Cutting the file short leaves something that exists but cannot be read, which is another
    // case than a missing database: that one starts a new player or a restore.
    fs::resize_file(file, 3000);
    const auto damaged = fs::file_size(file);

    std::vector<std::string> stops;
    start();
    // Set before the first frame is stepped, so the stop is recorded here instead of being carried
    // out.
    GameLoader::StopWithError = [&stops](const std::string& why) { stops.push_back(why); };
    // About 150 frames, so a loader that repeated its report each frame would fill the list.
    frames(5);
    ASSERT_EQ(stops.size(), 1u) << "said once, not every frame";
    EXPECT_NE(stops[0].find("player's progress cannot be read"), std::string::npos) << stops[0];
    game.reset();
    // Checked after the game is gone, so that anything written on closing would show as well.
    EXPECT_EQ(fs::file_size(file), damaged) << "nothing is written over progress that could not be read";
}

TEST_F(GameLoaderTest, AVersionThatIsNotAcceptedEndsBehindTheUpdateAlertWhoseFirstAnswerQuits) {
    server::BackendConfig config;
    config.dataDir = folder / "server";
    // The server accepts the two versions between the semicolons, while the settings below make
    // the game call itself 0.9.0.
    config.appVersions = "1.0.0;1.0.1";
    server::BackendServer backend(config);
    backend.start();
    GameOptions options;
    // The server is asked for its port after it has started, as the config names none.
    options.server = "127.0.0.1:" + std::to_string(backend.port());
    options.player = {"completeTutorialStages=4"};
    options.settings = {"Settings/AppSettings.appVersion=0.9.0"};
    start(options);
    ASSERT_EQ(outcomeAfter(15), GameLoader::Outcome::VersionAlert);
    ASSERT_TRUE(until([this] { return alert() != nullptr; }, 2));
    int quits = 0;
    // Replaces the real quit, which would take the test process with it, by a counter.
    GameLoader::QuitApplication = [&quits] { ++quits; };
    // The link to the store page must not open a browser here.
    framework::App::get<framework::ApplicationSettings>()->appLink.clear();
    // Two presses of the button and one on the area round the dialog: three answers, of which one
    // may count.
    alert()->OnPositiveClick();
    alert()->OnPositiveClick();
    alert()->OnShroudClicked();
    frames(1);
    EXPECT_EQ(quits, 1) << "only the first answer counts";
    EXPECT_EQ(game->world().activeScene(), framework::Scenes::Boot);
    EXPECT_FALSE(record().profileWasCheckedOnServer) << "no profile check behind the update alert";
    // The server is a local and would be gone before TearDown ends the game, so the game is closed
    // here first.
    game.reset();
}

TEST_F(GameLoaderTest, AProfileCheckThatNeverCompletesStopsBehindTheConnectionAlertAndStaysPending) {
    GameOptions options;
    options.player = {"completeTutorialStages=4"};
    start(options);
    // A returned text makes the request fail with that error, and nullopt lets it through. So the
    // login works as usual and only the profile request fails.
    game->http().setFault([](const platform::HttpRequest& request) -> std::optional<std::string> {
        if (request.url.find("/api/GetUserProfile") != std::string::npos) return "the backup does not answer";
        return std::nullopt;
    });
    ASSERT_EQ(outcomeAfter(20), GameLoader::Outcome::ProfileCheckFailed);
    auto& user = framework::App::Instance()->gameObject().getComponent<GameData>()->user();
    EXPECT_TRUE(user.checkingUserProfileOnServer) << "the next upload tries the comparison again";
    EXPECT_FALSE(record().profileWasCheckedOnServer);
    // The bar stood at 0.52 when the check began, and eight steps of 0.01 bring it to 0.60.
    EXPECT_NEAR(logo()->loadingProgress(), 0.60f, 1e-4) << "eight waits of a percent each";
    ASSERT_TRUE(until([this] { return alert() != nullptr; }, 2));
    frames(3);
    EXPECT_EQ(game->world().activeScene(), framework::Scenes::Boot) << "nothing further is loaded";
    ASSERT_TRUE(loader());
    // Answering closes the matter of the alert but does not resume the loading: the flag is
    // cleared and the game stays in the boot scene.
    alert()->OnPositiveClick();
    frames(1);
    EXPECT_FALSE(loader()->alertShowed());
    EXPECT_EQ(game->world().activeScene(), framework::Scenes::Boot);
}

TEST_F(GameLoaderTest, AServerCopyThatDoesNotImportLeavesTheLocalProgressUncheckedBehindTheConnectionAlert) {
    server::BackendConfig config;
    config.dataDir = folder / "server";
    server::BackendServer backend(config);
    backend.start();
    // This device's account already has a copy on the server, one that no player database can take.
    {
        platform::HttpBackendClient client(backend.address());
        std::optional<platform::LoginResult> login;
        // The login uses the device id kept in the test's folder, where the game will find the
        // same one, so both end up on the same account.
        client.login("treadline", platform::LoadOrMakeDeviceId(folder), true,
                     [&](const platform::BackendResult<platform::LoginResult>& result) { login = result.value; });
        // The answer is delivered by poll, so this loop must keep calling it. It waits in real
        // time, 500 rounds of 2 ms or about a second, as no game is running yet.
        for (int i = 0; i < 500 && !login; ++i) {
            client.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(login);
        platform::HttpClient http;
        std::optional<platform::HttpResponse> saved;
        // Sent as a plain request with the login's ticket, so that the text reaches the server as
        // it stands, without a game that would build a proper profile.
        http.send({"POST",
                   backend.address() + "/api/SaveUserProfile?code=&id=" + login->accountId,
                   {{"Authorization", "Bearer " + login->sessionTicket}, {"Content-Type", "application/json"}},
                   R"({"User": [{"id": "first"}]})"},
                  [&](const platform::HttpResponse& response) { saved = response; });
        for (int i = 0; i < 500 && !saved; ++i) {
            http.poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The first half guards the second: without an answer there is no response to ask, and the
        // message says so.
        ASSERT_TRUE(saved && saved->ok()) << (saved ? saved->error : "no answer");
    }
    GameOptions options;
    options.server = "127.0.0.1:" + std::to_string(backend.port());
    options.player = {"completeTutorialStages=4", "coins=321"};
    start(options);
    ASSERT_EQ(outcomeAfter(20), GameLoader::Outcome::ProfileCheckFailed);
    // An unchecked profile is what holds the upload back, so the flag must stay false after a
    // failed import.
    EXPECT_FALSE(record().profileWasCheckedOnServer) << "the next upload must not overwrite the server's copy";
    // The 321 coins written at the start are the mark of the local record: a half-finished import
    // would have replaced or emptied it.
    EXPECT_EQ(record().coins, 321) << "the local tables stay as they were";
    EXPECT_EQ(game->world().activeScene(), framework::Scenes::Boot);
    ASSERT_TRUE(until([this] { return alert() != nullptr; }, 2));
    game.reset();
}

TEST_F(GameLoaderTest, TheConnectionAlertShowsOnceWhileTheBackEndIsDownAndClosesWhenItComesUp) {
    server::BackendConfig config;
    config.dataDir = folder / "server";
    int port = 0;
    {
        // This server runs just long enough to be given a port. Once it is gone, the game has an
        // address where nobody answers, and the real server can take it later.
        server::BackendServer probe(config);
        probe.start();
        port = probe.port();
    }
    GameOptions options;
    options.server = "127.0.0.1:" + std::to_string(port);
    options.player = {"completeTutorialStages=4"};
    start(options);
    ASSERT_TRUE(until([this] { return loader() && loader()->alertShowed(); }, 20));
    // Long enough for the login to fail many times while the alert is already open.
    frames(12);
    EXPECT_EQ(game->world().findObjectsOfType<framework::AlertDialog>().size(), 1u) << "one alert for many failed logins";
    EXPECT_EQ(game->world().activeScene(), framework::Scenes::Boot);

    // The late server must come up on the port the game has been trying all along, so this time
    // the config names it.
    config.port = port;
    server::BackendServer backend(config);
    backend.start();
    ASSERT_TRUE(until([this] { return inLobby(); }, 30));
    // One more frame lets an alert that was closed in the last one disappear from the world before
    // it is looked for.
    frames(1);
    EXPECT_FALSE(alert()) << "the alert closes when the login succeeds";
    // The game goes before its server, which would otherwise wait for the game's kept-alive connections.
    game.reset();
}

}  // namespace
}  // namespace app
