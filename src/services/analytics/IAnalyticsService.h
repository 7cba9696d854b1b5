/*
 * Declares the calls through which game code reports events, without exposing any provider or its
 * client. The calls mirror the hooks of IAnalyticsProvider, but here they are pure, so an
 * implementation must define them all. An event added to one interface needs its counterpart in
 * the other before it can travel from game code to a provider. Nothing is returned, so callers
 * can't learn whether an event was sent.
 */
#pragma once

#include "framework/core/Service.h"
#include "services/analytics/AnalyticsTypes.h"

#include <string>

namespace services {

/// The one place through which the game reports what the player does; each event goes to every analytics provider.
class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;
    virtual void BuyChestInShop(const std::string& chestName) = 0;
    // The price is a float; providers turn it into text or pass it through WireAmount before it
    // leaves, so callers hand it over unrounded.
    virtual void Revenue(const std::string& productId, int count, float cost) = 0;
    virtual void GetNewTank(const std::string& tankName) = 0;
    virtual void UpgradeTank(const std::string& tankName, int levelUpgrade) = 0;
    virtual void SetUserFirstLoginDate() = 0;
    virtual void SetUserLastLoginDate() = 0;
    virtual void SetUserLevel(int level) = 0;
    virtual void SetUserExp(int exp) = 0;
    virtual void SetUserRaiting(int raiting) = 0;
    virtual void SetUserRank(int rank) = 0;
    virtual void AddMatchResult(const std::string& arena, bool withBot, int rank) = 0;
    virtual void AddMatchEnter(const std::string& arena, bool withBot, int rank) = 0;
    virtual void AddMatchFirstSpawn(const std::string& arena, bool withBot, int rank, const std::string& tankName) = 0;
    virtual void AddVictoryArena(const std::string& arena, int side, bool withBot, int rank) = 0;
    virtual void AddSpawnTank(const std::string& tankName, int upgradeLevel, int side, bool withBot, int rank) = 0;
    virtual void AddVictoryTank(const std::string& tankName, int upgradeLevel, int side, bool withBot, int rank) = 0;
    virtual void SetCoins(int count) = 0;
    virtual void SetGems(int count) = 0;
    // Pass the amount gained, above zero: the regional provider drops a gain of zero or less. The
    // reason also selects the item id that the provider attaches.
    virtual void AddCoins(int count, IncomeMoneyReasons incomeMoneyReasons) = 0;
    virtual void AddGems(int count, IncomeMoneyReasons incomeMoneyReasons) = 0;
    virtual void AddSkillPoints(int count, IncomeMoneyReasons incomeMoneyReasons) = 0;
    // Pass deltaCount as a positive amount even though it is a spending. The regional provider
    // ignores zero and negative values and reverses the sign itself, so 50 is reported as -50.
    virtual void SpentCoins(int count, int deltaCount, OutcomeMoneyReasons outcomeMoneyReason) = 0;
    virtual void SpentGems(int count, int deltaCount, OutcomeMoneyReasons outcomeMoneyReason) = 0;
    virtual void SpentSkillPoints(int count, int deltaCount, OutcomeMoneyReasons outcomeMoneyReason) = 0;
    // Carries no frame rate, although the provider hook of the same name takes one as its third
    // argument.
    virtual void TutorialStep(const std::string& stepName, int stepIndex) = 0;
    virtual void EnterNameStep() = 0;
    virtual void GameLoader(int step) = 0;
    virtual void GameLoaderMessage(const std::string& message) = 0;
    virtual void TutorialFinish() = 0;
    virtual void Matchmaking(int waitTime, MatchMakingResult matchMakingResult) = 0;
    virtual void PlayerBattleFinish() = 0;
    virtual void SendTankInfo() = 0;
    virtual void GetChest(const std::string& chestName) = 0;
    virtual void OpenChest(const std::string& chestName) = 0;
    virtual void GetCards(const std::string& tankName, int count, const std::string& source) = 0;
    virtual void VideoAdsWatch(const std::string& source, const std::string& result) = 0;
    virtual void SkillTreeUpgrade(const std::string& skillName, const std::string& branchName, int level) = 0;
    virtual void Transaction(const std::string& productId, const std::string& currency, float price) = 0;
};

}  // namespace services
