/*
 * Checks saving and fetching a player's profile backup over HTTP, in both stores. Get and Save put
 * the code and the account id in the query and the session in a header, so a test can vary each of
 * them alone. Every test starts the server itself, after SetUp has set the two codes.
 */
#include "BackendFixture.h"

namespace server::testing {
namespace {

class ProfileBackups : public BackendTest {
protected:
    // The codes go into the config here because Start comes later, in each test.
    void SetUp() override {
        BackendTest::SetUp();
        config.downloadCode = "download-code";
        config.uploadCode = "upload-code";
    }

    httplib::Result Get(const std::string& code, const std::string& id, const std::string& session) {
        httplib::Headers headers;
        // An empty session leaves the header out altogether, which is how the 401 case is made.
        if (!session.empty()) headers.emplace("Authorization", "Bearer " + session);
        return client->Get(("/api/GetUserProfile?code=" + code + "&id=" + id).c_str(), headers);
    }

    httplib::Result Save(const std::string& code, const std::string& id, const std::string& session, const std::string& body) {
        httplib::Headers headers;
        if (!session.empty()) headers.emplace("Authorization", "Bearer " + session);
        return client->Post(("/api/SaveUserProfile?code=" + code + "&id=" + id).c_str(), headers, body, "application/json");
    }
};

// The answer is an empty object with status 200, so a client has to look for the "profile" key and
// not at the status.
TEST_P(ProfileBackups, AnUnknownPlayerIsASuccessWithoutAProfile) {
    Start();
    const Player p = Login("device-backup-001");
    const auto answer = Get("download-code", p.id, p.session);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 200);
    EXPECT_EQ(json::parse(answer->body), json::object());
}

TEST_P(ProfileBackups, ASavedProfileComesBackWhole) {
    Start();
    const Player p = Login("device-backup-002");
    const json profile = {{"User", {{{"id", 1}, {"coins", "120"}}}}, {"UserDevice", json::array()}};
    const auto saved = Save("upload-code", p.id, p.session, profile.dump());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 200);
    const auto answer = Get("download-code", p.id, p.session);
    // Saved bare, the profile returns wrapped under "profile". The comparison is by JSON value, so
    // the string "120" must not come back as a number.
    EXPECT_EQ(json::parse(answer->body), (json{{"profile", profile}}));
}

// The first save sets a known state, and each request after it differs in one respect: 403 for
// another account's session or the other direction's code, 401 for no session, 400 for a body that
// is JSON but not an object.
TEST_P(ProfileBackups, OnlyTheAccountsOwnSessionAndTheRightCodeOpenIt) {
    Start();
    const Player owner = Login("device-backup-003");
    const Player other = Login("device-backup-004");
    ASSERT_EQ(Save("upload-code", owner.id, owner.session, R"({"User":[]})")->status, 200);
    EXPECT_EQ(Get("download-code", owner.id, other.session)->status, 403);
    EXPECT_EQ(Save("upload-code", owner.id, other.session, R"({"User":[1]})")->status, 403);
    EXPECT_EQ(Get("download-code", owner.id, "")->status, 401);
    EXPECT_EQ(Get("upload-code", owner.id, owner.session)->status, 403);
    EXPECT_EQ(Save("download-code", owner.id, owner.session, R"({"User":[]})")->status, 403);
    EXPECT_EQ(Save("upload-code", owner.id, owner.session, "[1,2,3]")->status, 400);
    // Still the first profile, so none of the refused saves left a trace.
    EXPECT_EQ(json::parse(Get("download-code", owner.id, owner.session)->body), (json{{"profile", {{"User", json::array()}}}}));
}

INSTANTIATE_TEST_SUITE_P(Stores, ProfileBackups, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), StoreKindName);

}  // namespace
}  // namespace server::testing
