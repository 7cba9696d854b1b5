/*
 * Declares the provider that forwards a chosen part of the game's events to the product-analytics
 * client. Hooks it doesn't override, such as AddCoins or Matchmaking, keep the empty base version
 * and send nothing. The injected client is reached through a raw pointer that initialize fills, so
 * event calls depend on that step.
 */
#pragma once

#include "framework/core/ApplicationSettings.h"
#include "framework/core/DIBehaviour.h"
#include "platform/analytics/ProductAnalyticsClient.h"
#include "services/analytics/IAnalyticsProvider.h"

namespace services {

/// Reports progress, purchases and the start-up and tutorial funnels to the product-analytics service.
class ProductAnalyticsProvider final : public framework::DIBehaviour, public IAnalyticsProvider {
public:
    TL_OWN_FRAME_STEPS(ProductAnalyticsProvider)

    void initialize() override;

    void BuyChestInShop(const std::string& chestName) override;
    void Revenue(const std::string& productId, int count, float cost) override;
    void UpgradeTank(const std::string& tankName, int levelUpgrade) override;
    void SetUserFirstLoginDate() override;
    void SetUserLevel(int level) override;
    void SetUserRank(int rank) override;
    void AddMatchResult(const std::string& arena, bool withBot, int rank) override;
    void AddMatchEnter(const std::string& arena, bool withBot, int rank) override;
    void AddMatchFirstSpawn(const std::string& arena, bool withBot, int rank, const std::string& tankName) override;
    // Unlike the regional provider, this one reports count and leaves deltaCount unused.
    void SpentCoins(int count, int deltaCount, OutcomeMoneyReasons outcomeMoneyReason) override;
    void SpentGems(int count, int deltaCount, OutcomeMoneyReasons outcomeMoneyReason) override;
    void TutorialStep(const std::string& stepName, int stepIndex, int fps) override;
    void EnterNameStep() override;
    void GameLoader(int step) override;
    void GameLoaderMessage(const std::string& message) override;
    void TutorialFinish() override;

private:
    framework::Inject<framework::ApplicationSettings> _applicationSettings{this};
    framework::Inject<platform::ProductAnalyticsClient> _client{this};
    // Null until initialize copies the address out of _client. It is not an owning pointer:
    // nothing here deletes it, and it must not be used after the client is gone.
    platform::ProductAnalyticsClient* _productAnalytics = nullptr;
};

}  // namespace services
