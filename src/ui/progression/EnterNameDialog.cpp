/*
 * Lets the player type a name or draw a random one, and stores it on OK. The stored name, a drawn
 * name and the typed text all pass through Truncate, so the same limit in characters holds for
 * what the dialog fills in and what it saves. OK stores the name first, then runs the opener's
 * callback, sends the name on as a message and closes.
 */
#include "ui/progression/EnterNameDialog.h"

#include "data/core/RandomStream.h"
#include "data/settings/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "services/analytics/IAnalyticsService.h"
#include "ui/progression/LocalizedFormat.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace ui::progression {

using framework::NotificationType;

TL_COMPONENT(EnterNameDialog);

// Each round takes one lead byte and then its continuation bytes, so a UTF-8 character is not cut
// in half. For the bytes C3 A9 61 and length 1, C3 is taken, A9 follows it and the cut falls at 2.
// A length of zero or less gives an empty string.
std::string EnterNameDialog::Truncate(const std::string& source, int length) {
    std::size_t at = 0;
    for (int taken = 0; at < source.size() && taken < length; ++taken) {
        ++at;
        // Continuation bytes belong to the character before them.
        while (at < source.size() && (static_cast<unsigned char>(source[at]) & 0xC0) == 0x80) ++at;
    }
    return source.substr(0, at);
}

void EnterNameDialog::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_inputField", _inputField);
    fields.add("_promptText", _promptText);
    fields.add("_okButton", _okButton);
    fields.add("_randomButton", _randomButton);
    fields.add("_background", _background);
}

// 15 applies while no settings are present.
int EnterNameDialog::NameMaxChars() const { return _data->settings ? _data->settings->NameMaxChars : 15; }

void EnterNameDialog::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_okButton) _okButton->onClick.add(*this, [this] { OnOkButtonClick(); });
    if (_randomButton) _randomButton->onClick.add(*this, [this] { OnRandomButtonClick(); });
    if (_inputField) _inputField->setCharacterLimit(NameMaxChars());
    if (services::IAnalyticsService* analytics = _analytics.getOrNull()) analytics->EnterNameStep();
    // A player without a name finds a random one filled in. This reuses the button's handler, so
    // the tap sound plays too.
    if (_playerDataService->PlayerName().empty())
        OnRandomButtonClick();
    else if (_inputField)
        _inputField->setText(Truncate(_playerDataService->PlayerName(), NameMaxChars()));
}

void EnterNameDialog::InitWithData(const std::any& data) {
    BaseDialogController::InitWithData(data);
    // Items are read by position and exact type. A missing item, or one of another type such as a
    // bare lambda in place of the std::function, leaves the callback or the background as it was.
    if (const auto* items = std::any_cast<std::vector<std::any>>(&data)) {
        if (!items->empty())
            if (const auto* callback = std::any_cast<std::function<void()>>(&(*items)[0])) OnNameChanged = *callback;
        if (items->size() > 1)
            if (const auto* showBackground = std::any_cast<bool>(&(*items)[1]); showBackground && _background)
                _background->setActive(*showBackground);
    }
    if (_promptText) _promptText->setText(LocalizedFormat(*_locale, "ids_enter_your_name", NameMaxChars()));
}

void EnterNameDialog::OnRandomButtonClick() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    const data::RandomNamesSettings names = data::RandomNamesSettings::Load(*_data->assets);
    // An empty list has no index to draw, so the field keeps its text.
    if (names.RandomNamesList.empty() || !_inputField) return;
    framework::MyRandom& random = *_data->random->core;
    const std::string& picked =
        names.RandomNamesList[static_cast<std::size_t>(random.Range(0, static_cast<int>(names.RandomNamesList.size())))];
    _inputField->setText(Truncate(picked, NameMaxChars()));
}

void EnterNameDialog::OnOkButtonClick() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    if (!_inputField) return;
    // Names reach other players: at most the allowed characters, kept with their own spaces.
    const std::string name = Truncate(_inputField->text(), NameMaxChars());
    // all_of is true for an empty range, so an empty name is refused together with one of spaces
    // only, and the dialog stays open. The unsigned char matters: isspace is undefined for
    // negative values.
    if (std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c); })) return;
    // Stored before the callback and the message, since the message reads the name back from the
    // service.
    _playerDataService->SetPlayerName(name);
    if (OnNameChanged) OnNameChanged();
    dispatch(NotificationType::BackendUpdateName, _playerDataService->PlayerName());
    startRoutine(close(false), "close");
}

}  // namespace ui::progression
