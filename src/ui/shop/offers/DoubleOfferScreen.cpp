/*
 * Fills two pack tiles and lets a purchase in either one close the screen. InitWithData runs the
 * base setup, then takes the offer the dialog was opened with, whose time drives the countdown;
 * the tiles get their offers from the settings instead. The countdown starts last, because it
 * reads the offer stored before.
 */
#include "ui/shop/offers/DoubleOfferScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace ui::shop {

TL_COMPONENT(DoubleOfferScreen);

namespace {
/// A pointer to an offer of the settings, which live for the whole run.
std::shared_ptr<services::OfferInfo> Share(services::OfferInfo& offer) {
    // Aliasing an empty shared pointer gives a pointer that owns nothing, so dropping the last
    // copy never deletes the settings' record.
    return std::shared_ptr<services::OfferInfo>(std::shared_ptr<void>(), &offer);
}
}  // namespace

void DoubleOfferScreen::describe(engine::Fields& fields) {
    OfferDialog::describe(fields);
    fields.add("_beginnerItem", _beginnerItem);
    fields.add("_superItem", _superItem);
    fields.add("_timerText", _timerText);
}

void DoubleOfferScreen::InitWithData(const std::any& data) {
    OfferDialog::InitWithData(data);
    _offerInfo = OfferOfDialogData(data);
    if (_offersSettings && _offersService) {
        const auto* options = dynamic_cast<const services::OffersOptions*>(&_offersService->OffersOptionsObject());
        struct Tile {
            engine::Ref<OfferShopItem>& item;
            services::OfferInfo& offer;
            bool bought;
        };
        for (Tile tile :
             {Tile{_beginnerItem, _offersSettings->BegginerStarterPackOfferInfo, options && options->beginnerStarterPackBuyed},
              Tile{_superItem, _offersSettings->SuperStarterPackOfferInfo, options && options->superStarterPackBuyed}}) {
            // A tile the template leaves unset is skipped, and the other still works.
            if (!tile.item) continue;
            tile.item->InitWithData(Share(tile.offer), /*noTimer=*/true);
            // Either purchase ends the pair.
            tile.item->OnPurchasingComplete = [self = engine::Ref<DoubleOfferScreen>(this)] {
                if (self) self->closeOnce(true);
            };
            // An unbought pack leaves the button untouched; this call only dims and disables.
            ShowBought(*tile.item, tile.bought);
        }
    }
    StartCountdown(_timerText);
}

void DoubleOfferScreen::ShowBought(OfferShopItem& item, bool bought) {
    engine::CanvasGroup* group = item.buyButton();
    if (!group || !bought) return;
    group->setAlpha(kBoughtAlpha);
    group->setInteractable(false);
}

}  // namespace ui::shop
