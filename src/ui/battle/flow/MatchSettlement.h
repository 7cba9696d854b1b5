#pragma once

#include "data/DataContext.h"
#include "data/gamedb/Economy.h"
#include "match/PlayerGameInfo.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace data {
class ChestRecord;
class IPlayerDataService;
}  // namespace data

namespace services {
class IAnalyticsService;
}

namespace ui::battle {

/// What a settlement reads of the match that ended.
struct MatchOutcome {
    /// The match's game mode still existed; without one the match settles as a defeat with no roster.
    bool hasGameMode = false;
    bool isWinner = false;
    /// The local player's side (the mode's own path index).
    std::int32_t ourSide = 0;
    /// The local player's relay id, by which its roster entry is found.
    std::int32_t localId = 0;
    std::vector<match::PlayerGameInfo> roster;
    struct SpawnedTank {
        std::string tankName;
        std::int32_t tankLevel = 0;
    };
    std::vector<SpawnedTank> spawnedTanks;
    /// The room's arena scene ("C0"), none when absent or not a number.
    std::optional<std::int32_t> arenaSceneId;
    /// The first other player's rating ("PR"); none when the room holds nobody else.
    std::optional<std::int32_t> opponentRating;
    bool otherPlayerInRoom = false;
    bool tutorialRun = false;
    std::int32_t tutorialStep = 0;
};

/// One row of a team table: a roster entry and whether it carries the MVP mark.
struct TeamRow {
    match::PlayerGameInfo info;
    bool isMvp = false;
};

/// The roster split by the local player's team, each side strongest first (equal scores in roster order), with the
/// MVP marks of the winning side.
struct TeamSplit {
    std::vector<TeamRow> allies;
    std::vector<TeamRow> enemies;
    /// The local player is marked MVP and earns the MVP gems.
    bool localIsMvp = false;
};

/// Splits the roster and marks the best scorers of the winning side; the first tutorial battle earns no MVP.
TeamSplit SplitTeams(const std::vector<match::PlayerGameInfo>& roster, std::int32_t localId, bool isWinner,
                     bool firstTutorialBattle);

/// Everything that a match granted the local player, in the order the result dialog shows it.
struct Settlement {
    bool isWinner = false;
    std::string arenaCode;
    std::int32_t playerRank = 0;
    std::int32_t enemyRank = 0;
    std::int32_t currentRatingPoints = 0;
    std::int32_t incomingRatingPoints = 0;
    std::int32_t currentExpPoints = 0;
    std::int32_t incomingExpPoints = 0;
    data::MoneyType rewardMoneyType = data::MoneyType::None;
    std::int32_t rewardMoneyCount = 0;
    std::int32_t rewardKeyCount = 0;
    /// The chest won (victories only); none when the rank has no chest.
    data::ChestRecord* chest = nullptr;
    /// The slot the lobby puts the chest into, -1 when every slot is full.
    std::int32_t chestSlot = -1;
    /// Every slot was full: the chest can only be bought open, at this price.
    data::MoneyType unlockNowMoneyType = data::MoneyType::None;
    std::int32_t unlockNowPrice = 0;
    TeamSplit teams;
    bool isMvp = false;
    /// Gems paid to the MVP; 0 when none were.
    std::int32_t mvpGems = 0;
};

/// The services a settlement reports to and hands the lobby's state to; each may be absent.
struct SettlementHooks {
    data::IPlayerDataService* playerData = nullptr;
    services::IAnalyticsService* analytics = nullptr;
    /// The localised name of a chest, for analytics.
    std::function<std::string(const data::ChestRecord&)> chestName;
};

/// Settles a match for the local player in one fixed order: tutorial bookkeeping, the rating stake, experience,
/// coins, keys, victory statistics, the battle chest and the MVP gems. Every write lands in the player database
/// in one transaction, so that a process killed part-way leaves either all of it or none (and then the open stake
/// is settled as a loss on the next start).
Settlement SettleMatch(data::DataContext& context, const MatchOutcome& outcome, const SettlementHooks& hooks);

}  // namespace ui::battle
