#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// A product as the store offers it.
struct StoreProduct {
    std::string id;
    std::string storeSpecificId;
    bool availableToPurchase = false;
    std::string transactionId;  ///< Set once bought.
    double localizedPrice = 0;  ///< Decimal price in the currency below.
    std::string localizedPriceString;
    std::string isoCurrencyCode;
};

enum class StoreInitializationFailure { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailure {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
/// What the game did with a finished purchase: consumed it, or keep it to be delivered again.
enum class PurchaseProcessing { Complete, Pending };

std::string_view Name(StoreInitializationFailure reason);
std::string_view Name(PurchaseFailure reason);

/// Receives the store's answers, on the main thread.
class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void onInitialized() = 0;
    virtual void onInitializeFailed(StoreInitializationFailure reason) = 0;
    /// Called exactly once for each finished purchase (and again after a restart for one left Pending).
    virtual PurchaseProcessing onPurchaseFinished(const StoreProduct& product) = 0;
    /// Called exactly once for each purchase that fails; a cancel is a failure.
    virtual void onPurchaseFailed(const StoreProduct& product, PurchaseFailure reason) = 0;
};

/// The in-app purchase module: consumable products, purchases with callbacks, localised prices.
class StoreClient {
public:
    virtual ~StoreClient() = default;
    /// Declares a consumable product; only before initialize.
    virtual void addConsumable(const std::string& productId) = 0;
    /// Answers through the listener in a later poll. The listener must outlive the client.
    virtual void initialize(StoreListener& listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual std::vector<StoreProduct> products() const = 0;
    virtual std::optional<StoreProduct> findProduct(const std::string& productId) const = 0;
    /// Starts a purchase; it ends in exactly one finished or failed callback.
    virtual void purchase(const std::string& productId) = 0;
    /// Completes a purchase that the game left Pending.
    virtual void confirmPendingPurchase(const std::string& productId) = 0;
    /// Restoring earlier purchases is a feature of other platforms only.
    virtual void restorePurchases() = 0;
    virtual void poll() = 0;
};

/// What the purchase sheet shows while a purchase waits for the player.
struct PurchaseSheetRequest {
    std::string productId;
    std::string priceText;
    std::string notice;  ///< Says that this is a sandbox and no money is taken.
};

/// The purchase sheet as the interface layer presents it.
class PurchaseSheet {
public:
    virtual ~PurchaseSheet() = default;
    virtual std::optional<PurchaseSheetRequest> pendingSheet() const = 0;
    virtual void confirm() = 0;
    virtual void cancel() = 0;
};

}  // namespace platform
