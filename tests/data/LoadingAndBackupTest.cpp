/*
 * Drives the loading of the game and player databases, then the exchange of the player profile
 * with a backup server. Loading and the exchange run as routines that advance when a test calls
 * world.frame, so frame counts and step lengths stand for time. In the backup tests FakeHttp holds
 * each request until the test answers it, and a further frame lets the routine take the answer in.
 * A download compares the server's copy with the local one first; uploads may follow only when
 * that comparison has ended well.
 */
#include "DataFixture.h"

#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace data::testing {
namespace {

/// A data context over a read-only data folder that a test writes.
struct Folders {
    TempFolder folder;
    ManualClock clock{DateTime::FromCivil(2026, 3, 10, 12, 0, 0)};
    RandomStreams random;
    FolderAssetSource assets{ShippedAssets()};
    GameSettings settings = GameSettings::Load(assets);
    // Holds plain pointers to the members above, so a Folders object must stay where it was built
    // and outlive the managers made from it.
    DataContext context;
    Folders() {
        context.settings = &settings;
        context.clock = &clock;
        context.random = &random;
        context.assets = &assets;
        // Only the read-only folder is made here; the cache and persistent folders are left for
        // the loading code to create.
        fs::create_directories(folder.path / "ro");
    }
    DataFolders Data() { return {folder.path / "ro", folder.path / "cache", folder.path / "persistent"}; }
};

TEST(GameDatabaseLoading, BuildsOneTablePerFrameThenOpensThePlayerDatabase) {
    Folders f;
    const std::string version = DBManager::ReadVersion(ShippedData());
    fs::copy_file(ShippedData() / DBManager::DatabaseFileName(version), f.folder.path / "ro" / ("game_12.db"));
    // The line break must be trimmed off, or the version would not lead to game_12.db.
    std::ofstream(f.folder.path / "ro" / "db_ver") << "12\n";
    DBManager game(f.context, f.Data());
    // No call below starts this manager: it has to begin by itself once the game database is
    // ready.
    UserDBManager user(f.context, f.folder.path / "persistent", [] { return "device"; });
    engine::World world;
    auto& host = world.createObject("loader").addComponent<RoutineHost>();
    game.Init(host);
    // A repeated Init must not disturb the load under way; the frame count and progress below are
    // checked with both calls made.
    game.Init(host);
    // The first entry is taken before any frame runs, so front() is the progress right after Init
    // and progress[1] the one after a single frame.
    std::vector<float> progress{game.loadingProgress};
    int frames = 0;
    while (!game.WasInited() && frames < 100) {
        world.frame(0.02);
        progress.push_back(game.loadingProgress);
        ++frames;
    }
    ASSERT_TRUE(game.WasInited());
    EXPECT_EQ(frames, DBManager::kTableCount + 1) << "one table a frame, the first with the opening, then the close";
    EXPECT_FLOAT_EQ(progress.front(), 1.0f / 24);
    EXPECT_FLOAT_EQ(progress[1], 2.0f / 24);
    EXPECT_TRUE(fs::exists(f.folder.path / "cache" / "game_12.db"));
    EXPECT_NE(game.tankTable->GetRecordById(1), nullptr) << "the tables answer after the file is closed";
    while (!user.WasInited() && frames < 200) {
        world.frame(0.02);
        ++frames;
    }
    EXPECT_TRUE(user.WasInited());
    EXPECT_TRUE(fs::exists(f.folder.path / "persistent" / "user.db"));
}

TEST(GameDatabaseLoading, AMissingOrEmptyVersionIsReportedNotWaitedFor) {
    // The null entry stands for no version file at all, the other for a file with nothing but
    // white space.
    for (const char* version : std::initializer_list<const char*>{"   \n", nullptr}) {
        Folders f;
        if (version) std::ofstream(f.folder.path / "ro" / "db_ver") << version;
        LogLines log;
        DBManager game(f.context, f.Data());
        std::string reported;
        // Set before Init, so a failure reported during that call would be caught too.
        game.onLoadFailed = [&](const std::string& message) { reported = message; };
        engine::World world;
        game.Init(world.createObject("loader").addComponent<RoutineHost>());
        world.frame(0.02);
        EXPECT_FALSE(game.WasInited());
        // Without a version file the message is compared with itself, so its wording is left open
        // here; the log line and the check for a non-empty message cover that case.
        EXPECT_EQ(reported, version ? "DB: game db version is empty" : reported);
        EXPECT_TRUE(log.Has(version ? "DB: game db version is empty" : "DB: not found game db version"));
        EXPECT_FALSE(reported.empty());
    }
}

/// Answers requests when the test says so, and keeps what was asked.
struct FakeHttp final : IHttpClient {
    struct Pending {
        HttpRequest request;
        std::function<void(HttpResponse)> done;
    };
    std::vector<Pending> pending;
    std::vector<HttpRequest> sent;
    void Send(HttpRequest request, std::function<void(HttpResponse)> done) override {
        // Copies the request before the next line moves it away, so sent still holds it after it
        // has been answered.
        sent.push_back(request);
        pending.push_back({std::move(request), std::move(done)});
    }
    void Answer(int status, std::string body) {
        // Takes the oldest request out of the list before calling back, because the callback may
        // send again and add to pending. The list must not be empty.
        auto p = std::move(pending.front());
        pending.erase(pending.begin());
        p.done({status, std::move(body), {}});
    }
};

class Backup : public ::testing::Test {
protected:
    void SetUp() override {
        BackupSettings settings;
        settings.endpointBase = "https://backup.test";
        // The codes contain characters with a meaning in a URL, so a missing escape shows up in
        // the compared addresses.
        settings.downloadCode = "down+code/==";
        settings.uploadCode = "up code";
        g.user->SetBackup(&http, settings, [] { return std::string("ticket-123"); });
        g.user->SetApplicationHost(&host);
    }
    // The world, and the host in it, is destroyed before g, so the manager has to let go of the
    // host first.
    void TearDown() override { g.user->SetApplicationHost(nullptr); }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) world.frame(dt);
    }
    void StartDownload() {
        // Raised by hand, as the routine is started directly here; a usable answer lowers it, a
        // failed one leaves it up.
        g.user->checkingUserProfileOnServer = true;
        host.startRoutine(g.user->CheckUserProfileOnServer());
    }
    ShippedGame g;
    FakeHttp http;
    engine::World world;
    RoutineHost& host = world.createObject("app").addComponent<RoutineHost>();
};

