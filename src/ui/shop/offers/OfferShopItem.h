#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "services/offers/IOffersService.h"
#include "services/store/IStoreService.h"
#include "ui/shop/offers/OfferContent.h"
#include "ui/shop/offers/OfferPurchase.h"

#include <functional>
#include <memory>

namespace ui::shop {

/// The tile of one offer in the shop's offers section and in the double starter-pack screen: the offer's contents,
/// its countdown and its price, sold through the store. It removes itself once bought or once its time is up.
/// Made from the offer's `shopItemPrefab`; the maker calls InitWithData right after.
class OfferShopItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(OfferShopItem)

    void describe(engine::Fields& fields) override;

    /// Shows `offer`; `noTimer` leaves the countdown to the screen around the tile.
    void InitWithData(std::shared_ptr<services::OfferInfo> offer, bool noTimer);
    void OnBuyButtonClick();

    /// Runs after a purchase, once the tile has removed itself; none for the shop's tiles.
    std::function<void()> OnPurchasingComplete;
    /// The buy button's group, dimmed when the offer counts as bought.
    engine::CanvasGroup* buyButton() const { return _buyButton.getOrNull(); }
    const std::shared_ptr<services::OfferInfo>& offer() const { return _offerInfo; }

protected:
    void onAppInitialized() override;

private:
    OfferServices purchaseServices();

    OfferContent _content;
    engine::Ref<engine::CanvasGroup> _buyButton;
    std::shared_ptr<services::OfferInfo> _offerInfo;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<services::IStoreService> _storeService{this};
    framework::Inject<services::IOffersService> _offersService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
};

}  // namespace ui::shop
