/*
 * Runs the backend service against a server started on the local machine and checks what it sends,
 * stores in the account and writes to the log. The fixture binds the clients, settings and account
 * into one injection map, starts the service and gives the scene a pump that polls the three
 * clients, so answers are delivered while a test runs frames. Helper methods turn callback
 * requests into plain return values by running frames until the answer comes. A derived fixture
 * swaps in an address that does not answer, to follow the failure path. After each test the
 * teardown searches the captured log for secrets.
 */
#include "ServicesFixture.h"
#include "platform/PlatformFixture.h"

#include "platform/backend/HttpBackendClient.h"
#include "platform/games/SandboxPlatformGames.h"
#include "platform/social/SandboxSocial.h"
#include "services/backend/BackendService.h"

#include <climits>

namespace services::testing {
namespace {

using platform::LeaderboardPage;
using platform::testing::LocalBackend;
using platform::testing::TempFolder;

// Keeps the account in plain public members, so a test can preset a value before login and read
// back what the service stored.
class Account final : public IBackendAccountData {
public:
    std::string BackendId() const override { return id; }
    void setBackendId(const std::string& value) override { id = value; }
    std::string AvatarUrl() const override { return avatar; }
    void setAvatarUrl(const std::string& value) override { avatar = value; }
    int maxLeaderBoardPosition() const override { return best; }
    void setMaxLeaderBoardPosition(int position) override {
        best = position;
        ++bestSaves;
    }
    std::string id;
    std::string avatar;
    // INT_MAX marks a best place not yet set. Places count from 0 and lower is better, so even a
    // first real place far down the board is an improvement.
    int best = INT_MAX;
    int bestSaves = 0;
};

class BackendServiceTest : public ::testing::Test {
protected:
    // An empty address selects the local server. Reading local here is valid only because it is
    // declared before client and is therefore already constructed.
    explicit BackendServiceTest(std::string address = {}) : client(address.empty() ? local.backend->address() : address) {}

    void SetUp() override {
        settings.backendTitleId = "treadline";
        // Data and cache share one temporary folder, the same path from which the teardown reads
        // the device id again.
        folders.data = folders.cache = folder.path();
        auto& map = scene.injections;
        map.bind<framework::ApplicationSettings>(&settings);
        map.bind<platform::DataFolders>(&folders);
        map.bind<platform::BackendClient>(&client);
        map.bind<platform::SocialClient>(&social);
        map.bind<platform::PlatformGamesClient>(&games);
        map.bind<IBackendAccountData>(&account);
        service = &scene.object.addComponent<BackendService>();
        // The map has to be filled before this call, and the service is initialised with the bus
        // before it runs, so that the notifications the tests dispatch can reach it.
        service->injectFrom(map);
        service->initialize(&scene.bus);
        service->Run();
        // Without these polls the waits on server answers would run out, because nothing else in
        // the fixture drives the three clients.
        scene.pump = [this] {
            client.poll();
            social.poll();
            games.poll();
        };
    }
    void TearDown() override {
        const std::string deviceId = platform::LoadOrMakeDeviceId(folder.path());
        // Empty entries are skipped because every string contains the empty string, which would
        // fail the check. The session ticket may be empty after a failed login, and the social
        // token is empty unless a test has stored one.
        for (const std::string& secret : {deviceId, client.sessionTicket(), socialToken})
            if (!secret.empty()) {
                EXPECT_FALSE(log.contains(secret)) << "a secret reached the log";
            }
    }

    /// Runs the login routine to its end and returns the game seconds it took.
    double Login() {
        // Measures the world's clock, not real time, so the limits in the tests do not depend on
        // the speed of the machine.
        const double start = scene.world.time().time();
        const engine::RoutineHandle login = service->startRoutine(service->LoginBackend(), "Login");
        EXPECT_TRUE(scene.framesUntil([&] { return !login.running(); }));
        return scene.world.time().time() - start;
    }

    /// The answer of a leaderboard request, after it has come.
    std::optional<LeaderboardPage> Page(const std::function<void(LeaderboardCallback)>& ask) {
        // Collects answers in a list so that a callback that runs twice is noticed. An element
        // without a value means that the request was answered but brought no page.
        std::vector<std::optional<LeaderboardPage>> answers;
        ask([&](const auto& page) { answers.push_back(page); });
        EXPECT_TRUE(scene.framesUntil([&] { return !answers.empty(); }));
        // One more frame gives a wrongly repeated answer the chance to arrive before the count is
        // checked.
        scene.frame();
        EXPECT_EQ(answers.size(), 1u);
        // The expectations above do not stop the function, so after a timeout the list can still
        // be empty here and front() would be invalid.
        return answers.empty() ? std::nullopt : answers.front();
    }

