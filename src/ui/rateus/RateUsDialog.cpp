/*
 * Collects a star rating, stores it and closes the dialog. InitializeDialog starts with dark stars
 * and a locked rate button; StarClick records the choice and unlocks the button; Rate acts on
 * `_selectedStar`, saves the result and ends in CloseWindow.
 */
#include "ui/rateus/RateUsDialog.h"

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "platform/device/Files.h"

namespace ui {

TL_COMPONENT(RateUsDialog);

void RateUsDialog::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_starsWindow", _starsWindow);
    fields.add("_pleaseRateUsWindow", _pleaseRateUsWindow);
    fields.add("_goldStars", _goldStars);
    fields.add("_starButtons", _starButtons);
    fields.add("_rateButton", _rateButton);
    fields.add("_closeButton", _closeButton);
    fields.add("_openStarsButton", _openStarsButton);
}

void RateUsDialog::SetButtonListeners() {
    // The index is captured by value, one per button, and shifted to count from one: button 0
    // reports 1 star.
    for (std::size_t i = 0; i < _starButtons.size(); ++i)
        if (_starButtons[i]) _starButtons[i]->onClick.add(*this, [this, i] { StarClick(static_cast<int>(i) + 1); });
    if (_rateButton) _rateButton->onClick.add(*this, [this] { Rate(); });
    if (_closeButton) _closeButton->onClick.add(*this, [this] { CloseWindow(); });
    if (_openStarsButton) _openStarsButton->onClick.add(*this, [this] { OpenStarsWindow(); });
}

// The windows, stars and button are set at the moment of the call, before the base class's routine
// is handed back to be run.
engine::Routine RateUsDialog::InitializeDialog() {
    if (_pleaseRateUsWindow) _pleaseRateUsWindow->setActive(false);
    if (_starsWindow) _starsWindow->setActive(true);
    for (auto& star : _goldStars)
        if (star) star->setActive(false);
    if (_rateButton) _rateButton->setInteractable(false);
    return BaseDialogController::InitializeDialog();
}

// Each click sets all the stars anew, so a lower choice also darkens: after 5, an index of 2
// leaves stars 0 and 1 lit.
void RateUsDialog::StarClick(int index) {
    if (_rateButton) _rateButton->setInteractable(true);
    _selectedStar = index;
    for (std::size_t i = 0; i < _goldStars.size(); ++i)
        if (_goldStars[i]) _goldStars[i]->setActive(static_cast<int>(i) < index);
}

void RateUsDialog::Rate() {
    // -1 means no star has been picked; nothing is saved and the dialog stays open.
    if (_selectedStar == -1) return;
    if (_preferences) {
        _preferences->setInt(kKeyRate, _selectedStar);
        _preferences->setString(kAppVersion, _applicationSettings ? _applicationSettings->appVersion : std::string());
    }
    if (_selectedStar >= 4) {
        const std::string page = _applicationSettings ? _applicationSettings->appLink : std::string();
        // An empty link is never passed on for opening. Either failure is just logged, and the
        // dialog closes as usual.
        if (page.empty() || !platform::OpenAddress(page)) engine::Log::warn("The game's store page could not be opened");
    } else if (_preferences) {
        // As text, the form in which the lobby's battle tab keeps and reads its own marks.
        _preferences->setString(kRateUsRated, "1");
    }
    CloseWindow();
}

void RateUsDialog::CloseWindow() {
    if (_dialogsService) _dialogsService->closeDialog(DialogUID());
}

void RateUsDialog::OpenStarsWindow() {
    // Locked until the next StarClick.
    if (_rateButton) _rateButton->setInteractable(false);
    if (_pleaseRateUsWindow) _pleaseRateUsWindow->setActive(false);
    if (_starsWindow) _starsWindow->setActive(true);
}

}  // namespace ui
