#pragma once

#include "framework/core/Service.h"
#include "services/analytics/RegionalAnalyticsProvider.h"
#include "services/store/IStoreService.h"

namespace data {
struct DataContext;
class UserRecord;
}  // namespace data

namespace app {

/// The player record as the analytics and the store read and write it, over the player database.
class PlayerRecordAdapters final : public framework::Service,
                                   public services::IRegionalAnalyticsPlayer,
                                   public services::IPurchaseTotals,
                                   public services::IPurchaseLedger {
public:
    TL_OWN_FRAME_STEPS(PlayerRecordAdapters)

    void registerInjection(framework::InjectionMap& map) override;
    void attach(data::DataContext& context) { _context = &context; }

    bool IsPlayerRecordLoaded() const override;
    int playerLevel() const override;
    std::string backendId() const override;
    int battleCount() const override;
    float paidTotal() const override;
    std::string relayNetworkRegion() const override;
    int playerRating() const override;
    int playerRank() const override;
    int gems() const override;
    int coins() const override;
    int skillPoints() const override;
    int GetFreeChestSlotCount() const override;

    void setPaidTotal(float total) override;
    void setPaidCurrency(const std::string& isoCode) override;
    void SavePlayerRecord() override;

    bool WasGranted(const std::string& transactionId) const override;
    void Grant(const std::string& transactionId, const std::string& productId, const std::function<void()>& grant) override;

private:
    /// The current record once the player database has loaded it; null before.
    data::UserRecord* record() const;

    data::DataContext* _context = nullptr;
};

}  // namespace app
