#pragma once

#include "engine/core/Ref.h"
#include "services/analytics/IAnalyticsService.h"
#include "services/store/IStoreService.h"

#include <map>
#include <optional>
#include <string>

namespace services {

class StoreService final : public framework::Service, public IStoreService, public platform::StoreListener {
public:
    TL_OWN_FRAME_STEPS(StoreService)

    TL_INJECTION_ALIAS(IStoreService)

    void InitializePurchasing() override;
    void BuyProduct(const std::string& productId, PurchaseCallback onComplete, PurchaseCallback onError) override;
    void BuyProduct(const std::string& productId, engine::Object& owner, PurchaseCallback onComplete,
                    PurchaseCallback onError) override;
    void RestorePurchases() override;
    std::vector<platform::StoreProduct> ProductList() const override;
    std::optional<platform::StoreProduct> GetProductById(const std::string& productId) const override;

    bool IsInitialized() const { return _initialized; }

    void onInitialized() override;
    void onInitializeFailed(platform::StoreInitializationFailure reason) override;
    platform::PurchaseProcessing onPurchaseFinished(const platform::StoreProduct& product) override;
    void onPurchaseFailed(const platform::StoreProduct& product, platform::PurchaseFailure reason) override;

private:
    /// The purchase under way, with the callbacks of the screen that started it.
    struct Purchase {
        std::string productId;
        PurchaseCallback onComplete;
        PurchaseCallback onError;
        /// The screen that asked, when it said so.
        std::optional<engine::Ref<engine::Object>> owner;
        bool ownerGone() const { return owner && !*owner; }
    };

    void buy(Purchase purchase);
    void recordPayment(const std::string& productId);
    /// Whether the player's save holds the transaction's grant; nothing when it cannot be read.
    std::optional<bool> WasGranted(const std::string& transactionId) const;

    framework::Inject<platform::StoreClient> _store{this};
    framework::Inject<IStoreCatalogue> _catalogue{this};
    framework::Inject<IPurchaseTotals> _totals{this};
    framework::Inject<IAnalyticsService> _analyticsService{this};
    /// Last: a game without a player database leaves it unfilled and grants as before.
    framework::Inject<IPurchaseLedger> _ledger{this};

    bool _initialized = false;
    bool _initializing = false;
    std::optional<Purchase> _purchase;
    /// Purchases the store handed over with nobody waiting, by product: their transaction ids.
    std::map<std::string, std::string> _kept;
};

}  // namespace services
