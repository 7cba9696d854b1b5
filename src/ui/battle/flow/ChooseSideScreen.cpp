/*
 * Sends the player's choice of side as a notification and polls the match until it is being
 * played, then closes itself. The click and the closing are independent: the routine starts with
 * the screen and ends it even if no side was picked.
 */
#include "ui/battle/flow/ChooseSideScreen.h"

#include "engine/core/TypeRegistry.h"
#include "match/GameController.h"

namespace ui::battle {

TL_COMPONENT(ChooseSideScreen);

namespace {
constexpr double kPollSeconds = 0.1;
constexpr double kCloseDelaySeconds = 1;
}  // namespace

void ChooseSideScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_sideAButton", _sideAButton);
    fields.add("_sideBButton", _sideBButton);
}

void ChooseSideScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_sideAButton) _sideAButton->onClick.add(*this, [this] { OnSideClick(0); });
    if (_sideBButton) _sideBButton->onClick.add(*this, [this] { OnSideClick(1); });
    startRoutine(CloseWhenPlaying(), "CloseWhenPlaying");
}

// One button that is not interactable blocks both, so a second click on either side sends nothing.
void ChooseSideScreen::OnSideClick(int side) {
    if ((_sideAButton && !_sideAButton->interactable()) || (_sideBButton && !_sideBButton->interactable())) return;
    dispatch(framework::NotificationType::StartGameWithSide, side);
    for (auto* button : {&_sideAButton, &_sideBButton})
        if (*button) (*button)->setInteractable(false);
}

// A missing service or controller counts as not yet playing, so the poll goes on until one
// appears.
engine::Routine ChooseSideScreen::CloseWhenPlaying() {
    for (;;) {
        const match::GameController* controller = _gameService ? _gameService->gameController() : nullptr;
        if (controller && controller->phase() == match::GamePhase::Playing) break;
        co_await engine::seconds(kPollSeconds);
    }
    co_await engine::seconds(kCloseDelaySeconds);
    // The dialog may have begun to close during the delay; it is not asked twice.
    if (_dialogsService && !isClosing()) _dialogsService->closeDialogByName(framework::ViewName::ChooseSideScreen, true);
}

}  // namespace ui::battle
