/*
 * Settles a finished battle in the player database and collects what the result screen shows.
 * `SettleMatch` leads: inside one transaction it does the tutorial bookkeeping, then the bet and
 * experience, money, keys, a chest for a win and gems for the best player. The helpers share the
 * current user record and fill the same `Settlement`. Order matters, because later steps read the
 * rank, battle count and stage that earlier ones may have changed.
 */
#include "ui/battle/flow/MatchSettlement.h"

#include "data/core/RandomStream.h"
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "data/sqlite/SQLiteDB.h"
#include "data/userdb/UserDBManager.h"
#include "services/analytics/AnalyticState.h"
#include "services/analytics/IAnalyticsService.h"

#include <algorithm>
#include <cmath>

namespace ui::battle {

namespace {

using data::IncomeMoneyReasons;

/// Keeps the settlement's writes in one transaction of the player database; commits what was written even when a
/// step throws, so that the file never falls behind the records in memory.
class SettlementTransaction {
public:
    // A null database is accepted; the settlement then runs without a transaction.
    explicit SettlementTransaction(data::SQLiteDB2* database) : _database(database) {
        if (_database) _database->BeginTransaction();
    }
    ~SettlementTransaction() {
        if (_database) _database->EndTransaction();
    }
    // A copy would end the same transaction a second time.
    SettlementTransaction(const SettlementTransaction&) = delete;
    SettlementTransaction& operator=(const SettlementTransaction&) = delete;

private:
    data::SQLiteDB2* _database;
};

// Goes from scene to arena to item; a gap at one of these links gives an empty code, not an error.
std::string ArenaCode(const data::DBManager& game, std::optional<std::int32_t> sceneId) {
    if (!sceneId) return {};
    const data::GameArenaRecord* arena = game.gameArenaTable->GetRecordByIdScene(*sceneId);
    const data::ItemRecord* item = arena ? game.itemTable->GetRecordById(arena->idItem) : nullptr;
    return item ? item->code : std::string();
}

// Must run before the chest and MVP steps, which read the count and stage written here. The count
// goes up first, so the first tutorial battle is seen as 1 later on, and the second one stores
// stage 3 with the step reached. Outside the tutorial the record is left alone.
void TutorialBookkeeping(data::UserTable& users, const MatchOutcome& outcome, services::IAnalyticsService* analytics) {
    if (!outcome.tutorialRun) {
        if (analytics) analytics->SendTankInfo();
        return;
    }
    data::UserRecord& u = users.Current();
    ++u.tutorialBattleCount;
    if (u.tutorialBattleCount == 2) {
        u.completeTutorialStages = 3;
        u.lastTutorialStep = outcome.tutorialStep;
    }
    u.Save();
}

void GrantKeys(data::UserTable& users, const data::GameSettings& settings, framework::MyRandom& gameplay, bool win,
               Settlement& s) {
    const int min = win ? settings.keyMinRewardOnWin : settings.keyMinRewardOnLose;
    const int max = win ? settings.keyMaxRewardOnWin : settings.keyMaxRewardOnLose;
    const int drawn = gameplay.Range(min, max);
    // The bank's answer, not the draw, is what is credited and shown; below 1 nothing is added.
    s.rewardKeyCount = users.GetKeysFromBank(drawn);
    if (s.rewardKeyCount >= 1) users.AddKeys(s.rewardKeyCount, IncomeMoneyReasons::MatchEnd);
}

// Called for a win. The chest ends in one of three ways: none for the rank, placed in a free slot,
// or shown with the price of opening it now when no slot is free.
void AwardChest(data::DataContext& context, const MatchOutcome& outcome, const SettlementHooks& hooks, Settlement& s) {
    data::DBManager& game = *context.game;
    data::UserTable& users = *context.user->user;
    const int rank = users.Current().playerRank;
    const bool withBot = !outcome.otherPlayerInRoom;
    if (hooks.analytics) {
        hooks.analytics->AddVictoryArena(s.arenaCode, outcome.ourSide, withBot, rank);
        for (const MatchOutcome::SpawnedTank& tank : outcome.spawnedTanks)
            hooks.analytics->AddVictoryTank(tank.tankName, tank.tankLevel, outcome.ourSide, withBot, rank);
    }
    // The first tutorial battle gives the fixed chest from the settings; other battles draw one by
    // rank.
    const bool firstTutorialBattle = outcome.tutorialRun && users.Current().tutorialBattleCount == 1;
    s.chest = firstTutorialBattle ? game.chestTable->GetRecordById(context.settings->tutorialChestId)
                                  : game.chestTable->GetRandomChest(rank);
    // A rank without a chest shows none; the rest of the settlement goes on.
    if (!s.chest) return;
    if (!outcome.tutorialRun && hooks.analytics)
        hooks.analytics->GetChest(hooks.chestName ? hooks.chestName(*s.chest) : s.chest->name);
    // A negative slot means that none is free; it stays in the settlement.
    s.chestSlot = users.GetFreeChestSlot();
    if (s.chestSlot >= 0) {
        // The chest is the player's from this moment; the lobby's flight only shows it landing in its slot.
        users.SetChestToSlot(s.chestSlot, s.chest->id);
        if (hooks.playerData) {
            hooks.playerData->BattleChestReward = s.chest;
            hooks.playerData->BattleChestRewardSlot = s.chestSlot;
        }
        return;
    }
    // Reached without a free slot: the chest is not stored here, and its unlock price and currency
    // are filled in.
    game.chestTable->GetChestCost(s.chest->id, s.unlockNowMoneyType, s.unlockNowPrice);
}

}  // namespace

// Sorts the roster into own and enemy rows and marks the best of the winning side. Say we won with
// scores 30 and 50 against 60 and 20: the best is 50, since the enemy's 60 does not count, and our
// rows become 50, 30. Had we lost, the enemy's 60 would be marked. Equal top scores are all
// marked.
TeamSplit SplitTeams(const std::vector<match::PlayerGameInfo>& roster, std::int32_t localId, bool isWinner,
                     bool firstTutorialBattle) {
    TeamSplit split;
    // Stands if the local player is not in the roster; team 0 is then taken as the own side.
    std::int32_t ownTeam = 0;
    for (const match::PlayerGameInfo& entry : roster)
        if (entry.id == localId) {
            ownTeam = entry.team;
            break;
        }
    int best = 0;
    for (const match::PlayerGameInfo& entry : roster) {
        const bool ally = entry.team == ownTeam;
        // True for allies after a win and for enemies after a loss, so `best` comes from the
        // winners.
        if (ally == isWinner && entry.TotalScore() > best) best = entry.TotalScore();
        (ally ? split.allies : split.enemies).push_back({entry, false});
    }
    const auto stronger = [](const TeamRow& a, const TeamRow& b) { return a.info.TotalScore() > b.info.TotalScore(); };
    // Stable, so players with equal scores keep their roster order.
    std::stable_sort(split.allies.begin(), split.allies.end(), stronger);
    std::stable_sort(split.enemies.begin(), split.enemies.end(), stronger);
    for (TeamRow& row : split.allies) {
        row.isMvp = isWinner && row.info.TotalScore() == best;
        // In the first tutorial battle the row keeps its mark, but the local flag stays unset and
        // `SettleMatch` pays no gems.
        if (row.isMvp && row.info.id == localId && !firstTutorialBattle) split.localIsMvp = true;
    }
    for (TeamRow& row : split.enemies) row.isMvp = !isWinner && row.info.TotalScore() == best;
    return split;
}

// Writes the rewards at once, so it must be called one time for a battle; a second call would pay
// again. `context.game`, `context.user`, `context.settings` and `context.random` must be set,
// while the hooks for analytics and player data may be null.
Settlement SettleMatch(data::DataContext& context, const MatchOutcome& outcome, const SettlementHooks& hooks) {
    data::DBManager& game = *context.game;
    data::UserTable& users = *context.user->user;
    const data::GameSettings& settings = *context.settings;
    services::IAnalyticsService* analytics = hooks.analytics;
    using services::AnalyticState;

    // Opened before the first write and closed when the function is left, after the last one.
    SettlementTransaction transaction(context.user->database());
    Settlement s;
    TutorialBookkeeping(users, outcome, analytics);
    s.arenaCode = ArenaCode(game, outcome.arenaSceneId);
    const bool withBot = !outcome.otherPlayerInRoom;
    if (analytics) analytics->AddMatchResult(s.arenaCode, withBot, users.Current().playerRank);

    // A battle without a game mode is settled as a loss, but `LastWinnerState` keeps its former
    // value.
    s.isWinner = outcome.hasGameMode && outcome.isWinner;
    if (hooks.playerData && outcome.hasGameMode) hooks.playerData->LastWinnerState = s.isWinner;

    // Taken before `AddExp`, so that `OldRank` holds the rank from before this battle's
    // experience.
    s.playerRank = users.Current().playerRank;
    if (hooks.playerData) hooks.playerData->OldRank = s.playerRank;
    // The own rank stands in when the opponent's rating is unknown or matches no rank row.
    s.enemyRank = s.playerRank;
    if (outcome.opponentRating)
        if (const data::PlayerRankRecord* rank = game.playerRankTable->GetRecordByRaiting(*outcome.opponentRating))
            s.enemyRank = rank->id;

    // Rating and experience are read before `LiquidateBet` and `AddExp`, so the settlement carries
    // the starting values and the income separately.
    s.currentRatingPoints = users.Current().playerRating;
    s.incomingRatingPoints = users.GetRaitingIncome(s.isWinner);
    s.currentExpPoints = users.Current().exp;
    s.incomingExpPoints = s.isWinner ? settings.addExpOnWin : settings.addExpOnLose;
    users.LiquidateBet(s.isWinner ? 1 : 0);
    users.AddExp(s.incomingExpPoints);

    if (hooks.playerData) {
        // Cleared before `AwardChest` may fill them; otherwise a loss or a full set of slots would
        // leave the previous battle's chest in place.
        hooks.playerData->BattleChestReward = nullptr;
        hooks.playerData->BattleChestUnlockedNowReward = nullptr;
        hooks.playerData->BattleChestRewardSlot = -1;
    }

    // Reads the rank afresh after `AddExp` instead of using `s.playerRank`.
    game.playerRankTable->GetRewardOnWin(users.Current().playerRank, s.rewardMoneyType, s.rewardMoneyCount);
    if (!s.isWinner)
        s.rewardMoneyCount = static_cast<int>(std::ceil(settings.rewardPercentOnLoose * static_cast<float>(s.rewardMoneyCount)));
    AnalyticState::GameAnalyticState::softReward = s.rewardMoneyCount;
    users.AddMoney(s.rewardMoneyCount, s.rewardMoneyType, IncomeMoneyReasons::MatchEnd);

    GrantKeys(users, settings, *context.random->gameplay, s.isWinner, s);
    if (s.isWinner) AwardChest(context, outcome, hooks, s);

    AnalyticState::GameAnalyticState::userBattleFinishReason = AnalyticState::GameAnalyticState::UserBattleFinishReasons::Normal;
    if (analytics) analytics->PlayerBattleFinish();

    // Looks at the stage, not the battle count. In the second tutorial battle the bookkeeping has
    // already stored 3, so this is false and the MVP gems can be paid.
    const bool firstTutorialBattle = outcome.tutorialRun && users.Current().completeTutorialStages == 1;
    if (outcome.hasGameMode) s.teams = SplitTeams(outcome.roster, outcome.localId, s.isWinner, firstTutorialBattle);
    s.isMvp = s.teams.localIsMvp;
    if (s.isMvp) {
        s.mvpGems = settings.MVP_Goldreward;
        users.AddGems(s.mvpGems, IncomeMoneyReasons::MatchEnd);
    }
    return s;
}

}  // namespace ui::battle
