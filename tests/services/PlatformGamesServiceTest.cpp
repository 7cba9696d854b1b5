#include "ServicesFixture.h"
#include "platform/PlatformFixture.h"

#include "platform/backend/HttpBackendClient.h"
#include "platform/games/SandboxPlatformGames.h"
#include "services/games/PlatformGamesService.h"

namespace services::testing {
namespace {

using platform::testing::LocalBackend;
using platform::testing::TempFolder;

/// The behaviour that owns the service and runs its routines, as the player-data service does.
class Owner final : public engine::Component {};

class PlatformGames : public ::testing::Test {
protected:
    void SetUp() override {
        bool done = false;
        backend.login("treadline", "device-games-0001", true, [&](const auto& r) {
            ASSERT_TRUE(r.ok());
            done = true;
        });
        ASSERT_TRUE(platform::testing::PollUntil([&] { backend.poll(); }, [&] { return done; }));
        scene.pump = [this] {
            backend.poll();
            games.poll();
        };
    }
    void SignIn() {
        games.configure(true, "profile");
        games.activate();
        bool signedIn = false;
        games.authenticate([&](bool ok) { signedIn = ok; });
        ASSERT_TRUE(scene.framesUntil([&] { return signedIn; }));
    }

    LogCapture log;
    LocalBackend local;
    TempFolder folder;
    platform::HttpBackendClient backend{local.backend->address()};
    platform::SandboxPlatformGames games{backend, folder.path() / "games.json"};
    ServiceWorld scene;
    std::vector<std::pair<std::vector<LeaderboardInfo>, bool>> applied;
    Owner& owner = scene.object.addComponent<Owner>();
    PlatformGamesService service{owner, games, "treadline_rating", [] { return 4; },
                                 [this](const auto& rows, bool friends) { applied.emplace_back(rows, friends); }};
};

TEST_F(PlatformGames, ScoresWaitForSignInAndThenEachIsReported) {
    service.ReportScore(1100);
    service.ReportScore(1150);
    service.ReportScore(1200);
    for (int i = 0; i < 10; ++i) scene.frame();
    EXPECT_EQ(games.reportedScore("treadline_rating"), 0) << "nothing before sign-in";

    SignIn();
    ASSERT_TRUE(scene.framesUntil([&] { return games.reportedScore("treadline_rating") == 1200; }));
    ASSERT_TRUE(scene.framesUntil([&] {
        int successes = 0;
        for (const auto& line : log.lines()) successes += line.find("Update Score Success") != std::string::npos;
        return successes == 3;
    })) << "three waiting reports, one each";

    games.failNextReport();
    service.ReportScore(1250);
    ASSERT_TRUE(scene.framesUntil([&] { return log.contains("Update Score Fail"); }));
    EXPECT_EQ(games.reportedScore("treadline_rating"), 1200) << "a failed report is not repeated";
}

TEST_F(PlatformGames, ALoadedPageKeepsTheTopFiftyAndTheLocalPlayer) {
    SignIn();
    const std::string me = games.localUserId();
    const std::vector<platform::PlatformScore> scores{
        {"a", 2000, "2,000", 1}, {"ghost", 1900, "1,900", 2}, {"b", 900, "900", 51}, {me, 800, "800", 60}};
    const std::vector<platform::PlatformUserProfile> profiles{{"a", "Ace", true}, {"b", "Bea", false}, {me, "Me", false}};
    service.ConvertPage(scores, profiles, true);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_TRUE(applied[0].second);
    const auto& rows = applied[0].first;
    ASSERT_EQ(rows.size(), 2u) << "no profile for ghost; Bea is ranked 51st";
    EXPECT_EQ(rows[0].playerName, "Ace");
    EXPECT_EQ(rows[0].rank, 0);
    EXPECT_EQ(rows[0].raiting, 2000);
    EXPECT_EQ(rows[0].position, 1);
    EXPECT_TRUE(rows[0].isFriend);
    EXPECT_EQ(rows[1].playerId, me);
    EXPECT_EQ(rows[1].rank, 4) << "the local player gets the player's rank";
    EXPECT_EQ(rows[1].position, 60);
    EXPECT_EQ(rows[1].deltaPosition, 0);
    EXPECT_EQ(service.infosFriends().size(), 2u);
    EXPECT_TRUE(service.infosAll().empty());
}

}  // namespace
}  // namespace services::testing
