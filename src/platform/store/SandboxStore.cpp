/*
 * Simulates an in-app store: it offers declared products at configured prices, opens a sheet for a
 * purchase and records the payment when the sheet is confirmed. A product id goes into
 * _sheetProduct, then into _paid, and leaves _paid once the listener answers Complete or the game
 * calls confirmPendingPurchase. Listener calls run from tasks queued in _answers, so they happen
 * in poll and not inside the call that caused them. Products must be declared before initialize,
 * and purchases fail until the queued initialisation has succeeded. _paid is mirrored in the state
 * file, which the constructor reads back.
 */
#include "platform/store/SandboxStore.h"

#include "engine/core/Log.h"
#include "platform/device/Files.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <chrono>

namespace platform {

std::string_view Name(StoreInitializationFailure reason) {
    switch (reason) {
        case StoreInitializationFailure::PurchasingUnavailable: return "PurchasingUnavailable";
        case StoreInitializationFailure::NoProductsAvailable: return "NoProductsAvailable";
        case StoreInitializationFailure::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

std::string_view Name(PurchaseFailure reason) {
    switch (reason) {
        case PurchaseFailure::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailure::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailure::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailure::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailure::UserCancelled: return "UserCancelled";
        case PurchaseFailure::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailure::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailure::Unknown: return "Unknown";
    }
    return "Unknown";
}

SandboxStore::SandboxStore(std::filesystem::path stateFile, std::map<std::string, SandboxPrice> prices)
    : _stateFile(std::move(stateFile)), _prices(std::move(prices)) {
    loadPaid();
}

void SandboxStore::addConsumable(const std::string& productId) {
    if (_initialized || _initializing || find(productId)) return;
    StoreProduct product;
    product.id = product.storeSpecificId = productId;
    // A product without a configured price is still listed but stays unavailable, and purchase
    // refuses it with ProductUnavailable. With a price of 0.5 and the currency EUR the text
    // becomes "0.50 EUR".
    if (const auto price = _prices.find(productId); price != _prices.end()) {
        product.availableToPurchase = true;
        product.localizedPrice = price->second.price;
        product.isoCurrencyCode = price->second.currency;
        product.localizedPriceString = fmt::format("{:.2f} {}", price->second.price, price->second.currency);
    }
    _products.push_back(std::move(product));
}

void SandboxStore::initialize(StoreListener& listener) {
    if (_initialized || _initializing) return;
    _listener = &listener;
    _initializing = true;
    _answers.post([this] {
        // Cleared before the outcome is known, so after a failure the game may add products and
        // call initialize again.
        _initializing = false;
        if (const auto failure = std::exchange(_initFailure, std::nullopt)) return _listener->onInitializeFailed(*failure);
        if (_products.empty()) return _listener->onInitializeFailed(StoreInitializationFailure::NoProductsAvailable);
        _initialized = true;
        _listener->onInitialized();
        // Paid before the last run ended and never consumed: hand them over again.
        std::vector<std::string> paid;
        // The ids are copied first because deliverNow erases from _paid, which would invalidate
        // the iterator of a loop over it.
        for (const auto& [productId, transaction] : _paid) paid.push_back(productId);
        for (const auto& productId : paid) deliverNow(productId);
    });
}

std::vector<StoreProduct> SandboxStore::products() const { return _initialized ? _products : std::vector<StoreProduct>{}; }

std::optional<StoreProduct> SandboxStore::findProduct(const std::string& productId) const {
    if (!_initialized) return std::nullopt;
    for (const auto& product : _products)
        if (product.id == productId) return product;
    return std::nullopt;
}

StoreProduct* SandboxStore::find(const std::string& productId) {
    for (auto& product : _products)
        if (product.id == productId) return &product;
    return nullptr;
}

void SandboxStore::purchase(const std::string& productId) {
    StoreProduct* product = find(productId);
    StoreProduct unknown;
    unknown.id = unknown.storeSpecificId = productId;
    // The order of the checks decides the reason: a second purchase while the sheet is open
    // reports ExistingPurchasePending and does not use up an injected failure.
    if (!_initialized || !_listener) return fail(unknown, PurchaseFailure::PurchasingUnavailable);
    if (!product || !product->availableToPurchase) return fail(unknown, PurchaseFailure::ProductUnavailable);
    if (_sheetProduct) return fail(*product, PurchaseFailure::ExistingPurchasePending);
    if (const auto failure = std::exchange(_purchaseFailure, std::nullopt)) return fail(*product, *failure);
    // Paid already and not yet consumed: finish that purchase instead of charging again.
    if (_paid.count(productId)) return deliver(productId);
    _sheetProduct = productId;
}

void SandboxStore::confirmPendingPurchase(const std::string& productId) {
    if (_paid.erase(productId)) savePaid();
}

void SandboxStore::restorePurchases() {
    engine::Log::info("RestorePurchases FAIL. Not supported on this platform. Current = Sandbox");
}

void SandboxStore::poll() { _answers.poll("Store"); }

std::optional<PurchaseSheetRequest> SandboxStore::pendingSheet() const {
    if (!_sheetProduct) return std::nullopt;
    for (const auto& product : _products)
        if (product.id == *_sheetProduct)
            return PurchaseSheetRequest{product.id, product.localizedPriceString, "Sandbox store: no money is taken."};
    return std::nullopt;
}

void SandboxStore::confirm() {
    if (!_sheetProduct) return;
    const std::string productId = *std::exchange(_sheetProduct, std::nullopt);
    const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
    // The clock value separates runs, since the counter starts again at 0 in each; the counter
    // separates payments made within one clock tick.
    _paid[productId] = fmt::format("sandbox-{}-{}", stamp, ++_transactions);
    // Durable before the game hears of it, so that a kill before the grant delivers it at the next start.
    savePaid();
    deliver(productId);
}

void SandboxStore::cancel() {
    if (!_sheetProduct) return;
    const std::string productId = *std::exchange(_sheetProduct, std::nullopt);
    // find cannot come back empty here: the sheet opens only for a declared product, and none is
    // ever removed.
    fail(*find(productId), PurchaseFailure::UserCancelled);
}

void SandboxStore::fail(const StoreProduct& product, PurchaseFailure reason) {
    // The product is captured by copy because purchase may pass a local that is gone when poll
    // runs the task.
    _answers.post([this, product, reason] {
        if (_listener) _listener->onPurchaseFailed(product, reason);
    });
}

void SandboxStore::deliver(const std::string& productId) {
    _answers.post([this, productId] { deliverNow(productId); });
}

void SandboxStore::deliverNow(const std::string& productId) {
    // The payment is looked up when the task runs, so one consumed since it was queued is not
    // granted again.
    const auto paid = _paid.find(productId);
    StoreProduct* product = find(productId);
    if (paid == _paid.end() || !product || !_listener) return;
    product->transactionId = paid->second;
    const StoreProduct delivered = *product;
    // Pending leaves the entry in _paid: it is delivered again by the next purchase of that
    // product, without a sheet, or after the next start.
    if (_listener->onPurchaseFinished(delivered) == PurchaseProcessing::Complete) {
        _paid.erase(productId);
        savePaid();
    }
}

void SandboxStore::loadPaid() {
    const auto text = ReadWholeFile(_stateFile);
    if (!text) return;
    const auto stored = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (!stored.is_object()) return;
    // Entries for products not declared in this run are kept too: deliverNow skips them and
    // savePaid writes them back.
    for (const auto& [productId, transaction] : stored.items())
        if (transaction.is_string()) _paid[productId] = transaction.get<std::string>();
}

void SandboxStore::savePaid() const {
    try {
        WriteFileAtomically(_stateFile, nlohmann::json(_paid).dump());
    } catch (const std::exception& error) {
        engine::Log::error("Store: {}", error.what());
    }
}

}  // namespace platform
