#pragma once

#include "platform/device/AnswerQueue.h"
#include "platform/store/StoreClient.h"

#include <filesystem>
#include <map>

namespace platform {

/// A price of the sandbox catalogue.
struct SandboxPrice {
    double price = 0;
    std::string currency = "USD";
};

/// A store that takes no money and sends nothing anywhere: a purchase opens the sheet, and its confirmation is the
/// payment. Paid purchases that the game has not consumed are kept in a file and delivered again, so a purchase
/// survives the game being killed between payment and grant.
class SandboxStore final : public StoreClient, public PurchaseSheet {
public:
    SandboxStore(std::filesystem::path stateFile, std::map<std::string, SandboxPrice> prices);

    void addConsumable(const std::string& productId) override;
    void initialize(StoreListener& listener) override;
    bool isInitialized() const override { return _initialized; }
    std::vector<StoreProduct> products() const override;
    std::optional<StoreProduct> findProduct(const std::string& productId) const override;
    void purchase(const std::string& productId) override;
    void confirmPendingPurchase(const std::string& productId) override;
    void restorePurchases() override;
    void poll() override;

    std::optional<PurchaseSheetRequest> pendingSheet() const override;
    void confirm() override;
    void cancel() override;

    /// For tests: the next initialisation or purchase fails with this reason.
    void failInitialization(StoreInitializationFailure reason) { _initFailure = reason; }
    void failNextPurchase(PurchaseFailure reason) { _purchaseFailure = reason; }

private:
    StoreProduct* find(const std::string& productId);
    void fail(const StoreProduct& product, PurchaseFailure reason);
    void deliver(const std::string& productId);
    void deliverNow(const std::string& productId);
    void loadPaid();
    void savePaid() const;

    std::filesystem::path _stateFile;
    std::map<std::string, SandboxPrice> _prices;
    std::vector<StoreProduct> _products;
    StoreListener* _listener = nullptr;
    bool _initialized = false;
    bool _initializing = false;
    std::optional<std::string> _sheetProduct;
    /// Paid and not consumed: product id -> transaction id.
    std::map<std::string, std::string> _paid;
    std::optional<StoreInitializationFailure> _initFailure;
    std::optional<PurchaseFailure> _purchaseFailure;
    AnswerQueue _answers;
    int _transactions = 0;
};

}  // namespace platform
