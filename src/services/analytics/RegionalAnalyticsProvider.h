#pragma once

#include "framework/core/ApplicationSettings.h"
#include "framework/core/DIBehaviour.h"
#include "platform/analytics/RegionalAnalyticsClient.h"
#include "services/analytics/IAnalyticsProvider.h"
#include "services/backend/IBackendService.h"

namespace services {

/// The player record as the regional analytics reads it.
class IRegionalAnalyticsPlayer {
public:
    virtual ~IRegionalAnalyticsPlayer() = default;
    /// The player table has loaded its current record.
    virtual bool IsPlayerRecordLoaded() const = 0;
    virtual int playerLevel() const = 0;
    virtual std::string backendId() const = 0;
    virtual int battleCount() const = 0;
    virtual float paidTotal() const = 0;
    virtual std::string relayNetworkRegion() const = 0;
    virtual int playerRating() const = 0;
    virtual int playerRank() const = 0;
    virtual int gems() const = 0;
    virtual int coins() const = 0;
    virtual int skillPoints() const = 0;
    virtual int GetFreeChestSlotCount() const = 0;
};

/// Reports battles, currency flows, the tutorial, chests, cards, videos, skills and purchases to the regional
/// analytics service, each event with the player's profile.
class RegionalAnalyticsProvider final : public framework::DIBehaviour, public IAnalyticsProvider {
public:
    TL_OWN_FRAME_STEPS(RegionalAnalyticsProvider)

    void initialize() override;

    void AddMatchFirstSpawn(const std::string& arena, bool withBot, int rank, const std::string& tankName) override;
    void AddCoins(int count, IncomeMoneyReasons reason) override;
    void AddGems(int count, IncomeMoneyReasons reason) override;
    void AddSkillPoints(int count, IncomeMoneyReasons reason) override;
    void SpentCoins(int count, int deltaCount, OutcomeMoneyReasons reason) override;
    void SpentGems(int count, int deltaCount, OutcomeMoneyReasons reason) override;
    void SpentSkillPoints(int count, int deltaCount, OutcomeMoneyReasons reason) override;
    void TutorialStep(const std::string& stepName, int stepIndex, int fps) override;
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

    /// The item id of a gain; empty when the reason names none or no item was recorded.
    std::string GetItemIdFromIncomeMoneyReasons(IncomeMoneyReasons reason) const;
    /// The item id of a spending; empty when the reason names none or no item was recorded.
    static std::string GetItemIdFromOutcomeMoneyReasons(OutcomeMoneyReasons reason);

    /// The player's parameters that start every event; reports the profile on the way.
    platform::AnalyticsProperties GenerateDefaultDict();

private:
    engine::Routine WaitForActivation();
    void income(const char* event, int count, IncomeMoneyReasons reason);
    void outcome(const char* event, int deltaCount, OutcomeMoneyReasons reason);
    void report(const std::string& event, const platform::AnalyticsProperties& own);

    framework::Inject<framework::ApplicationSettings> _applicationSettings{this};
    framework::Inject<platform::RegionalAnalyticsClient> _client{this};
    framework::Inject<IRegionalAnalyticsPlayer> _player{this};
    framework::Inject<IBackendService> _backendService{this};
};

}  // namespace services
