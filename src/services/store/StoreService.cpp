/*
 * Carries one purchase at a time from a screen's request to the store's answer and the grant.
 * InitializePurchasing has to succeed first; buy then parks the request in _purchase, and the
 * store answers through onPurchaseFinished or onPurchaseFailed, which take it out again. The value
 * onPurchaseFinished returns decides what becomes of the purchase: Complete lets the store consume
 * it, Pending leaves it there to be handed over again. The ledger, when there is one, tells
 * purchases already granted from new ones, and _kept remembers the transaction ids of those that
 * arrived with nobody waiting.
 */
#include "services/store/StoreService.h"

#include "engine/core/Log.h"
#include "services/analytics/AnalyticState.h"

namespace services {

using engine::Log;

void StoreService::InitializePurchasing() {
    if (_initialized || _initializing || !_store) return;
    if (_catalogue)
        for (const std::string& productId : _catalogue->StoreProductIds()) _store->addConsumable(productId);
    // Set first so that an answer arriving inside the call can clear it; set afterwards, a failure
    // answered at once would leave it true and block later attempts.
    _initializing = true;
    _store->initialize(*this);
}

void StoreService::onInitialized() {
    Log::info("OnInitialized: PASS");
    _initializing = false;
    _initialized = true;
}

void StoreService::onInitializeFailed(platform::StoreInitializationFailure reason) {
    Log::info("OnInitializeFailed InitializationFailureReason:{}", platform::Name(reason));
    // With both flags false again, a later InitializePurchasing call passes its guard and tries
    // anew.
    _initializing = false;
}

void StoreService::BuyProduct(const std::string& productId, PurchaseCallback onComplete, PurchaseCallback onError) {
    buy(Purchase{productId, std::move(onComplete), std::move(onError), std::nullopt});
}

void StoreService::BuyProduct(const std::string& productId, engine::Object& owner, PurchaseCallback onComplete,
                              PurchaseCallback onError) {
    buy(Purchase{productId, std::move(onComplete), std::move(onError), engine::Ref<engine::Object>(owner)});
}

void StoreService::buy(Purchase purchase) {
    // A copy, because the request is moved into _purchase further down while the id is still
    // needed.
    const std::string productId = purchase.productId;
    const PurchaseCallback& onError = purchase.onError;
    // The refusal goes to the new request's callback; the purchase under way keeps its place and
    // its own callbacks.
    if (_purchase) {
        Log::warn("BuyProductID: FAIL. Another purchase is under way: '{}'", _purchase->productId);
        if (onError) onError(productId);
        return;
    }
    if (!_initialized) {
        Log::info("BuyProductID FAIL. Not initialized.");
        if (onError) onError(productId);
        return;
    }
    const auto product = _store->findProduct(productId);
    if (!product || !product->availableToPurchase) {
        Log::info("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        if (onError) onError(productId);
        return;
    }
    if (const auto kept = _kept.find(productId); kept != _kept.end()) {
        // Handed over before the player's save could be read; if that save holds its grant, it is consumed now
        // and this purchase is paid for anew.
        if (WasGranted(kept->second).value_or(false)) {
            Log::info("Transaction {} of '{}' was granted already: consumed", kept->second, productId);
            _store->confirmPendingPurchase(productId);
        }
        // Dropped whether or not it was consumed. An unreadable save counts as not granted in the
        // check above, so nothing is consumed on doubt.
        _kept.erase(kept);
    }
    // Stored before the store is called, because onPurchaseFinished matches its answer against
    // _purchase and would otherwise keep the purchase as unclaimed.
    _purchase = std::move(purchase);
    Log::info("Purchasing product asychronously: '{}'", productId);
    // A product paid for earlier and never granted comes back from the store without a second charge.
    _store->purchase(productId);
}

platform::PurchaseProcessing StoreService::onPurchaseFinished(const platform::StoreProduct& product) {
    const std::string& productId = product.id;
    const std::optional<bool> granted = WasGranted(product.transactionId);
    if (!granted) {
        // Without the player's save there is no telling: the store keeps the purchase, and nothing is granted.
        if (_purchase && _purchase->productId == productId) {
            // Emptying _purchase before the callback runs lets that callback start another
            // purchase without being refused.
            Purchase purchase = std::move(*std::exchange(_purchase, std::nullopt));
            if (purchase.onError && !purchase.ownerGone()) purchase.onError(productId);
        }
        return platform::PurchaseProcessing::Pending;
    }
    if (*granted) {
        // Granted before the game could tell the store: consumed now, and granted no second time.
        Log::info("Transaction {} of '{}' was granted already: consumed", product.transactionId, productId);
        if (_purchase && _purchase->productId == productId) {
            Purchase purchase = std::move(*std::exchange(_purchase, std::nullopt));
            // The waiting buyer gets the error callback, since this request granted nothing new.
            if (purchase.onError && !purchase.ownerGone()) purchase.onError(productId);
        }
        return platform::PurchaseProcessing::Complete;
    }
    // An answer for product A while B is being bought leaves B waiting; a request for A itself is
    // dropped here only when its owner is gone.
    if (!_purchase || _purchase->productId != productId || _purchase->ownerGone()) {
        if (_purchase && _purchase->productId == productId) _purchase.reset();
        // Paid in an earlier run, or for nobody waiting now: kept until the player buys that product again.
        Log::info("Purchase of '{}' kept for its next purchase", productId);
        _kept[productId] = product.transactionId;
        return platform::PurchaseProcessing::Pending;
    }
    Purchase purchase = std::move(*std::exchange(_purchase, std::nullopt));
    _kept.erase(productId);
    Log::info("Processing transaction: {}", product.transactionId);
    AnalyticState::IapAnalyticState::productId = productId;
    try {
        auto grant = [&] {
            if (purchase.onComplete) purchase.onComplete(productId);
        };
        // The ledger needs a transaction id as its key; when either is lacking, the grant runs
        // directly.
        if (_ledger && !product.transactionId.empty())
            _ledger->Grant(product.transactionId, productId, grant);
        else
            grant();
    } catch (const std::exception& error) {
        // A grant that failed was rolled back whole: the store keeps the purchase and hands it over at that
        // product's next purchase, with no second charge.
        Log::error("Processing transaction of '{}' failed: {}", productId, error.what());
        return platform::PurchaseProcessing::Pending;
    }
    // A try of its own: the grant already stands, so a failure in the bookkeeping is logged and
    // must not turn the answer into Pending, which would leave a granted purchase unconsumed.
    try {
        recordPayment(productId);
    } catch (const std::exception& error) {
        Log::error("Recording the payment for '{}' failed: {}", productId, error.what());
    }
    return platform::PurchaseProcessing::Complete;
}

// Three answers: true or false from the ledger, and nothing when reading it throws. Having no
// ledger counts as false, so a game without one can still grant.
std::optional<bool> StoreService::WasGranted(const std::string& transactionId) const {
    if (!_ledger) return false;
    try {
        return _ledger->WasGranted(transactionId);
    } catch (const std::exception& error) {
        Log::error("Reading the granted transactions failed: {}", error.what());
        return std::nullopt;
    }
}

void StoreService::recordPayment(const std::string& productId) {
    const auto product = GetProductById(productId);
    // A product that is not found counts as price 0 and leaves the total unchanged. With 4.99 on
    // record, a purchase at 1.99 brings it to about 6.98.
    const float price = product ? static_cast<float>(product->localizedPrice) : 0.0f;
    const std::string currency = product ? product->isoCurrencyCode : std::string();
    if (_analyticsService) {
        _analyticsService->Transaction(productId, currency, price);
        _analyticsService->Revenue(productId, 1, price);
    }
    if (_totals) {
        _totals->setPaidTotal(_totals->paidTotal() + price);
        _totals->setPaidCurrency(currency);
        _totals->SavePlayerRecord();
    }
}

void StoreService::onPurchaseFailed(const platform::StoreProduct& product, platform::PurchaseFailure reason) {
    // A failure reported for another product leaves the waiting request alone and is only logged.
    if (_purchase && _purchase->productId == product.storeSpecificId) {
        Purchase purchase = std::move(*std::exchange(_purchase, std::nullopt));
        if (purchase.onError && !purchase.ownerGone()) purchase.onError(product.storeSpecificId);
    }
    Log::info("OnPurchaseFailed: FAIL. Product: '{}', PurchaseFailureReason: {}", product.storeSpecificId,
              platform::Name(reason));
}

void StoreService::RestorePurchases() {
    if (!_initialized) {
        Log::info("RestorePurchases FAIL. Not initialized.");
        return;
    }
    _store->restorePurchases();
}

std::vector<platform::StoreProduct> StoreService::ProductList() const {
    return _initialized ? _store->products() : std::vector<platform::StoreProduct>{};
}

std::optional<platform::StoreProduct> StoreService::GetProductById(const std::string& productId) const {
    if (!_initialized) return std::nullopt;
    return _store->findProduct(productId);
}

}  // namespace services
