#pragma once

#include "data/services/DBDataService.h"
#include "framework/core/Injection.h"
#include "framework/core/Service.h"
#include "framework/ui/IWindowAnalytics.h"
#include "services/analytics/IAnalyticsProvider.h"
#include "services/analytics/IAnalyticsService.h"

#include <array>
#include <functional>
#include <vector>

namespace services {

/// Reports what the player does: every event goes, in order, to the attribution, product-analytics and regional
/// providers, each of which sends what it cares about. When it runs it also listens to the player tables' change
/// events, keeps the open windows for the analytic state, and keeps the last hundred frame times for the frame
/// rate that each tutorial step reports.
class AnalyticsService final : public framework::Service, public IAnalyticsService, public framework::IWindowAnalytics {
public:
    TL_OWN_FRAME_STEPS(AnalyticsService)

    static constexpr int kDeltaTimeHistoryLength = 100;

    void registerInjection(framework::InjectionMap& map) override;
    void Run() override;

    /// 100 frames over the seconds the last hundred took, rounded half to even; a frame not yet seen counts 0 s.
    int GetAverageFPS() const;
    int GetCurrentFPS() const;
    const std::vector<IAnalyticsProvider*>& providers() const { return _providers; }

    void BuyChestInShop(const std::string& chestName) override;
    void Revenue(const std::string& productId, int count, float cost) override;
    void GetNewTank(const std::string& tankName) override;
    void UpgradeTank(const std::string& tankName, int levelUpgrade) override;
    void SetUserFirstLoginDate() override;
    void SetUserLastLoginDate() override;
    void SetUserLevel(int level) override;
    void SetUserExp(int exp) override;
    void SetUserRaiting(int raiting) override;
    void SetUserRank(int rank) override;
    void AddMatchResult(const std::string& arena, bool withBot, int rank) override;
    void AddMatchEnter(const std::string& arena, bool withBot, int rank) override;
    void AddMatchFirstSpawn(const std::string& arena, bool withBot, int rank, const std::string& tankName) override;
    void AddVictoryArena(const std::string& arena, int side, bool withBot, int rank) override;
    void AddSpawnTank(const std::string& tankName, int upgradeLevel, int side, bool withBot, int rank) override;
    void AddVictoryTank(const std::string& tankName, int upgradeLevel, int side, bool withBot, int rank) override;
    void SetCoins(int count) override;
    void SetGems(int count) override;
    void AddCoins(int count, IncomeMoneyReasons reason) override;
    void AddGems(int count, IncomeMoneyReasons reason) override;
    void AddSkillPoints(int count, IncomeMoneyReasons reason) override;
    void SpentCoins(int count, int deltaCount, OutcomeMoneyReasons reason) override;
    void SpentGems(int count, int deltaCount, OutcomeMoneyReasons reason) override;
    void SpentSkillPoints(int count, int deltaCount, OutcomeMoneyReasons reason) override;
    void TutorialStep(const std::string& stepName, int stepIndex) override;
    void EnterNameStep() override;
    void GameLoader(int step) override;
    void GameLoaderMessage(const std::string& message) override;
    void TutorialFinish() override;
    void Matchmaking(int waitTime, MatchMakingResult result) override;
    void PlayerBattleFinish() override;
    void SendTankInfo() override;
    void GetChest(const std::string& chestName) override;
    void OpenChest(const std::string& chestName) override;
    void GetCards(const std::string& tankName, int count, const std::string& source) override;
    void VideoAdsWatch(const std::string& source, const std::string& result) override;
    void SkillTreeUpgrade(const std::string& skillName, const std::string& branchName, int level) override;
    void Transaction(const std::string& productId, const std::string& currency, float price) override;

    void SetWindowName(const std::string& objectName) override;
    void RemoveWindowName(const std::string& objectName) override;

protected:
    /// Keeps the frame time of every frame, from the first on.
    void update() override;
    void onDestroy() override;

private:
    template <class Event>
    void fanOut(Event&& event) {
        for (IAnalyticsProvider* provider : _providers) event(*provider);
    }
    void bindTableEvents();

    framework::Inject<data::IDBDataService> _dbData{this};
    std::vector<IAnalyticsProvider*> _providers;
    std::vector<std::function<void()>> _unbind;
    std::array<float, kDeltaTimeHistoryLength> _deltaTimeHistory{};
    int _deltaTimeHistoryIndex = 0;
};

}  // namespace services
