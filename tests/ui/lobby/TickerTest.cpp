/*
 * Checks the lobby's news strip from its small rules up to the running game. The first tests call
 * the weighted draw and the text cleaning directly; the rest feed leaderboard pages to the ticker
 * and look at its visibility, texts and queue. News is made only about players other than oneself,
 * so the backend id has to be known before a page is handed over.
 */
#include "LobbyFixture.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/canvas/Label.h"
#include "services/backend/IBackendService.h"
#include "ui/lobby/MainMenuPanel.h"
#include "ui/lobby/Ticker.h"

namespace ui::lobby::testing {
namespace {

// With weights 5 and 15 the running sums are 5 and 20: a draw of 5 stops at kind 0, 6 goes on to
// kind 1, and 21 is past the last sum and gives -1.
TEST(TickerRules, WeightsPickTheFirstKindWhoseRunningSumReachesTheDraw) {
    for (auto [draw, picked] : {std::pair{1, 0}, {5, 0}, {6, 1}, {20, 1}, {21, -1}})
        EXPECT_EQ(WeightedPick({5, 15}, draw), picked) << draw;
    // With weights of 0 the sum stays below a draw of 1, so no kind is picked.
    EXPECT_EQ(WeightedPick({0, 0}, 1), -1);
    EXPECT_EQ(WeightedPick({0, 3}, 1), 1) << "a kind of weight 0 is never drawn";
}

TEST(TickerRules, OutsideTextCannotOpenATag) {
    EXPECT_EQ(LiteralText("Ace"), "Ace");
    EXPECT_NE(LiteralText("<color=#FF0000>x"), "<color=#FF0000>x");
    EXPECT_EQ(LiteralText("<b>").find("<b>"), std::string::npos);
}

class TickerInLobby : public LobbyGame {
protected:
    Ticker* ticker() { return find<Ticker>(); }
    std::string me() { return service<services::IBackendService>()->BackendId(); }
    static platform::LeaderboardEntry Entry(std::string id, std::string name) {
        platform::LeaderboardEntry entry;
        entry.accountId = std::move(id);
        entry.displayName = std::move(name);
        return entry;
    }
};

TEST_F(TickerInLobby, StaysHiddenWithNoOneButThePlayerToName) {
    ASSERT_NE(ticker(), nullptr);
    // An entry made while the id is still empty would not be recognised as the player's own.
    ASSERT_TRUE(until([this] { return !me().empty(); }, 10));
    seconds(3);
    EXPECT_EQ(ticker()->alpha(), 0) << "the local back-end has no one from place 51 on";
    ticker()->OnLeaderboard({Entry(me(), "Scout")});
    seconds(8);
    EXPECT_EQ(ticker()->alpha(), 0);
    EXPECT_EQ(ticker()->shownCount(), 0u);
}

TEST_F(TickerInLobby, RunsNewsOfOtherPlayersAcrossTheStrip) {
    ASSERT_TRUE(until([this] { return !me().empty(); }, 10));
    platform::LeaderboardPage page{Entry(me(), "Scout")};
    // Every tenth entry, from i = 0 on, has a name of three spaces, for which the ticker must put
    // "noname"; the other ninety are called Rival.
    for (int i = 0; i < 100; ++i) page.push_back(Entry("other" + std::to_string(i), i % 10 ? "Rival" : "   "));
    ticker()->OnLeaderboard(page);
    seconds(2);
    EXPECT_GT(ticker()->alpha(), 0.9f);
    ASSERT_GE(ticker()->shownCount(), 1u);
    // Kind 0 needs an Epic tank and has its own test below. Kind 4 is given the rank text, the
    // others the win-streak text.
    for (int kind = 1; kind <= 8; ++kind) {
        const std::string text = ticker()->GenerateText({kind, "", 1, kind == 4 ? "ids_news_rank" : "ids_news_win_streak"});
        EXPECT_EQ(text.find("Scout"), std::string::npos) << "the player is never named";
        EXPECT_TRUE(text.find("Rival") != std::string::npos || text.find("noname") != std::string::npos) << text;
    }
    // A kind the ticker does not know gives empty text, not a half-filled message.
    EXPECT_EQ(ticker()->GenerateText({42, "", 1, "ids_news_win_streak"}), "");
}

TEST_F(TickerInLobby, EpicTankNewsNeedsAnEpicTankToName) {
    ASSERT_TRUE(until([this] { return !me().empty(); }, 10));
    ticker()->OnLeaderboard({Entry(me(), "Scout"), Entry("other", "Rival")});
    const FrequencyInfo epicNews{0, "", 1, "ids_news_epic_from_chest"};
    // Asked before the tanks are hidden, so that the empty text below can only come from the
    // missing Epic tanks.
    EXPECT_NE(ticker()->GenerateText(epicNews).find("Rival"), std::string::npos);
    // Every Epic tank taken off the list, as a game database without one would have it.
    data::DBManager& game = *data->context().game;
    // Rarity and the hidden flag sit on the tank's item, not on the tank, so each row is followed
    // to its item; a row without one is passed over.
    for (data::TankRecord& tank : game.tankTable->Rows())
        if (data::ItemRecord* item = game.itemTable->GetRecordById(tank.idItem); item && item->Rarity() == data::ItemRarity::Epic)
            item->isHidden = true;
    EXPECT_EQ(ticker()->GenerateText(epicNews), "") << "no such news";
    // Two hundred draws give each kind many chances to turn up, so an epic one let through would
    // very likely reach the queue.
    for (int draw = 0; draw < 200; ++draw) ticker()->GenerateRandomTick();
    EXPECT_GT(ticker()->queued(), 0u) << "the other kinds are still drawn";
    for (const FrequencyInfo& kind : ticker()->queue()) EXPECT_NE(kind.Id, 0) << "and the epic kind never";
}

}  // namespace
}  // namespace ui::lobby::testing
