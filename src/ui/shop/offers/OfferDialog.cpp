/*
 * Gives the offer dialogs one shared way to close and an optional countdown. The close button and
 * the countdown's end both go through closeOnce, whose flag lets only the first request start the
 * closing routine.
 */
#include "ui/shop/offers/OfferDialog.h"

#include "engine/core/GameObject.h"
#include "framework/audio/AudioSettings.h"
#include "ui/shop/offers/OfferCountdown.h"

namespace ui::shop {

void OfferDialog::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_closeButton", _closeButton);
}

void OfferDialog::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(false); });
}

void OfferDialog::OnCloseButtonClick(bool instant) {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    closeOnce(instant);
}

void OfferDialog::closeOnce(bool instant) {
    if (_closing) return;
    // Set before the routine starts, so a purchase and an expiry that coincide close the dialog
    // once.
    _closing = true;
    startRoutine(close(instant), "close");
}

void OfferDialog::StartCountdown(engine::Ref<engine::Label>& label) {
    // The offer must be stored before this call. One without a full hour gets a blank label and
    // never closes by time.
    if (!_offerInfo || _offerInfo->timeInHours < 1) {
        if (label) label->setText("");
        return;
    }
    startRoutine(OfferCountdown(_offerInfo, label, TimeLeftText(_localeService.getOrNull()),
                                [self = engine::Ref<OfferDialog>(this)] {
                                    if (self) self->closeOnce(true);
                                }),
                 "TimerUpdateCo");
}

void OfferDialog::onClosedInternal() {
    BaseDialogController::onClosedInternal();
    if (_offersService && _offersService->LastOffer()) {
        // Cleared before the notification, so its receivers no longer find a last offer.
        _offersService->setLastOffer(nullptr);
        dispatch(framework::NotificationType::TryShowChestFlyAnimation);
    }
}

}  // namespace ui::shop
