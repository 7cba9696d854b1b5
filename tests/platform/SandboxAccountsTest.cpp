/*
 * Runs the social and platform games sandboxes against a back-end on this machine and checks that
 * what they hand out is accepted there for linking. A call only starts an action; its callback
 * comes from a later poll, which Frame performs for the back-end client and both sandboxes. State
 * that has to outlive an instance is kept in JSON files in the fixture's temporary folder.
 */
#include "PlatformFixture.h"

#include "platform/games/SandboxPlatformGames.h"
#include "platform/social/SandboxSocial.h"

namespace platform::testing {
namespace {

/// A logged-in back-end client with the social and platform games sandboxes on it.
class SandboxAccounts : public ::testing::Test {
protected:
    void SetUp() override {
        bool done = false;
        backend.login("T", "device-sandbox-001", true, [&](const auto& r) {
            // A failed ASSERT leaves only this lambda, so `done` stays false and the ASSERT after
            // it is what stops the set-up.
            ASSERT_TRUE(r.ok()) << r.error.report();
            done = true;
        });
        ASSERT_TRUE(PollUntil([&] { backend.poll(); }, [&] { return done; }));
    }
    void Frame() {
        backend.poll();
        social.poll();
        games.poll();
    }

    // The order of these members matters: the client needs the running server's address, and the
    // sandboxes need the client and the folder. Destruction runs the other way round, so the
    // sandboxes go first.
    LocalBackend local;
    TempFolder folder;
    HttpBackendClient backend{local.backend->address()};
    SandboxSocial social{backend, folder.path() / "social.json", local.backend->address()};
    SandboxPlatformGames games{backend, folder.path() / "games.json"};
};

TEST_F(SandboxAccounts, SocialLoginGoesThroughTheSheetAndItsTokenLinksAndSurvives) {
    bool initialised = false;
    social.initialize([&] { initialised = true; });
    // The callback must wait for a poll and not run inside initialize.
    EXPECT_FALSE(initialised);
    Frame();
    ASSERT_TRUE(initialised);
    EXPECT_FALSE(social.isLoggedIn());

    std::vector<SocialLoginResult> results;
    social.logIn({"public_profile", "user_friends"}, [&](const auto& r) { results.push_back(r); });
    ASSERT_TRUE(social.pendingSignIn());
    EXPECT_EQ(social.pendingSignIn()->permissions, (std::vector<std::string>{"public_profile", "user_friends"}));
    // The cancelled sheet still answers its login, so the confirmed one below becomes the second
    // result.
    social.cancel();
    Frame();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].cancelled);
    EXPECT_FALSE(social.currentToken()) << "none after a cancel";

    social.logIn({"public_profile"}, [&](const auto& r) { results.push_back(r); });
    social.confirm();
    ASSERT_TRUE(PollUntil([&] { Frame(); }, [&] { return results.size() == 2; }));
    ASSERT_TRUE(results[1].token);
    const SocialAccessToken token = *results[1].token;

    std::optional<bool> linked;
    backend.linkSocialAccount(token.tokenString, true, [&](const auto& r) { linked = r.ok(); });
    ASSERT_TRUE(PollUntil([&] { Frame(); }, [&] { return linked.has_value(); }));
    EXPECT_TRUE(*linked);

    // A second instance on the same file plays the restarted game. It has to bring the token back
    // after a single poll, with no new login, and to accept an empty callback.
    SandboxSocial restarted{backend, folder.path() / "social.json", local.backend->address()};
    restarted.initialize({});
    restarted.poll();
    ASSERT_TRUE(restarted.currentToken());
    EXPECT_EQ(restarted.currentToken()->userId, token.userId);
}

TEST_F(SandboxAccounts, TheProfilePictureIsALargePng) {
    HttpClient http;
    std::optional<HttpResponse> picture;
    http.send({"GET", social.pictureAddress("abc123")}, [&](const HttpResponse& r) { picture = r; });
    ASSERT_TRUE(PollUntil([&] { http.poll(); }, [&] { return picture.has_value(); }));
    ASSERT_TRUE(picture->ok()) << picture->error;
    // A PNG has an 8-byte signature, then 4 bytes of length and 4 of chunk type, so width sits at
    // byte 16 and height at 20. Both end within the first 24 bytes, which must exist before they
    // are read.
    ASSERT_GT(picture->body.size(), 24u);
    EXPECT_EQ(picture->body.substr(1, 3), "PNG");
    const SandboxSocial pinned{backend, folder.path() / "pinned.json", "https://host:7350#sha256//AbC/dE="};
    // The part after # has to stay last, so the path and query go in before it, and the space in
    // the id becomes %20.
    EXPECT_EQ(pinned.pictureAddress("a b"), "https://host:7350/a%20b/picture?type=large#sha256//AbC/dE=")
        << "the pin stays at the end";
    // Reads a big-endian 32-bit number: the bytes 0, 0, 0, 200 give 200. The casts keep a byte
    // above 127 from turning negative where char is signed.
    const auto side = [&](std::size_t at) {
        return (static_cast<unsigned char>(picture->body[at]) << 24) | (static_cast<unsigned char>(picture->body[at + 1]) << 16) |
               (static_cast<unsigned char>(picture->body[at + 2]) << 8) | static_cast<unsigned char>(picture->body[at + 3]);
    };
    EXPECT_GE(side(16), 200);
    EXPECT_GE(side(20), 200);
}

TEST_F(SandboxAccounts, PlatformGamesCodeIsEmptyBeforeSignInAndStableAfter) {
    games.configure(/*requestServerAuthCode=*/true, "profile");
    EXPECT_EQ(games.serverAuthCode(), "");
    std::vector<bool> reports;
    games.reportScore(1200, "rating", [&](bool ok) { reports.push_back(ok); });
    Frame();
    EXPECT_EQ(reports, std::vector<bool>{false}) << "no report before sign-in";

    std::optional<bool> signedIn;
    games.authenticate([&](bool ok) { signedIn = ok; });
    Frame();
    // configure alone is not enough: without activate, authenticate answers false.
    EXPECT_EQ(signedIn, false) << "not activated";
    games.activate();
    signedIn.reset();
    games.authenticate([&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(PollUntil([&] { Frame(); }, [&] { return signedIn.has_value(); }));
    ASSERT_TRUE(*signedIn);
    const std::string code = games.serverAuthCode();
    EXPECT_FALSE(code.empty());
    EXPECT_EQ(games.serverAuthCode(), code);
    EXPECT_FALSE(games.localUserId().empty());

    // 2^40 does not fit 32 bits, so a score narrowed on its way would show in reportedScore.
    games.reportScore(std::int64_t{1} << 40, "rating", [&](bool ok) { reports.push_back(ok); });
    // Touches only the report made after it: the one already waiting still succeeds, and the
    // failed 5 leaves the stored score at 2^40.
    games.failNextReport();
    games.reportScore(5, "rating", [&](bool ok) { reports.push_back(ok); });
    EXPECT_EQ(reports.size(), 1u);
    Frame();
    EXPECT_EQ(reports, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(games.reportedScore("rating"), std::int64_t{1} << 40);

    std::optional<bool> linked;
    backend.linkPlatformGamesAccount(code, [&](const auto& r) { linked = r.ok(); });
    ASSERT_TRUE(PollUntil([&] { Frame(); }, [&] { return linked.has_value(); }));
    EXPECT_TRUE(*linked);
}

}  // namespace
}  // namespace platform::testing
