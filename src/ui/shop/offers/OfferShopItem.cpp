/*
 * Fills a shop tile from an offer, counts its time down and sells it through BuyOffer.
 * InitWithData stores the offer that the click handler later needs. The tile can go in two ways,
 * by a granted purchase or by the end of its countdown, and both destroy its game object.
 */
#include "ui/shop/offers/OfferShopItem.h"

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/shop/offers/OfferCountdown.h"

namespace ui::shop {

TL_COMPONENT(OfferShopItem);

namespace {
/// The tile's smaller type for the multiplier.
constexpr OfferContentStyle kTileStyle{60, 130, true};
}  // namespace

void OfferShopItem::describe(engine::Fields& fields) {
    _content.describe(fields);
    fields.add("buyButton", _buyButton);
}

void OfferShopItem::onAppInitialized() {
    // The field refers to the canvas group, so the clickable component is looked up on the same
    // game object.
    if (engine::Button* button = _buyButton ? _buyButton->gameObject().getComponent<engine::Button>() : nullptr)
        button->onClick.add(*this, [this] { OnBuyButtonClick(); });
}

// Gathered anew for each purchase; a service that is not there becomes a null pointer, which
// BuyOffer tests for.
OfferServices OfferShopItem::purchaseServices() {
    return {_playerDataService.getOrNull(), _data.getOrNull(), _offersService.getOrNull(), _storeService.getOrNull(),
            _soundService.getOrNull()};
}

void OfferShopItem::InitWithData(std::shared_ptr<services::OfferInfo> offer, bool noTimer) {
    _offerInfo = std::move(offer);
    if (!_offerInfo) return;
    const OfferContentServices services{_data.getOrNull(), _dbDataService.getOrNull(), _storeService.getOrNull(),
                                        _localeService.getOrNull()};
    _content.Show(*this, *_offerInfo, services, kTileStyle);
    engine::Ref<engine::Label>& timer = _content.timerText();
    // No routine starts in either case, so such a tile does not remove itself when time runs out.
    // With `noTimer` even a 24-hour offer gets an empty label.
    if (_offerInfo->timeInHours < 1 || noTimer) {
        if (timer) timer->setText("");
        return;
    }
    startRoutine(OfferCountdown(_offerInfo, timer, TimeLeftText(_localeService.getOrNull()),
                                [self = engine::Ref<OfferShopItem>(this)] {
                                    if (self) self->gameObject().destroy();
                                }),
                 "TimerUpdateCo");
}

void OfferShopItem::OnBuyButtonClick() {
    if (!_offerInfo) return;
    BuyOffer(_offerInfo, OfferPlace::ShopTile, purchaseServices(), *this, [this](bool granted) {
        // A failed grant leaves the tile in place and does not tell the surrounding screen of a
        // purchase.
        if (!granted) return;
        gameObject().destroy();
        if (OnPurchasingComplete) OnPurchasingComplete();
    });
}

}  // namespace ui::shop