    /// A second player on the same server with a rating.
    void OtherPlayer(const std::string& device, std::int64_t rating) {
        // Uses its own client, so the other player's session does not replace the one the service
        // is using.
        platform::HttpBackendClient other(local.backend->address());
        bool done = false;
        other.login("treadline", device, true, [&](const auto& r) {
            // Inside a lambda this leaves only the lambda. After a failed login done stays false,
            // and the wait below is what fails the helper.
            ASSERT_TRUE(r.ok());
            other.updateStatistics({{"Rating", rating}}, [&](const auto&) { done = true; });
        });
        ASSERT_TRUE(platform::testing::PollUntil([&] { other.poll(); }, [&] { return done; }));
    }

    LogCapture log;
    // Declared ahead of the client and the social client, whose initialisers read its address, and
    // so destroyed after them.
    LocalBackend local;
    TempFolder folder;
    platform::HttpBackendClient client;
    platform::SandboxSocial social{client, folder.path() / "social.json", local.backend->address()};
    platform::SandboxPlatformGames games{client, folder.path() / "games.json"};
    framework::ApplicationSettings settings;
    platform::DataFolders folders;
    Account account;
    // Comes after the objects bound into its map, so it is destroyed first and its components
    // never outlive what they were given.
    ServiceWorld scene;
    BackendService* service = nullptr;
    // Filled by the social test for the teardown's search of the log.
    std::string socialToken;
};

TEST_F(BackendServiceTest, LoginKeepsTheAccountAndReadsTheAcceptedVersions) {
    EXPECT_FALSE(service->AppVersionsList());
    const double seconds = Login();
    EXPECT_LT(seconds, 10.0) << "ends as soon as the id and the versions are known, before the polls run out";
    EXPECT_TRUE(service->IsLoggedIn());
    EXPECT_FALSE(account.id.empty());
    EXPECT_EQ(service->BackendId(), account.id);
    // Must stop the test on failure, since the next line dereferences the list.
    ASSERT_TRUE(service->AppVersionsList());
    EXPECT_EQ(*service->AppVersionsList(), std::vector<std::string>{"1.0.0"});
    EXPECT_TRUE(log.contains("[Backend] OnLoginSuccess"));
    EXPECT_TRUE(log.contains("AppVersions: 1.0.0"));

    // A second run finds the same account by the device.
    const std::string first = account.id;
    Login();
    EXPECT_EQ(account.id, first);
}

// Needs no fixture, because the split is a static function of its text. The number of pieces is
// the number of semicolons plus one: "1.0.0;" gives two, the last of them empty, and an empty text
// gives one empty piece.
TEST(BackendVersions, SplitAtEverySemicolonKeepingBlanksAndEmptyPieces) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> cases{
        {"1.0.0", {"1.0.0"}},
        {"1.0.0;1.1.0", {"1.0.0", "1.1.0"}},
        {"1.0.0;", {"1.0.0", ""}},
        {" 1.0.0 ;1.1.0", {" 1.0.0 ", "1.1.0"}},
        {"", {""}},
    };
    for (const auto& [text, versions] : cases) EXPECT_EQ(BackendService::SplitVersions(text), versions) << text;
}

class BackendServiceOffline : public BackendServiceTest {
protected:
    // Nothing is expected to listen on this loopback port, so the client's requests fail. The
    // local server still starts, and the social client still receives its address.
    BackendServiceOffline() : BackendServiceTest("http://127.0.0.1:1") {}
};

TEST_F(BackendServiceOffline, LoginGivesUpAfterTwentyPollsAndLeavesEverythingUnset) {
    account.id = "kept-from-an-earlier-run";
    const double seconds = Login();
    // Accepts 10.05 to 10.55 game seconds, which cannot overlap with the limit of under 10 that a
    // successful login has to meet.
    EXPECT_NEAR(seconds, 10.3, 0.25) << "the kept id alone does not end the wait";
    EXPECT_FALSE(service->IsLoggedIn());
    EXPECT_FALSE(service->AppVersionsList());
    EXPECT_TRUE(log.contains("Something went wrong with your first API call."));
    EXPECT_EQ(account.id, "kept-from-an-earlier-run");

    // The outer optional tells whether the callback ran, the inner one whether it brought a page.
    std::optional<std::optional<LeaderboardPage>> answer;
    // Called directly and not through Page, which would run frames and hide an answer that came
    // late.
    service->GetGlobalLeaderBoardPlayerPosition([&](const auto& page) { answer = page; });
    ASSERT_TRUE(answer) << "answered at once while logged out";
    EXPECT_FALSE(*answer);
}

TEST_F(BackendServiceTest, RatingNameAndAvatarReachTheBoardOnlyWhileLoggedIn) {
    using framework::NotificationType;
    // Had this rating been queued for later, the first page after login would show 1500 instead of
    // being empty.
    scene.bus.dispatch(NotificationType::BackendUpdateRating, 1500);
    Login();
    auto mine = Page([&](auto done) { service->GetGlobalLeaderBoardPlayerPosition(done); });
    ASSERT_TRUE(mine);
    EXPECT_TRUE(mine->empty()) << "the rating posted before login was not sent, nor sent later";
    EXPECT_EQ(account.best, INT_MAX) << "an empty page changes nothing";

    scene.bus.dispatch(NotificationType::BackendUpdateRating, 1200);
    scene.bus.dispatch(NotificationType::BackendUpdateName, std::string("Tanker"));
    scene.bus.dispatch(NotificationType::BackendUpdateAvatarUrl, std::string("https://pictures.example/tanker.png"));
    ASSERT_TRUE(scene.framesUntil([&] { return log.contains("Avatar address sent"); }));
    // The three updates travel as separate requests: ask again until all of them have landed.
    for (int attempt = 0; attempt < 50; ++attempt) {
        mine = Page([&](auto done) { service->GetGlobalLeaderBoardPlayerPosition(done); });
        if (mine && mine->size() == 1u && mine->front().value == 1200 && mine->front().profile.displayName == "Tanker" &&
            !mine->front().profile.avatarUrl.empty())
            break;
    }
    // Checked again because the loop also ends when its 50 attempts are used up.
    ASSERT_TRUE(mine && mine->size() == 1u);
    EXPECT_EQ(mine->front().value, 1200);
    EXPECT_EQ(mine->front().accountId, account.id);
    EXPECT_EQ(mine->front().profile.displayName, "Tanker");
    EXPECT_EQ(mine->front().profile.avatarUrl, "https://pictures.example/tanker.png");
    EXPECT_EQ(account.best, 0) << "first place replaces the unset value";

    // Two better players push the player to third place; the best place stays first.
    OtherPlayer("device-other-0001", 1300);
    OtherPlayer("device-other-0002", 1400);
    mine = Page([&](auto done) { service->GetGlobalLeaderBoardPlayerPosition(done); });
    ASSERT_TRUE(mine && mine->size() == 1u);
    // Ratings of 1400, 1300 and 1200 put the player third, which is position 2 when counting from
    // 0. The stored best stays 0, since 2 is no improvement.
    EXPECT_EQ(mine->front().position, 2);
    EXPECT_EQ(account.best, 0);

    const auto all = Page([&](auto done) { service->GetGlobalLeaderBoard(done, 0, 0); });
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 3u) << "a maximum of 0 asks for the default page";
    EXPECT_EQ(all->front().value, 1400);
    // Starts at position 1 with at most two entries, so it skips 1400 and returns 1300 and 1200.
    const auto two = Page([&](auto done) { service->GetGlobalLeaderBoard(done, 1, 2); });
    ASSERT_TRUE(two && two->size() == 2u);
    EXPECT_EQ(two->front().value, 1300);
    EXPECT_EQ(two->back().accountId, account.id);
}

