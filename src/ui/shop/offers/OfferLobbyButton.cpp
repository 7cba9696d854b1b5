/*
 * Ties a lobby icon to one offer: InitWithData stores the offer and starts its countdown, and a
 * click asks for the offer dialog with that same offer as its data. The stored pointer links the
 * two paths, so a click does nothing while it is null.
 */
#include "ui/shop/offers/OfferLobbyButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ui/NotificationParams.h"
#include "ui/shop/offers/OfferCountdown.h"

namespace ui::shop {

TL_COMPONENT(OfferLobbyButton);

void OfferLobbyButton::describe(engine::Fields& fields) {
    fields.add("_timerText", _timerText);
    fields.add("_button", _button);
}

void OfferLobbyButton::onAppInitialized() {
    if (_button) _button->onClick.add(*this, [this] { OnOfferLobbyButtonClick(); });
}

void OfferLobbyButton::InitWithData(std::shared_ptr<services::OfferInfo> offer) {
    _offerInfo = std::move(offer);
    if (!_offerInfo) return;
    // Zero hours stands for an offer without a countdown: the label is emptied and no routine
    // starts, so nothing here destroys the button.
    if (_offerInfo->timeInHours < 1) {
        if (_timerText) _timerText->setText("");
        return;
    }
    // The end callback holds a Ref and tests it before it destroys the game object.
    startRoutine(OfferCountdown(
                     _offerInfo, _timerText, [](const std::string& clock) { return clock; },
                     [self = engine::Ref<OfferLobbyButton>(this)] {
                         if (self) self->gameObject().destroy();
                     }),
                 "TimerUpdateCo");
}

void OfferLobbyButton::OnOfferLobbyButtonClick() {
    if (!_offerInfo) return;
    dispatch(
        framework::NotificationType::ShowDialog,
        framework::ShowDialogNotificationParams::Get(framework::ViewName::OfferScreen, framework::DialogCreationOptions::None,
                                                     std::shared_ptr<const framework::OfferInfo>(_offerInfo)));
}

}  // namespace ui::shop
