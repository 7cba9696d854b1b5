/*
 * Checks ranking, paging, friends and account linking on the leaderboard, in both stores. The
 * fixture starts a server and logs in five rated players before each test. Board asks for a page
 * as one of them, and Names flattens that page into strings, so that one comparison covers order,
 * position and value together. Positions count from 0.
 */
#include "BackendFixture.h"

namespace server::testing {
namespace {

/// Five players with ratings, made in this order; B and C tie.
class Leaderboards : public BackendTest {
protected:
    void SetUp() override {
        BackendTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // set-up would go on and start a server.
        if (IsSkipped()) return;
        Start();
        // The order of this list matters: B is made before C, which decides their tie at 300.
        for (auto [name, rating] :
             std::vector<std::pair<std::string, int>>{{"A", 100}, {"B", 300}, {"C", 300}, {"D", 50}, {"E", 200}}) {
            const Player player = Login("device-board-" + name + "000");
            Call("/client/display-name", {{"displayName", name}}, player.session);
            EXPECT_EQ(Call("/client/statistics", {{"statistics", {{"Rating", rating}}}}, player.session).status, 200);
            players[name] = player;
        }
    }

    std::vector<std::string> Names(const json& page) {
        std::vector<std::string> names;
        for (const auto& entry : page["entries"]) {
            // The second of the tied players, for instance, becomes "C@1=300".
            names.push_back(entry["displayName"].get<std::string>() + "@" + std::to_string(entry["position"].get<int>()) + "=" +
                            std::to_string(entry["value"].get<long>()));
            EXPECT_EQ(entry["profile"]["displayName"], entry["displayName"]) << "the profile is always filled";
        }
        return names;
    }

    // `query` is taken by value, so adding the statistic leaves the caller's object as it was.
    // `as` must already be in `players`, since operator[] would insert an empty player with no
    // session for an unknown name.
    json Board(const std::string& as, json query) {
        query["statistic"] = "Rating";
        const auto answer = Call("/client/leaderboard", query, players[as].session);
        EXPECT_EQ(answer.status, 200) << answer.body.dump();
        return answer.body;
    }

