/*
 * Closes itself when its button is clicked, then asks for the chest fly animation once it has
 * closed.
 */
#include "ui/lobby/WhatsNextScreen.h"

#include "engine/core/TypeRegistry.h"

namespace ui::lobby {

TL_COMPONENT(WhatsNextScreen);

void WhatsNextScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_closeButton", _closeButton);
}

void WhatsNextScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
}

void WhatsNextScreen::OnCloseButtonClick() {
    // A second click during the closing would otherwise start another close routine.
    if (_closing) return;
    _closing = true;
    startRoutine(close(false), "close");
}

void WhatsNextScreen::onClosedInternal() {
    BaseDialogController::onClosedInternal();
    // Sent from here, it follows every close that reaches this hook.
    dispatch(framework::NotificationType::TryShowChestFlyAnimation);
}

}  // namespace ui::lobby