TEST_F(Backup, TheDownloadWaitsForTheAccountAndCarriesTheTicket) {
    StartDownload();
    Frames(3);
    EXPECT_TRUE(http.sent.empty()) << "no account id yet";
    g.Me().backendId = "id&x=1";
    g.Me().Save();
    Frames(1);
    ASSERT_EQ(http.sent.size(), 1u);
    // The account id is escaped like the code: "id&x=1" becomes "id%26x%3D1" and cannot add a
    // parameter of its own.
    EXPECT_EQ(http.sent[0].url, "https://backup.test/api/GetUserProfile?code=down%2Bcode%2F%3D%3D&id=id%26x%3D1");
    EXPECT_EQ(http.sent[0].headers.at(0), (std::pair<std::string, std::string>{"X-Session-Ticket", "ticket-123"}));
    http.Answer(200, R"({"status":"unknown player"})");
    Frames(1);
    EXPECT_FALSE(g.user->checkingUserProfileOnServer);
    EXPECT_FALSE(g.user->ApplyUserProfile()) << "no server copy";
}

// A server's address may carry its key's pin after '#': the request's path and query go before it, or the pin
// would take them in and match no key.
TEST_F(Backup, APinnedServerKeepsItsPinAtTheEndOfEveryRequest) {
    BackupSettings settings;
    settings.endpointBase = "https://host:7350#sha256//AbC/dE=";
    settings.downloadCode = "d";
    g.user->SetBackup(&http, settings, [] { return std::string("t"); });
    g.Me().backendId = "7";
    g.Me().Save();
    StartDownload();
    Frames(1);
    ASSERT_EQ(http.sent.size(), 1u);
    EXPECT_EQ(http.sent[0].url, "https://host:7350/api/GetUserProfile?code=d&id=7#sha256//AbC/dE=");
}

TEST_F(Backup, AnUnreadableOrFailedDownloadLeavesTheComparisonPending) {
    g.Me().backendId = "acc";
    // Each case fails for one reason only: a good status with broken JSON, then a bad status with
    // valid JSON.
    for (auto [status, body] : {std::pair{200, std::string("{not json")}, {500, std::string("{}")}}) {
        LogLines log;
        StartDownload();
        Frames(1);
        http.Answer(status, body);
        Frames(1);
        EXPECT_TRUE(g.user->checkingUserProfileOnServer) << status;
        EXPECT_TRUE(log.Has(status == 200 ? "Get profile parse error" : "Get profile error: HTTP status 500"));
        // "down" begins the download code and has no character that needs escaping, so this finds
        // the code in raw and escaped form alike.
        EXPECT_FALSE(log.Has("down")) << "the access code stays out of the log";
    }
}

TEST_F(Backup, AnAnswerThatIsNotAnObjectIsKeptForTheStartUpToRefuse) {
    g.Me().backendId = "acc";
    StartDownload();
    Frames(1);
    http.Answer(200, "[1, 2]");
    Frames(1);
    ASSERT_TRUE(g.user->jsonClass);
    EXPECT_TRUE(g.user->jsonClass->is_array()) << "kept as it came, not taken for \"no server copy\"";
    EXPECT_FALSE(g.user->ApplyUserProfile());
}

