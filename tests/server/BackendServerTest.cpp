/*
 * Exercises the back-end's HTTP interface from outside, once on SQLite and once on PostgreSQL:
 * accounts and sessions, profiles, title data, refusal of bad input and the rate limit. A test
 * adjusts the configuration if needed, calls Start, logs devices in and passes the session ticket
 * with further calls. Statuses and error codes are compared exactly, since clients depend on them.
 */
#include "BackendFixture.h"

#include "protocol/Ticket.h"

#include <fstream>
#include <sstream>

namespace server::testing {
namespace {

using Accounts = BackendTest;

TEST_P(Accounts, ADeviceKeepsOneAccountAndIsStoredOnlyAsADigest) {
    Start();
    const std::string device = "device-0123456789abcdef";
    const auto first = Call("/client/login", {{"titleId", "T"}, {"deviceId", device}, {"createAccount", true}});
    // Asks for no new account, so success here means that the device was found again.
    const auto again = Call("/client/login", {{"titleId", "T"}, {"deviceId", device}, {"createAccount", false}});
    ASSERT_EQ(first.status, 200);
    ASSERT_EQ(again.status, 200);
    EXPECT_TRUE(first.body["created"].get<bool>());
    EXPECT_FALSE(again.body["created"].get<bool>());
    EXPECT_FALSE(first.body["accountId"].get<std::string>().empty());
    EXPECT_EQ(first.body["accountId"], again.body["accountId"]);
    EXPECT_EQ(first.body["profile"], (json{{"displayName", ""}, {"avatarUrl", ""}}));
    EXPECT_NE(Login("another-device-0001").id, first.body["accountId"].get<std::string>());

    const auto unknown = Call("/client/login", {{"titleId", "T"}, {"deviceId", "never-seen-device"}, {"createAccount", false}});
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.body["error"]["code"], "AccountNotFound");

    // The session is a relay ticket for this account, signed with the server's key.
    const auto claims =
        protocol::CheckTicket(backend->ticketKey(), first.body["session"]["ticket"].get<std::string>(), std::time(nullptr));
    ASSERT_TRUE(claims);
    EXPECT_EQ(claims->accountId, first.body["accountId"].get<std::string>());

