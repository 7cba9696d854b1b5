/*
 * Checks what a finished match writes to the player database and how teams are split for the
 * result. The fixture opens a stake and records a Wallet; a test settles the match, reopens the
 * player through OpenPlayer() and compares the stored values with the expected ones. Reopening
 * matters because it shows what was saved rather than what is in memory, and because a stake left
 * open is settled then. One test kills a child process at varying moments to show that a match is
 * stored whole or not at all.
 */
#include "data/DataFixture.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/RankTables.h"
#include "ui/battle/flow/MatchSettlement.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <random>

namespace ui::battle {
namespace {

using data::testing::ShippedGame;

// Captures come before assists, so Entry(1, 0, 0, 0, 3) is a player with no kills, no captures and
// three assists.
match::PlayerGameInfo Entry(std::int32_t id, std::int32_t team, std::int32_t kills, std::int32_t captures = 0,
                            std::int32_t assists = 0) {
    match::PlayerGameInfo info;
    info.id = id;
    info.team = team;
    info.name = "P" + std::to_string(id);
    info.killCount = kills;
    info.pointCaptureCount = captures;
    info.assistKillCount = assists;
    return info;
}

/// What the player database holds of the match's rewards.
struct Wallet {
    int rating = 0, exp = 0, coins = 0, gems = 0, keys = 0, keysInBank = 0;
    float stake = 0;
    // The chest ids by slot; 0 is an empty slot.
    std::array<int, 4> chests{};

    // Copies the values, so a Wallet stays valid after the record it was read from is closed.
    static Wallet Of(data::UserRecord& u) {
        return {u.playerRating,
                u.exp,
                u.coins,
                u.gems,
                u.keys,
                u.keysInBankCount,
                u.playerBetRaiting,
                {u.idChestSlot0, u.idChestSlot1, u.idChestSlot2, u.idChestSlot3}};
    }
    // Compares every field. A test starts from the wallet before the match and changes only what
    // should change, so an unexpected change in any other field fails it too.
    bool operator==(const Wallet&) const = default;
};

/// A player of rank 5 in the middle of its rating range, with an empty chest rack and a full key bank, who has
/// just seen the versus screen (the stake is open).
class MatchSettlementTest : public ::testing::Test {
protected:
    static constexpr int kRating = 300;

    void SetUp() override {
        data::UserRecord& u = g.Me();
        u.playerRating = kRating;
        // Rank and rating are set together, so the rank's rewards belong to the rating the tests
        // start from.
        u.playerRank = g.game->playerRankTable->GetRecordByRaiting(kRating)->id;
        u.Save();
        g.user->user->MakeBet();
        rank = g.game->playerRankTable->GetRecordById(u.playerRank);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use rank
        // without checking it.
        ASSERT_NE(rank, nullptr);
        // Taken after MakeBet(), so it includes the open stake; this is why the tests set the
        // expected stake to 0 themselves.
        before = Wallet::Of(u);
    }

    // The local player has 3 kills and the only opponent 1. The local player is therefore the best
    // of its side and becomes MVP on a win, while on a loss the mark goes to the other side.
    MatchOutcome Outcome(bool win) const {
        MatchOutcome o;
        o.hasGameMode = true;
        o.isWinner = win;
        o.localId = 1;
        o.roster = {Entry(1, 0, 3), Entry(-1, 1, 1)};
        return o;
    }

    Settlement Settle(bool win) {
        data::DataContext& context = g.context;
        // Taken from the fixture at each call, since g.user can be replaced when the player is
        // reopened.
        context.user = g.user.get();
        context.game = g.game.get();
        return SettleMatch(context, Outcome(win), {});
    }

