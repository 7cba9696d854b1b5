/*
 * Gives each outside analytics service a common set of event hooks with empty bodies, so a
 * provider overrides just the events it reports and inherits silence for the rest. Set-up is the
 * exception: initialize is pure, so a concrete provider has to define it. The hooks return
 * nothing, which leaves a caller no result to check. Parameters are unnamed here because the empty
 * bodies don't use them; the overriding classes give them names.
 */
#pragma once

#include "services/analytics/AnalyticsTypes.h"

#include <string>

namespace services {

/// One outside analytics service as the analytics service feeds it. Every event arrives here; a provider that does
/// not report an event leaves it empty, which is what this base does.
class IAnalyticsProvider {
public:
    virtual ~IAnalyticsProvider() = default;
    // Has to run before the event hooks, because a provider may obtain its client here:
    // ProductAnalyticsProvider holds a null client pointer until then.
    virtual void initialize() = 0;
    virtual void BuyChestInShop(const std::string&) {}
    virtual void Revenue(const std::string&, int, float) {}
    virtual void GetNewTank(const std::string&) {}
    virtual void UpgradeTank(const std::string&, int) {}
    virtual void SetUserFirstLoginDate() {}
    virtual void SetUserLastLoginDate() {}
    virtual void SetUserLevel(int) {}
    virtual void SetUserExp(int) {}
    virtual void SetUserRaiting(int) {}
    virtual void SetUserRank(int) {}
    virtual void AddMatchResult(const std::string&, bool, int) {}
    virtual void AddMatchEnter(const std::string&, bool, int) {}
    virtual void AddMatchFirstSpawn(const std::string&, bool, int, const std::string&) {}
    virtual void AddVictoryArena(const std::string&, int, bool, int) {}
    virtual void AddSpawnTank(const std::string&, int, int, bool, int) {}
    virtual void AddVictoryTank(const std::string&, int, int, bool, int) {}
    virtual void SetCoins(int) {}
    virtual void SetGems(int) {}
    virtual void AddCoins(int, IncomeMoneyReasons) {}
    virtual void AddGems(int, IncomeMoneyReasons) {}
    virtual void AddSkillPoints(int, IncomeMoneyReasons) {}
    // The first number is the count and the second the deltaCount. Providers differ in which they
    // use: the product one stores the first, the regional one reports the second.
    virtual void SpentCoins(int, int, OutcomeMoneyReasons) {}
    virtual void SpentGems(int, int, OutcomeMoneyReasons) {}
    virtual void SpentSkillPoints(int, int, OutcomeMoneyReasons) {}
    // Takes the step name, its index and a frame rate; the matching call in IAnalyticsService has
    // no frame rate.
    virtual void TutorialStep(const std::string&, int, int) {}
    virtual void EnterNameStep() {}
    virtual void GameLoader(int) {}
    virtual void GameLoaderMessage(const std::string&) {}
    virtual void TutorialFinish() {}
    virtual void Matchmaking(int, MatchMakingResult) {}
    virtual void PlayerBattleFinish() {}
    virtual void SendTankInfo() {}
    virtual void GetChest(const std::string&) {}
    virtual void OpenChest(const std::string&) {}
    virtual void GetCards(const std::string&, int, const std::string&) {}
    virtual void VideoAdsWatch(const std::string&, const std::string&) {}
    virtual void SkillTreeUpgrade(const std::string&, const std::string&, int) {}
    virtual void Transaction(const std::string&, const std::string&, float) {}
};

}  // namespace services