    if (GetParam() == StoreKind::Sqlite) {
        // The server is stopped before its files are read. The write-ahead log is searched too, as
        // recent writes may not have reached the main file; a file that is absent reads as empty.
        // PostgreSQL keeps its data elsewhere, so this part is for SQLite.
        backend->stop();
        for (const char* file : {"backend.db", "backend.db-wal"}) {
            std::ifstream in(folder.path() / file, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            EXPECT_EQ(bytes.str().find(device), std::string::npos) << file;
        }
    }
}

TEST_P(Accounts, EveryCallButLoginNeedsAValidSession) {
    // A negative lifetime makes each ticket expire ten seconds before it is issued. It must be set
    // before Start, which hands the configuration to the server.
    config.sessionSeconds = -10;
    Start();
    const std::string expired = Login("device-expired-0001").session;
    // Correct in form and valid for another minute, so the foreign key is the only reason to
    // refuse it.
    const std::string forged = protocol::MakeTicket(protocol::MakeTicketKey(), {"ABC", std::time(nullptr) + 60});
    // Nine paths with four sessions each make 36 calls. A new path is covered only once it is
    // listed here.
    for (const char* path :
         {"/client/title-data", "/client/statistics", "/client/display-name", "/client/avatar", "/client/leaderboard",
          "/client/link-social", "/client/link-games", "/client/social-login", "/api/SaveUserProfile"}) {
        for (const std::string& session : {std::string(), expired, forged, std::string("garbage")}) {
            // This body suits the statistics call and lacks the fields of others, so a 401
            // everywhere means the session is checked before the content.
            const auto answer = Call(path, json{{"statistics", {{"Rating", 1}}}}, session);
            EXPECT_EQ(answer.status, 401) << path << " with session '" << session.substr(0, 8) << "'";
        }
    }
}

TEST_P(Accounts, NamesAndAvatarsAreKeptAndDuplicateNamesAccepted) {
    Start();
    const Player a = Login("device-names-00001");
    const Player b = Login("device-names-00002");
    EXPECT_EQ(Call("/client/display-name", {{"displayName", "Ace"}}, a.session).status, 200);
    EXPECT_EQ(Call("/client/display-name", {{"displayName", "Ace"}}, b.session).status, 200);
    EXPECT_EQ(Call("/client/avatar", {{"avatarUrl", "https://pictures.example/a.png"}}, a.session).status, 200);
    // The refused address must also leave the stored one alone, which the login below confirms.
    EXPECT_EQ(Call("/client/avatar", {{"avatarUrl", "file:///etc/passwd"}}, a.session).status, 400);
    const auto again = Call("/client/login", {{"titleId", "T"}, {"deviceId", "device-names-00001"}, {"createAccount", false}});
    EXPECT_EQ(again.body["profile"], (json{{"displayName", "Ace"}, {"avatarUrl", "https://pictures.example/a.png"}}));
}

TEST_P(Accounts, TitleDataStartsWithTheAcceptedVersions) {
    Start();
    const auto answer = Call("/client/title-data", json::object(), Login("device-title-0001").session);
    ASSERT_EQ(answer.status, 200);
    // Compares the whole object, so an additional key would fail the test too; the value comes
    // from the fixture's configuration.
    EXPECT_EQ(answer.body["data"], (json{{"AppVersions", "1.0.0;1.0.1"}}));
}

TEST_P(Accounts, BadRequestsGetAClearErrorAndHarmNobody) {
    Start();
    const Player p = Login("device-bad-00001");
    // Well-formed JSON, 50 arrays deep, sent to a call that takes no fields.
    const std::string deep = std::string(50, '[') + std::string(50, ']');
    // Bodies are raw text because some are not JSON at all. The others each break a rule: a device
    // id of five characters, a number where text belongs, a score given as text, a space or SQL in
    // a statistic's name, no statistics, 200 letters or a control character in a display name, a
    // count of 1000, a start below zero.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"/client/login", "not json"},
        {"/client/login", "[1,2]"},
        {"/client/login", R"({"titleId":"T","deviceId":"short","createAccount":true})"},
        {"/client/login", R"({"titleId":5,"deviceId":"device-bad-00002"})"},
        {"/client/statistics", R"({"statistics":{"Rating":"high"}})"},
        {"/client/statistics", R"({"statistics":{"Ra ting":1}})"},
        {"/client/statistics", R"({"statistics":{}})"},
        {"/client/display-name", R"({"displayName":")" + std::string(200, 'x') + "\"}"},
        {"/client/display-name", R"({"displayName":"a\u0001b"})"},
        {"/client/leaderboard", R"({"statistic":"Rating","count":1000})"},
        {"/client/leaderboard", R"({"statistic":"Rating","start":-1})"},
        {"/client/leaderboard", R"({"statistic":"Rating; DROP TABLE accounts"})"},
        {"/client/title-data", deep},
    };
    for (const auto& [path, body] : cases) {
        // The session is valid in each case, so the refusal concerns the body alone.
        const auto answer = CallRaw(path, body, p.session);
        EXPECT_EQ(answer.status, 400) << path << " " << body.substr(0, 60);
        EXPECT_EQ(answer.body["error"]["code"], "InvalidRequest") << path;
    }
    // After all these refusals the same session must still work for a proper request.
    EXPECT_EQ(Call("/client/statistics", {{"statistics", {{"Rating", 7}}}}, p.session).status, 200);
}

TEST_P(Accounts, AFloodOfRequestsIsRefusedWithoutSlowingOthers) {
    config.requestsPerSecond = 0.01;  // no refill within the test, however slow the machine
    config.requestBurst = 5;
    Start();
    const Player flooder = Login("device-flood-0001");
    int refused = 0;
    // Each comparison adds 1 for a 429. Of 20 calls 5 pass and 15 are refused, so the login before
    // them took nothing from this allowance.
    for (int i = 0; i < 20; ++i) refused += Call("/client/title-data", json::object(), flooder.session).status == 429;
    EXPECT_EQ(refused, 15) << "five fit the burst";
    EXPECT_EQ(Call("/client/title-data", json::object(), Login("device-calm-00001").session).status, 200);
}

TEST_P(Accounts, TheInternetProbeAnswers204WithNoBody) {
    Start();
    // Sent without a session, as the probe has to answer before anyone has logged in.
    const auto answer = client->Get("/connectivity");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 204);
    EXPECT_TRUE(answer->body.empty());
}

// Runs each test above once per store; the PostgreSQL runs are skipped where the environment names
// no cluster.
INSTANTIATE_TEST_SUITE_P(Stores, Accounts, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), StoreKindName);

}  // namespace
}  // namespace server::testing
