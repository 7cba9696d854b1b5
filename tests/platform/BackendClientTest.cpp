/*
 * Runs the HTTP back-end client against a real server on loopback, started anew for each test with
 * an empty data folder. Calls return at once and their answers arrive through callbacks during a
 * later poll, so the tests start a call and then poll until it is answered. A login leaves its
 * session in the client, and the calls that need one come after it.
 */
#include "PlatformFixture.h"

#include "platform/backend/HttpBackendClient.h"

namespace platform::testing {
namespace {

class BackendClientTest : public ::testing::Test {
protected:
    // Starts one call and returns its answer, checking that it comes later than the call itself
    // and just once. The three extra polls give a second answer the chance to show. After a
    // timeout it returns an empty result instead of reading the front of an empty vector. T cannot
    // be deduced from a lambda, so callers name it.
    template <class T>
    BackendResult<T> Wait(const std::function<void(BackendClient::Callback<T>)>& start) {
        std::vector<BackendResult<T>> results;
        start([&](const BackendResult<T>& result) { results.push_back(result); });
        EXPECT_TRUE(results.empty()) << "answered inside the call";
        EXPECT_TRUE(PollUntil([&] { client.poll(); }, [&] { return !results.empty(); }));
        for (int i = 0; i < 3; ++i) client.poll();
        EXPECT_EQ(results.size(), 1u) << "answered more than once";
        return results.empty() ? BackendResult<T>{} : results.front();
    }

    BackendResult<LoginResult> Login(const std::string& device) {
        return Wait<LoginResult>([&](auto done) { client.login("T", device, true, done); });
    }

    // Declared ahead of the client, whose initialiser reads the server's address. Members are
    // destroyed in reverse order, so the client also goes before its server.
    LocalBackend local;
    HttpBackendClient client{local.backend->address()};
};

TEST_F(BackendClientTest, LoginReadsTheTitleDataAndRanksThePlayer) {
    EXPECT_FALSE(client.isLoggedIn());
    const auto login = Login("device-client-0001");
    ASSERT_TRUE(login.ok()) << login.error.report();
    EXPECT_TRUE(client.isLoggedIn());
    EXPECT_FALSE(login.value->accountId.empty());
    EXPECT_EQ(client.sessionTicket(), login.value->sessionTicket);

    const auto titles = Wait<TitleData>([&](auto done) { client.getTitleData(done); });
    ASSERT_TRUE(titles.ok());
    EXPECT_EQ(titles.value->at("AppVersions"), "1.0.0");

    const std::string me = login.value->accountId;
    // Asks for the page around a player who has no rating yet: this is a successful answer with an
    // empty page, not an error.
    const auto before = Wait<LeaderboardPage>([&](auto done) { client.getLeaderboardAroundPlayer("Rating", me, 1, done); });
    ASSERT_TRUE(before.ok());
    EXPECT_TRUE(before.value->empty()) << "no rating, no place";

    EXPECT_TRUE(Wait<BackendDone>([&](auto done) { client.setDisplayName("Tanker", done); }).ok());
    EXPECT_TRUE(Wait<BackendDone>([&](auto done) { client.updateStatistics({{"Rating", 1200}}, done); }).ok());
    const auto after = Wait<LeaderboardPage>([&](auto done) { client.getLeaderboardAroundPlayer("Rating", me, 1, done); });
    ASSERT_EQ(after.value->size(), 1u);
    const auto& entry = after.value->front();
    // Places count from 0, so the only ranked player is at 0.
    EXPECT_EQ(entry.position, 0);
    EXPECT_EQ(entry.value, 1200);
    EXPECT_EQ(entry.accountId, me);
    EXPECT_EQ(entry.profile.displayName, "Tanker");
}

TEST_F(BackendClientTest, CallsBeforeLoginFailWithAPrintableReport) {
    // Wait also checks that this refusal arrives in a later poll, like an answer from the server,
    // so callers need no second path for it.
    const auto page = Wait<LeaderboardPage>([&](auto done) { client.getLeaderboard("Rating", 0, 10, done); });
    EXPECT_FALSE(page.ok());
    EXPECT_EQ(page.error.code, "NotLoggedIn");
    EXPECT_FALSE(page.error.report().empty());
    // The server's own refusals carry its code too.
    Login("device-client-0002");
    // Needs the login above, or it would end as NotLoggedIn before the address is looked at.
    const auto bad = Wait<BackendDone>([&](auto done) { client.setAvatarUrl("ftp://example/a.png", done); });
    EXPECT_EQ(bad.error.code, "InvalidRequest");
    EXPECT_EQ(bad.error.httpStatus, 400);
}

TEST_F(BackendClientTest, ATestCanFailEachCallAndAFailedLoginKeepsTheSession) {
    ASSERT_TRUE(Login("device-client-0003").ok());
    // The fault is asked with the name of each call: an error it returns becomes the answer, and
    // nullopt lets the call through, as getTitleData shows below.
    client.setFault([](const std::string& call) -> std::optional<BackendError> {
        if (call == "login" || call == "leaderboard") return BackendError{0, "ConnectionFailed", "made to fail"};
        return std::nullopt;
    });
    EXPECT_FALSE(Login("device-client-0003").ok());
    // The session of the first login is still there after the failed one.
    EXPECT_TRUE(client.isLoggedIn());
    EXPECT_FALSE(Wait<LeaderboardPage>([&](auto done) { client.getLeaderboard("Rating", 0, 10, done); }).ok());
    EXPECT_TRUE(Wait<TitleData>([&](auto done) { client.getTitleData(done); }).ok());
}

TEST_F(BackendClientTest, ALoginRepeatedWhileTheFirstIsPendingAnswersBoth) {
    std::vector<std::string> accounts;
    // Both logins start before the first poll, so the second meets the first still pending. Wait
    // does not fit here, as it polls one call to its end.
    for (int i = 0; i < 2; ++i)
        client.login("T", "device-client-0005", true,
                     [&](const auto& r) { accounts.push_back(r.ok() ? r.value->accountId : "failed"); });
    ASSERT_TRUE(PollUntil([&] { client.poll(); }, [&] { return accounts.size() == 2; }));
    EXPECT_EQ(accounts[0], accounts[1]);
    // Two failures would also be equal, so this rules out that both entries are "failed".
    EXPECT_NE(accounts[0], "failed");
    EXPECT_TRUE(client.isLoggedIn());
}

TEST_F(BackendClientTest, AnUnreachableServerIsAConnectionError) {
    // A client of its own, aimed at a port where no server is expected to listen.
    HttpBackendClient nowhere("http://127.0.0.1:1");
    std::vector<BackendResult<LoginResult>> results;
    nowhere.login("T", "device-client-0004", true, [&](const auto& r) { results.push_back(r); });
    ASSERT_TRUE(PollUntil([&] { nowhere.poll(); }, [&] { return !results.empty(); }));
    EXPECT_EQ(results[0].error.code, "ConnectionFailed");
    EXPECT_FALSE(nowhere.isLoggedIn());
}

}  // namespace
}  // namespace platform::testing