TEST_F(Backup, AfterAnAccountChangeOnlyAnAnswerWithoutACopyLetsTheLocalProgressGoUp) {
    DBDataService dbData{g.context};
    PlayerDataService player{g.context, dbData, nullptr, nullptr};
    player.Run(host);
    g.Me().backendId = "first";
    g.Me().profileWasCheckedOnServer = true;
    g.Me().Save();
    g.user->checkingUserProfileOnServer = false;
    g.user->AllowSendProfileToServer();
    // Six seconds outlast the four-second wait for uploads, so traffic from the set-up is sent,
    // cleared and answered before the cases begin.
    Frames(60, 0.1);
    http.sent.clear();
    while (!http.pending.empty()) http.Answer(200, "{}");
    // Counts uploads since sent was last cleared; downloads use GET and are left out.
    auto uploads = [&] {
        return std::count_if(http.sent.begin(), http.sent.end(), [](const HttpRequest& r) { return r.method == "POST"; });
    };
    struct Case {
        const char* account;
        const char* answer;
        bool goesUp;
    };
    const Case cases[] = {
        {"second", "[1, 2]", false},                         // valid JSON, not an object
        {"third", R"({"profile":"gone"})", false},           // a copy that is not one
        {"fourth", R"({"status":"unknown player"})", true},  // no copy: the local progress becomes it
    };
    for (const Case& c : cases) {
        http.sent.clear();
        player.SetBackendId(c.account);
        Frames(2);
        ASSERT_FALSE(http.pending.empty()) << c.account;
        while (!http.pending.empty()) http.Answer(200, c.answer);
        Frames(3);
        EXPECT_EQ(g.Me().profileWasCheckedOnServer, c.goesUp) << c.account;
        // Gives the player something new to save, so a missing upload means it was held back and
        // not that nothing had changed.
        g.user->user->AddCoins(1, IncomeMoneyReasons::MatchEnd);
        Frames(60, 0.1);
        while (!http.pending.empty()) http.Answer(200, c.answer);
        Frames(60, 0.1);
        EXPECT_EQ(uploads() > 0, c.goesUp) << c.account;
        while (!http.pending.empty()) http.Answer(200, "{}");
    }
}

TEST_F(Backup, SavesWithinFourSecondsGoUpInOneUploadOnceCompared) {
    g.Me().backendId = "acc";
    g.Me().profileWasCheckedOnServer = true;
    g.Me().Save();
    g.user->checkingUserProfileOnServer = false;
    g.user->AllowSendProfileToServer();
    // Ten saves spread over 2 seconds, still inside the four-second wait, so nothing may have been
    // sent yet.
    for (int i = 0; i < 10; ++i) {
        g.user->user->AddCoins(1, IncomeMoneyReasons::MatchEnd);
        Frames(1, 0.2);
    }
    EXPECT_TRUE(http.sent.empty());
    // Now 5 seconds have passed since the first gain but only 3.2 since the last, so the upload
    // goes out only if a new save does not restart the wait.
    Frames(30, 0.1);
    ASSERT_EQ(http.sent.size(), 1u);
    const HttpRequest& upload = http.sent[0];
    EXPECT_EQ(upload.method, "POST");
    EXPECT_EQ(upload.url, "https://backup.test/api/SaveUserProfile?code=up%20code&id=acc");
    const auto profile = nlohmann::json::parse(upload.body);
    // Numbers travel as strings in the profile, and the coins must include all ten gains.
    EXPECT_EQ(profile["User"][0]["coins"], std::to_string(g.Me().coins));
    http.Answer(200, "{}");
    // An idle lobby saves nothing and so uploads nothing.
    g.Me().Save();
    Frames(60, 0.1);
    EXPECT_EQ(http.sent.size(), 1u);
}

TEST_F(Backup, NothingGoesUpBeforeTheComparisonEndsOrAfterARefusedImport) {
    g.Me().backendId = "acc";
    g.Me().profileWasCheckedOnServer = false;  // an account change is being compared
    g.Me().Save();
    g.user->checkingUserProfileOnServer = true;
    g.user->AllowSendProfileToServer();
    // StartDownload is not called: the manager has to send the pending comparison itself, and six
    // seconds give an upload time to show up if it were let through.
    Frames(60, 0.1);
    ASSERT_EQ(http.sent.size(), 1u) << "only the download";
    EXPECT_EQ(http.sent[0].method, "GET");
    http.Answer(200, R"({"profile":{"User":[{"id":"one"}]}})");
    Frames(2);
    EXPECT_FALSE(g.user->checkingUserProfileOnServer);
    EXPECT_FALSE(g.user->ApplyUserProfile()) << "a wreck is refused";
    // The comparison flag is already down at this point, so it is the refused import that keeps
    // uploads shut.
    EXPECT_TRUE(g.user->UploadsBlocked());
    g.user->user->AddCoins(1, IncomeMoneyReasons::MatchEnd);
    Frames(60, 0.1);
    EXPECT_EQ(http.sent.size(), 1u) << "the good local data is not uploaded over anything in this run";
}

}  // namespace
}  // namespace data::testing