    std::map<std::string, Player> players;
};

using Strings = std::vector<std::string>;

TEST_P(Leaderboards, RankByValueWithTiesInTheOrderAccountsWereMade) {
    EXPECT_EQ(Names(Board("A", {{"start", 0}, {"count", 100}})), (Strings{"B@0=300", "C@1=300", "E@2=200", "A@3=100", "D@4=50"}));
    // `start` skips places but does not renumber: the page from 2 begins at position 2.
    EXPECT_EQ(Names(Board("A", {{"start", 2}, {"count", 2}})), (Strings{"E@2=200", "A@3=100"}));
    // A start past the last place is no error: Board still expects 200, with no entries.
    EXPECT_EQ(Names(Board("A", {{"start", 9}, {"count", 2}})), Strings{});
}

// B drops from 300 to 10, below D's 50, so it moves from place 0 to 4 and the others each rise by
// one. Had the higher value been kept, the board would not have changed.
TEST_P(Leaderboards, TheRatingIsOverwrittenNotMaximised) {
    Call("/client/statistics", {{"statistics", {{"Rating", 10}}}}, players["B"].session);
    EXPECT_EQ(Names(Board("A", {{"count", 100}})), (Strings{"C@0=300", "E@1=200", "A@2=100", "D@3=50", "B@4=10"}));
}

TEST_P(Leaderboards, AroundThePlayerCentresOnTheirPlace) {
    EXPECT_EQ(Names(Board("E", {{"aroundPlayer", true}, {"count", 1}})), (Strings{"E@2=200"}));
    EXPECT_EQ(Names(Board("C", {{"aroundPlayer", true}, {"count", 1}})), (Strings{"C@1=300"}));
    // A count of 3 takes one neighbour on each side: E at 2 gives places 1 to 3.
    EXPECT_EQ(Names(Board("E", {{"aroundPlayer", true}, {"count", 3}})), (Strings{"C@1=300", "E@2=200", "A@3=100"}));
    // B is first and has nobody above, so the window shifts down to places 0 to 2 and stays full.
    EXPECT_EQ(Names(Board("B", {{"aroundPlayer", true}, {"count", 3}})), (Strings{"B@0=300", "C@1=300", "E@2=200"}));
    // Another player's place, by id, as the news ticker and the result dialog ask it.
    EXPECT_EQ(Names(Board("E", {{"aroundPlayer", true}, {"count", 1}, {"accountId", players["D"].id}})), (Strings{"D@4=50"}));
}

// Place 0 is the top of the board, so an entry there would show an unrated player as the leader.
// The page has to be empty instead, among friends too.
TEST_P(Leaderboards, APlayerWithoutARatingGetsAnEmptyPageNeverPlaceZero) {
    players["N"] = Login("device-board-new0");
    EXPECT_EQ(Names(Board("N", {{"aroundPlayer", true}, {"count", 1}})), Strings{});
    EXPECT_EQ(Names(Board("N", {{"aroundPlayer", true}, {"count", 1}, {"friends", true}})), Strings{});
}

// Only A, C and D link a social account; B and E stay unlinked and must not show up among their
// friends.
TEST_P(Leaderboards, FriendsAreThePlayerAndTheOtherSociallyLinkedAccounts) {
    for (const char* name : {"A", "C", "D"}) {
        const auto token = Call("/client/social-login", json::object(), players[name].session);
        ASSERT_EQ(token.status, 200);
        EXPECT_EQ(Call("/client/link-social", {{"token", token.body["token"]}, {"force", true}}, players[name].session).status,
                  200);
    }
    const json withSocial = {{"friends", true}, {"includeSocialFriends", true}, {"count", 50}};
    // Places are counted within the friends: D is at 4 on the whole board but at 2 here.
    EXPECT_EQ(Names(Board("A", withSocial)), (Strings{"C@0=300", "A@1=100", "D@2=50"}));
    // Without `includeSocialFriends` the linked accounts stay out, and A is alone at place 0.
    EXPECT_EQ(Names(Board("A", {{"friends", true}, {"count", 50}})), (Strings{"A@0=100"}));
    // An unlinked player's friends are the player alone.
    EXPECT_EQ(Names(Board("E", withSocial)), (Strings{"E@0=200"}));
    json around = withSocial;
    // Centring on the player works on the same narrowed board, so D keeps place 2 and not 4.
    around["aroundPlayer"] = true;
    around["count"] = 1;
    EXPECT_EQ(Names(Board("D", around)), (Strings{"D@2=50"}));
}

// The steps build on each other: A must hold the link before B's unforced attempt can conflict
// with it, and the forced attempt then takes it over.
TEST_P(Leaderboards, LinksRelinkFreelyButMoveOnlyWhenForced) {
    const auto token = Call("/client/social-login", json::object(), players["A"].session).body["token"];
    EXPECT_EQ(Call("/client/link-social", {{"token", token}}, players["A"].session).status, 200);
    EXPECT_EQ(Call("/client/link-social", {{"token", token}}, players["A"].session).status, 200) << "relinking recurs at login";
    const auto taken = Call("/client/link-social", {{"token", token}, {"force", false}}, players["B"].session);
    EXPECT_EQ(taken.status, 409);
    EXPECT_EQ(Call("/client/link-social", {{"token", token}, {"force", true}}, players["B"].session).status, 200);
    // `force` overrides only another account's claim, not the check of the token itself.
    EXPECT_EQ(Call("/client/link-social", {{"token", "forged.token"}, {"force", true}}, players["B"].session).status, 403);
    // A link token opens no session, and a session links nothing.
    EXPECT_EQ(Call("/client/title-data", json::object(), token.get<std::string>()).status, 401);
    EXPECT_EQ(Call("/client/link-social", {{"token", players["A"].session}, {"force", true}}, players["B"].session).status, 403);

    const auto code = Call("/client/games-sign-in", json::object(), players["C"].session);
    ASSERT_EQ(code.status, 200);
    EXPECT_EQ(Call("/client/link-games", {{"code", code.body["code"]}}, players["C"].session).status, 200);
    // The same code is accepted twice from the same account, just as the social token is above.
    EXPECT_EQ(Call("/client/link-games", {{"code", code.body["code"]}}, players["C"].session).status, 200);
    // A social token is no platform games code.
    EXPECT_EQ(Call("/client/link-games", {{"code", token}}, players["C"].session).status, 403);
}

// Each test above runs once per store, so ordering and ties have to come out alike in both.
INSTANTIATE_TEST_SUITE_P(Stores, Leaderboards, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), StoreKindName);

}  // namespace
}  // namespace server::testing