TEST_F(BackendServiceTest, ASocialLinkCallsItsCallbackOnceAndSetsTheAvatar) {
    Login();
    ASSERT_TRUE(scene.framesUntil([&] { return social.isInitialized(); })) << "login initialises the social client";
    EXPECT_FALSE(service->IsLoggedInSocial());

    int linked = 0;
    service->SocialLogin([&] { ++linked; });
    // The sign-in stays pending until confirm() is called, so the requested permissions can be
    // inspected first.
    ASSERT_TRUE(social.pendingSignIn());
    EXPECT_EQ(social.pendingSignIn()->permissions, (std::vector<std::string>{"public_profile", "user_friends"}));
    social.confirm();
    ASSERT_TRUE(scene.framesUntil([&] { return linked > 0; }));
    socialToken = social.currentToken()->tokenString;
    EXPECT_TRUE(service->IsLoggedInSocial());
    EXPECT_EQ(account.avatar, social.pictureAddress(social.currentToken()->userId));

    // A later link, as at the next start, must not reach the screen that asked before.
    service->SocialInit();
    // A fixed number of frames, because the expected result is that nothing happens and there is
    // no event to wait for.
    for (int i = 0; i < 20; ++i) scene.frame();
    EXPECT_EQ(linked, 1);

    // Already logged in: the callback runs at once.
    int again = 0;
    service->SocialLogin([&] { ++again; });
    EXPECT_EQ(again, 1);
    EXPECT_FALSE(social.pendingSignIn());

    const auto friends = Page([&](auto done) { service->GetFriendsLeaderboard(done); });
    // Tests only that a page came; an empty one passes too.
    EXPECT_TRUE(friends);
}

TEST_F(BackendServiceTest, ThePlatformGamesLinkNeedsTheAuthorisationCode) {
    Login();
    service->LinkToPlatformGames();
    EXPECT_TRUE(log.contains("ServerAuthCode is null"));
    EXPECT_FALSE(service->IsLoggedInPlatformGames());

    games.configure(true, "profile");
    games.activate();
    bool signedIn = false;
    games.authenticate([&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(scene.framesUntil([&] { return signedIn; }));
    // Already true before the link is requested, so it reflects the sign-in and not the link.
    EXPECT_TRUE(service->IsLoggedInPlatformGames());
    service->LinkToPlatformGames();
    ASSERT_TRUE(scene.framesUntil([&] { return log.contains("Linked the platform games account"); }));
    // Checked here because the teardown does not look for this code.
    EXPECT_FALSE(log.contains(games.serverAuthCode()));
}

}  // namespace
}  // namespace services::testing
