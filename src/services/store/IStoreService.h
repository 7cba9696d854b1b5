#pragma once

#include "engine/core/Object.h"
#include "framework/core/Service.h"
#include "platform/store/StoreClient.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

/// Called with the product id.
using PurchaseCallback = std::function<void(const std::string& productId)>;

/// Real-money purchases of the game's consumable products.
class IStoreService {
public:
    virtual ~IStoreService() = default;
    /// Declares the catalogue to the store, once.
    virtual void InitializePurchasing() = 0;
    /// Exactly one of the two callbacks runs, once. A purchase started while another is unanswered is refused
    /// through its own error callback.
    virtual void BuyProduct(const std::string& productId, PurchaseCallback onComplete, PurchaseCallback onError) = 0;
    /// The same for a screen: once `owner` is destroyed its callbacks are skipped, and a purchase paid after that
    /// waits for the next purchase of its product instead of being consumed for nobody.
    virtual void BuyProduct(const std::string& productId, engine::Object& owner, PurchaseCallback onComplete,
                            PurchaseCallback onError) = 0;
    virtual void RestorePurchases() = 0;
    /// Empty before the store is initialised.
    virtual std::vector<platform::StoreProduct> ProductList() const = 0;
    virtual std::optional<platform::StoreProduct> GetProductById(const std::string& productId) const = 0;
};

/// The product ids the store sells, in the order they are declared: the shop's currency, key and tank packs, then
/// the starter packs and the rank offers.
class IStoreCatalogue {
public:
    virtual ~IStoreCatalogue() = default;
    virtual std::vector<std::string> StoreProductIds() const = 0;
};

/// The player record's totals of real money paid.
class IPurchaseTotals {
public:
    virtual ~IPurchaseTotals() = default;
    virtual float paidTotal() const = 0;
    virtual void setPaidTotal(float total) = 0;
    virtual void setPaidCurrency(const std::string& isoCode) = 0;
    virtual void SavePlayerRecord() = 0;
};

/// The purchases already granted, by the store's transaction id, kept in the player's own save. The store keeps a
/// purchase until the game says it was consumed; a game killed after the grant and before that word gets the same
/// purchase handed over again, and this is how it knows not to grant it twice.
class IPurchaseLedger {
public:
    virtual ~IPurchaseLedger() = default;
    virtual bool WasGranted(const std::string& transactionId) const = 0;
    /// Runs `grant` and keeps the transaction id with it in one commit; throws, keeping neither, when either fails.
    virtual void Grant(const std::string& transactionId, const std::string& productId, const std::function<void()>& grant) = 0;
};

}  // namespace services