    ShippedGame g;
    const data::PlayerRankRecord* rank = nullptr;
    Wallet before;
};

TEST_F(MatchSettlementTest, AWinPaysRatingExperienceCoinsKeysChestAndMvpOnceAndForAll) {
    const Settlement s = Settle(true);
    const data::GameSettings& settings = g.settings;
    // Half the factor, rounded to the nearest whole number with halves away from zero: a factor of
    // 25 would give 12.5 and so 13, and on a loss -13.
    EXPECT_EQ(s.incomingRatingPoints, std::lround(rank->formulaK * 0.5f));
    EXPECT_EQ(s.incomingExpPoints, settings.addExpOnWin);
    // Coins and keys are known beforehand only as ranges, the coins with both ends included and
    // the keys without the upper one. The wallet below is checked against the exact amounts the
    // settlement reported.
    EXPECT_GE(s.rewardMoneyCount, rank->minCountOnWin);
    EXPECT_LE(s.rewardMoneyCount, rank->maxCountOnWin);
    EXPECT_GE(s.rewardKeyCount, settings.keyMinRewardOnWin);
    EXPECT_LT(s.rewardKeyCount, settings.keyMaxRewardOnWin);
    ASSERT_NE(s.chest, nullptr);
    EXPECT_EQ(s.chestSlot, 0);
    EXPECT_TRUE(s.isMvp);

    g.OpenPlayer();  // the next run reads what this one left
    Wallet expected = before;
    expected.rating += s.incomingRatingPoints;
    expected.exp += s.incomingExpPoints;
    expected.coins += s.rewardMoneyCount;
    expected.keys += s.rewardKeyCount;
    // Reward keys are moved, not created: what the player gains leaves the bank.
    expected.keysInBank -= s.rewardKeyCount;
    expected.gems += settings.MVP_Goldreward;
    expected.stake = 0;
    expected.chests[0] = s.chest->id;
    EXPECT_EQ(Wallet::Of(g.Me()), expected);
    g.OpenPlayer();
    EXPECT_EQ(Wallet::Of(g.Me()), expected) << "a later start settles nothing again";
}

TEST_F(MatchSettlementTest, ALossTakesRatingAndPaysTheLossShareWithoutChestOrGems) {
    const Settlement s = Settle(false);
    const data::GameSettings& settings = g.settings;
    EXPECT_EQ(s.incomingRatingPoints, std::lround(-rank->formulaKDown * 0.5f));
    // The loss share is rounded up, and so are the bounds: a share of 0.25 of 30 coins would be
    // 7.5 and count as 8.
    EXPECT_GE(s.rewardMoneyCount, static_cast<int>(std::ceil(settings.rewardPercentOnLoose * rank->minCountOnWin)));
    EXPECT_LE(s.rewardMoneyCount, static_cast<int>(std::ceil(settings.rewardPercentOnLoose * rank->maxCountOnWin)));
    EXPECT_EQ(s.chest, nullptr);
    EXPECT_FALSE(s.isMvp);

    g.OpenPlayer();
    // Gems and chests are left as they were, so the comparison also proves that a loss pays
    // neither.
    Wallet expected = before;
    expected.rating += s.incomingRatingPoints;
    expected.exp += settings.addExpOnLose;
    expected.coins += s.rewardMoneyCount;
    expected.keys += s.rewardKeyCount;
    expected.keysInBank -= s.rewardKeyCount;
    expected.stake = 0;
    EXPECT_EQ(Wallet::Of(g.Me()), expected);
}

TEST_F(MatchSettlementTest, EveryChestSlotFullKeepsTheChestOutAndPricesItsOpening) {
    data::UserRecord& u = g.Me();
    // Any id other than 0 occupies a slot. With all four taken, the win still reports its chest,
    // but with slot -1 and a price, and the stored rack stays as it is.
    for (int slot = 0; slot < 4; ++slot) u.ChestSlot(slot) = 101;
    u.Save();
    const Settlement s = Settle(true);
    ASSERT_NE(s.chest, nullptr);
    EXPECT_EQ(s.chestSlot, -1);
    EXPECT_GT(s.unlockNowPrice, 0);
    g.OpenPlayer();
    EXPECT_EQ(Wallet::Of(g.Me()).chests, (std::array<int, 4>{101, 101, 101, 101}));
}

TEST_F(MatchSettlementTest, ARankWithoutAChestShowsNoneAndStillPaysTheRest) {
    // The rank the win leads to offers no chest.
    const int rankAfter = g.game->playerRankTable->GetRecordByRaiting(kRating + std::lround(rank->formulaK * 0.5f))->id;
    // Moves the chest rows of that rank to an id that is not a rank. The rank after the win is the
    // one that counts, so it is worked out from the rating with the win's points added.
    for (data::ChestPlayerRankRecord& row : g.game->chestPlayerRankTable->Rows())
        if (row.idPlayerRank == rankAfter) row.idPlayerRank = -1;
    ASSERT_TRUE(g.game->chestPlayerRankTable->GetChestsByPlayerRank(rankAfter).empty());
    const Settlement s = Settle(true);
    EXPECT_EQ(s.chest, nullptr);
    EXPECT_EQ(s.chestSlot, -1);
    EXPECT_TRUE(s.isMvp) << "the settlement goes on past the chest";
    g.OpenPlayer();
    EXPECT_EQ(Wallet::Of(g.Me()).chests, before.chests);
    // The MVP gems show that a missing chest does not end the settlement early.
    EXPECT_EQ(g.Me().gems, before.gems + g.settings.MVP_Goldreward);
}

TEST_F(MatchSettlementTest, ALeaveMidBattleSettlesTheStakeAsALossAndNothingElse) {
    // The in-battle screen's leave button settles the stake before it leaves the room.
    g.user->user->LiquidateBet(0);
    g.OpenPlayer();
    // The rating falls as in a lost match, but no experience, coins or keys are paid.
    Wallet expected = before;
    expected.rating += std::lround(-rank->formulaKDown * 0.5f);
    expected.stake = 0;
    EXPECT_EQ(Wallet::Of(g.Me()), expected);
    // The next versus screen opens a fresh stake without settling the old one twice.
    g.user->user->MakeBet();
    EXPECT_EQ(g.Me().playerRating, expected.rating);
}

/// Places the stake and settles a win in a child process, forever after reporting; the parent kills it.
[[noreturn]] void PlayAndSettle(ShippedGame& g, int reportFd) {
    try {
        // The parent released its player before the fork, so the child opens the file for itself
        // and shares no open database with the parent.
        g.OpenPlayer();
        g.context.user = g.user.get();
        g.context.game = g.game.get();
        g.user->user->MakeBet();
        MatchOutcome o;
        o.hasGameMode = true;
        o.isWinner = true;
        o.localId = 1;
        o.roster = {Entry(1, 0, 2)};
        SettleMatch(g.context, o, {});
        // Written only after SettleMatch() has returned, so a byte in the pipe proves that the
        // settlement was finished.
        const char done = 1;
        if (::write(reportFd, &done, 1) != 1) ::_exit(3);
        // Waits for the kill. Returning would let the child run on through the parent's test loop,
        // and _exit() is used elsewhere so that the copied test state is not torn down.
        for (;;) ::pause();
    } catch (...) {
        ::_exit(2);
    }
}

TEST_F(MatchSettlementTest, AProcessKilledAtAnyMomentLeavesTheWholeMatchOrAStakeLostOnce) {
    const data::GameSettings& settings = g.settings;
    // The two outcomes tell the rounds apart by rating. With both factors at 20, a start of 300
    // would end at 310 when settled, at 290 when the stake was lost and at 300 when the child had
    // not placed it yet.
    const int won = std::lround(rank->formulaK * 0.5f), lost = std::lround(-rank->formulaKDown * 0.5f);
    // Back to the player before the versus screen: no stake open.
    g.user->user->Current().playerBetRaiting = 0;
    g.Me().Save();
    const Wallet start = Wallet::Of(g.Me());
    // Released before its file is copied, so the copy is taken with no player open on it.
    g.user.reset();
    const auto file = g.PlayerFile();
    const auto saved = file.string() + ".start";
    std::filesystem::copy_file(file, saved);

    // The fixed seed repeats the same delays from run to run, though where they hit the child
    // depends on the machine.
    std::mt19937 moments(20261229);
    std::uniform_int_distribution<int> microseconds(0, 60000);
    int settled = 0, cutShort = 0;
    for (int round = 0; round < 30; ++round) {
        std::filesystem::copy_file(saved, file, std::filesystem::copy_options::overwrite_existing);
        // A journal left by a killed child belongs to the old contents and must not be applied to
        // the restored file. Removing a file that does not exist is no error.
        std::filesystem::remove(file.string() + "-journal");
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            PlayAndSettle(g, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        char done = 0;
        bool reported = false;
        // The first round is killed only once it has settled and the second before it has begun, so that both ends
        // are seen on a machine of any speed; the others at a random moment.
        if (round == 0)
            reported = ::read(pipeFds[0], &done, 1) == 1;
        else if (round > 1)
            ::usleep(static_cast<useconds_t>(microseconds(moments)));
        ::kill(child, SIGKILL);
        // The child is waited for before the file is opened again, so no dying process still holds
        // it.
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child is dead and the parent's write end closed, so this read cannot block: it gets
        // the byte or the end of the file. Round 0 has already taken its byte, and a second read
        // would turn reported back to false.
        if (round != 0) reported = ::read(pipeFds[0], &done, 1) == 1;
        ::close(pipeFds[0]);

        // Opening the player settles a stake the killed child left open, hence the stake of 0 in
        // every round.
        g.OpenPlayer();
        const Wallet after = Wallet::Of(g.Me());
        EXPECT_EQ(after.stake, 0) << "round " << round;
        if (after.rating == start.rating + won) {
            ++settled;
            EXPECT_EQ(after.exp, start.exp + settings.addExpOnWin) << "round " << round;
            EXPECT_GE(after.coins, start.coins + rank->minCountOnWin) << "round " << round;
            EXPECT_NE(after.chests[0], 0) << "round " << round;
        } else {
            EXPECT_FALSE(reported) << "round " << round << ": a finished settlement was lost";
            // The lower rating means the kill came after the stake was stored, the unchanged one
            // that it came before. Nothing else may have been paid in either case.
            EXPECT_TRUE(after.rating == start.rating + lost || after.rating == start.rating) << "round " << round;
            ++cutShort;
            EXPECT_EQ(after.exp, start.exp) << "round " << round;
            EXPECT_EQ(after.coins, start.coins) << "round " << round;
            EXPECT_EQ(after.chests, start.chests) << "round " << round;
        }
        const Wallet settledOnce = Wallet::Of(g.Me());
        g.OpenPlayer();
        EXPECT_EQ(Wallet::Of(g.Me()), settledOnce) << "round " << round << ": a second start changed the outcome";
        // Closes the player before the next round overwrites its file.
        g.user.reset();
    }
    // Both ends must have occurred, or the loop would have tested only one of its branches.
    EXPECT_GT(settled, 0);
    EXPECT_GT(cutShort, 0);
}

TEST(TeamSplit, MarksEveryTopScorerOfTheWinningSideAndKeepsRosterOrderOnTies) {
    // The id lists are in the expected row order; mvps lists the allies' marks before the
    // enemies'.
    struct Case {
        const char* what;
        std::vector<match::PlayerGameInfo> roster;
        bool win;
        std::vector<std::int32_t> allies, enemies, mvps;
        bool localMvp;
    };
    // The local player is id 1 throughout. In the last case three assists make 1.5 against one
    // kill's 1, so id 1 moves ahead of -1; with equal scores, even all zero, the roster order
    // stays and every top scorer is marked.
    const std::vector<Case> cases = {
        {"tied allies", {Entry(1, 0, 2), Entry(-1, 0, 2), Entry(-2, 1, 5)}, true, {1, -1}, {-2}, {1, -1}, true},
        {"loss marks the enemy", {Entry(1, 0, 2), Entry(-2, 1, 1, 1)}, false, {1}, {-2}, {-2}, false},
        {"nobody scored", {Entry(-1, 0, 0), Entry(1, 0, 0), Entry(-2, 1, 0)}, true, {-1, 1}, {-2}, {-1, 1}, true},
        {"assists count half", {Entry(-1, 0, 1), Entry(1, 0, 0, 0, 3), Entry(-2, 1, 0)}, true, {1, -1}, {-2}, {1}, true},
    };
    for (const Case& c : cases) {
        const TeamSplit split = SplitTeams(c.roster, 1, c.win, false);
        std::vector<std::int32_t> allies, enemies, mvps;
        for (const TeamRow& row : split.allies) allies.push_back(row.info.id);
        for (const TeamRow& row : split.enemies) enemies.push_back(row.info.id);
        for (const auto* side : {&split.allies, &split.enemies})
            for (const TeamRow& row : *side)
                if (row.isMvp) mvps.push_back(row.info.id);
        EXPECT_EQ(allies, c.allies) << c.what;
        EXPECT_EQ(enemies, c.enemies) << c.what;
        EXPECT_EQ(mvps, c.mvps) << c.what;
        EXPECT_EQ(split.localIsMvp, c.localMvp) << c.what;
    }
    // The only player of a won match would be MVP, but the first tutorial battle gives the local
    // player no such mark.
    EXPECT_FALSE(SplitTeams({Entry(1, 0, 2)}, 1, true, /*firstTutorialBattle=*/true).localIsMvp);
}

}  // namespace
}  // namespace ui::battle
