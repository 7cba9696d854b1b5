/*
 * Shows one offer in a dialog and sells it. InitWithData must come first: it takes the offer out
 * of the dialog data, fills the content and starts the countdown, and the purchase relies on the
 * offer it stored. Buying goes through BuyOffer, whose callback closes the dialog.
 */
#include "ui/shop/offers/OfferScreen.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ui/NotificationParams.h"
#include "ui/shop/offers/OfferPurchase.h"

namespace ui::shop {

using framework::NotificationType;

TL_COMPONENT(OfferScreen);

void OfferScreen::describe(engine::Fields& fields) {
    OfferDialog::describe(fields);
    _content.describe(fields);
    fields.add("_buyButton", _buyButton);
    fields.add("_tankButton", _tankButton);
}

void OfferScreen::onAppInitialized() {
    OfferDialog::onAppInitialized();
    if (_buyButton) _buyButton->onClick.add(*this, [this] { OnBuyButtonClick(); });
    if (_tankButton) _tankButton->onClick.add(*this, [this] { OnClickTankItem(); });
}

void OfferScreen::InitWithData(const std::any& data) {
    OfferDialog::InitWithData(data);
    // Data that holds no offer leaves the pointer null; the content stays unfilled, no countdown
    // starts and the buy button does nothing.
    _offerInfo = OfferOfDialogData(data);
    if (!_offerInfo) return;
    const OfferContentServices services{_data.getOrNull(), _dbDataService.getOrNull(), _storeService.getOrNull(),
                                        _localeService.getOrNull()};
    _content.Show(*this, *_offerInfo, services, OfferContentStyle{});
    StartCountdown(_content.timerText());
}

void OfferScreen::OnBuyButtonClick() {
    // A dialog that is already closing, for instance because its time ran out, must not start a
    // purchase.
    if (!_offerInfo || _closing) return;
    const OfferServices services{_playerDataService.getOrNull(), _data.getOrNull(), _offersService.getOrNull(),
                                 _storeService.getOrNull(), _soundService.getOrNull()};
    // Closes whether or not the grant succeeded. After a store error this callback does not run,
    // so the dialog stays open.
    BuyOffer(_offerInfo, OfferPlace::Dialog, services, *this, [this](bool) { closeOnce(false); });
}

void OfferScreen::OnClickTankItem() {
    // An offer whose content has no tank record gives null here, and the tap is ignored.
    if (data::TankRecord* tank = _content.tankRecord())
        dispatch(NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(framework::ViewName::InfoUpgradeScreen,
                                                              framework::DialogCreationOptions::None, tank));
}

}  // namespace ui::shop
