#pragma once

#include "framework/core/Injection.h"
#include "framework/core/Service.h"
#include "services/offers/IOffersService.h"
#include "services/offers/OffersSettings.h"

#include <functional>
#include <optional>

namespace data {
struct DataContext;
}

namespace services {

/// The special offers as they run: started when the game asks, listed by priority while their hours last, ended when
/// bought or expired, and remembered in the player record across restarts.
class OffersService final : public framework::Service, public IOffersService {
public:
    TL_OWN_FRAME_STEPS(OffersService)

    void registerInjection(framework::InjectionMap& map) override;

    framework::OffersOptions& OffersOptionsObject() override { return options(); }
    OffersOptions& options();
    void InitOfferOptions() override;
    void SaveOptions() override;
    std::vector<std::shared_ptr<OfferInfo>> GetCurrentOffers() override;
    void StartStarterPackOffer() override;
    void StartDoubleStarterPackOffer() override;
    void StartRankOffer(int rank) override;

    std::shared_ptr<OfferInfo> LastOffer() const override { return _lastOffer; }
    void setLastOffer(std::shared_ptr<OfferInfo> offer) override { _lastOffer = std::move(offer); }
    int& BuyedCoinsCount() override { return _buyedCoinsCount; }
    int& BuyedGemsCount() override { return _buyedGemsCount; }
    int& BuyedCardId() override { return _buyedCardId; }
    int& BuyedCardsCount() override { return _buyedCardsCount; }

    /// Unix seconds as the offers count them; the game's own clock unless a test sets another.
    void setClock(std::function<std::int64_t()> now) { _now = std::move(now); }

protected:
    std::optional<std::vector<framework::NotificationType>> observedNotifications() const override;
    void onNotification(framework::NotificationType type, const framework::NotificationParams& params) override;

private:
    /// Stamps `offer` as started in `start` unless it was bought once already; false when that ends the operation.
    bool startOffer(OfferInfo& offer, std::int64_t& start, bool* bought);
    static bool Ended(const OfferInfo& offer, std::int64_t elapsed);
    std::int64_t now() const;

    framework::Inject<OffersSettings> _offersSettings{this};
    framework::Inject<data::DataContext> _data{this};
    std::optional<OffersOptions> _offersOptions;
    std::shared_ptr<OfferInfo> _lastOffer;
    int _buyedCoinsCount = 0, _buyedGemsCount = 0, _buyedCardId = 0, _buyedCardsCount = 0;
    std::function<std::int64_t()> _now;
};

}  // namespace services
