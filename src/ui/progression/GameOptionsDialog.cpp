/*
 * Connects the controls of the options dialog to the services behind them. onAppInitialized shows
 * the current values and attaches the handlers; from then on a change goes to its service at once,
 * while SaveSettings waits until the dialog is destroyed. The aim switch is different: it lives in
 * the user record and is saved at each press. Logins finish later through callbacks, and the
 * remaining buttons open the rating dialog, write a contact mail, leave a battle or close.
 */
#include "ui/progression/GameOptionsDialog.h"

#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/ui/NotificationParams.h"
#include "platform/device/Files.h"
#include "platform/games/PlatformGamesClient.h"
#include "services/backend/IBackendService.h"
#include "ui/battle/hud/GameScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace ui::progression {

using framework::NotificationType;

TL_COMPONENT(GameOptionsDialog);

namespace {
constexpr const char* kPlatformGamesScope = "profile";

// Cuts white space at both ends and keeps it inside: " a b " becomes "a b". For text of spaces
// only, first stops at the end and last at the beginning, so the comparison fails and the result
// is empty.
std::string Trim(const std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); });
    const auto last = std::find_if_not(text.rbegin(), text.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    return first < last ? std::string(first, last) : std::string();
}

// Switches a pair of buttons of which one is visible at a time; either may be absent.
void ShowOnly(engine::Ref<engine::Button>& shown, engine::Ref<engine::Button>& hidden) {
    if (shown) shown->gameObject().setActive(true);
    if (hidden) hidden->gameObject().setActive(false);
}
}  // namespace

// Works byte by byte, so a UTF-8 character becomes several escapes: the bytes C3 A9 give "%C3%A9".
// A space becomes "%20" and not "+", which a mailto link would show as a plus sign. The unsigned
// char keeps bytes above 7F valid for isalnum and positive for the hexadecimal format.
std::string GameOptionsDialog::EscapeURL(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '*')
            out += static_cast<char>(c);
        else if (c == ' ')
            out += "%20";
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

// Subject and body are escaped because a raw "&" or "#" in them would break up the link; the
// address is only trimmed, as escaping would turn its "@" into "%40". With subject "Help", id "42"
// and version "1.3" the subject part is "Help%20%5B42%5D%20v1.3".
std::string GameOptionsDialog::ContactLink(const std::string& backendId, const std::string& appVersion) const {
    return "mailto:" + Trim(EmailAddres) + "?subject=" + EscapeURL(EmailSubject + " [" + backendId + "] v" + appVersion) +
           "&body=" + EscapeURL(EmailBody);
}

void GameOptionsDialog::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("EmailAddres", EmailAddres);
    fields.add("EmailSubject", EmailSubject);
    fields.add("EmailBody", EmailBody);
    fields.add("_musicSlider", _musicSlider);
    fields.add("_soundSlider", _soundSlider);
    fields.add("_sensetivitySlider", _sensetivitySlider);
    fields.add("_languageDropdown", _languageDropdown);
    fields.add("_graphicsDropdown", _graphicsDropdown);
    fields.add("_framerateDropdown", _framerateDropdown);
    fields.add("_socialButton", _socialButton);
    fields.add("_platformGamesButton", _platformGamesButton);
    fields.add("_musicOn", _musicOn);
    fields.add("_musicOff", _musicOff);
    fields.add("_soundOn", _soundOn);
    fields.add("_soundOff", _soundOff);
    fields.add("_aimOn", _aimOn);
    fields.add("_aimOff", _aimOff);
    fields.add("_rateUsButton", _rateUsButton);
    fields.add("_contactButton", _contactButton);
    fields.add("_closeButton", _closeButton);
    fields.add("_leaveBattleButton", _leaveBattleButton);
    fields.add("_qualityNameIds", _qualityNameIds);
}

void GameOptionsDialog::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    // Absent buttons are skipped, so a layout may leave some out. The lambda copies the member
    // pointer and does not capture the button reference, which is valid only during the call.
    auto bind = [this](engine::Ref<engine::Button>& button, void (GameOptionsDialog::*handler)()) {
        if (button) button->onClick.add(*this, [this, handler] { (this->*handler)(); });
    };
    bind(_musicOn, &GameOptionsDialog::OnMusicOn);
    bind(_musicOff, &GameOptionsDialog::OnMusicOff);
    bind(_soundOn, &GameOptionsDialog::OnSoundOn);
    bind(_soundOff, &GameOptionsDialog::OnSoundOff);
    bind(_aimOn, &GameOptionsDialog::OnAimOn);
    bind(_aimOff, &GameOptionsDialog::OnAimOff);
    bind(_socialButton, &GameOptionsDialog::OnSocialButtonClick);
    bind(_platformGamesButton, &GameOptionsDialog::OnPlatformGamesButtonClick);
    bind(_rateUsButton, &GameOptionsDialog::RateUs);
    bind(_contactButton, &GameOptionsDialog::ContactUs);
    bind(_closeButton, &GameOptionsDialog::OnCloseButtonClick);
    bind(_leaveBattleButton, &GameOptionsDialog::OnLeaveBattleClick);

    data::IGameOptionsService& options = *_gameOptions;
    if (_musicSlider) {
        // The value is set before the handler is attached, here and for the controls below, so
        // showing a stored value does not reach the handler as a player's change.
        _musicSlider->setValue(options.MusicVolume());
        _musicSlider->onValueChanged.add(*this, [this](float v) { OnMusicVolumeChanged(v); });
    }
    if (_soundSlider) {
        _soundSlider->setValue(options.SoundVolume());
        _soundSlider->onValueChanged.add(*this, [this](float v) { OnSoundVolumeChanged(v); });
    }
    SetAudioButtons();
    SetAimButton();
    if (_graphicsDropdown) {
        // The options go in before the index, so that the index refers to the final list.
        ShowQualityNames();
        _graphicsDropdown->setValue(options.GraphicsQuality());
        _graphicsDropdown->onValueChanged.add(*this, [this](int i) { OnGraphicsQualityChanged(i); });
    }
    if (_framerateDropdown) {
        _framerateDropdown->setValue(options.Framerate());
        _framerateDropdown->onValueChanged.add(*this, [this](int i) { OnFramerateChanged(i); });
    }
    if (_sensetivitySlider) {
        _sensetivitySlider->setValue(options.Sensetivity());
        _sensetivitySlider->onValueChanged.add(*this, [this](float v) { OnSensetivityChanged(v); });
    }
    services::IBackendService* backend = _backend.getOrNull();
    // Without a backend, or when already logged in, the login buttons stay visible but cannot be
    // pressed.
    if (_socialButton) _socialButton->setInteractable(backend && !backend->IsLoggedInSocial());
    if (_platformGamesButton) _platformGamesButton->setInteractable(backend && !backend->IsLoggedInPlatformGames());

    // Keeps the names in the order of the dropdown, because OnLanguageChanged receives only an
    // index and looks the name up here.
    _languages.clear();
    for (const auto& [name, code] : _locale->AvailableLanguages()) _languages.push_back(name);
    if (_languageDropdown) {
        _languageDropdown->setOptions(_languages);
        const auto current = std::find(_languages.begin(), _languages.end(), _locale->CurrentLanguage());
        // A current language that is not in the list gives -1, an index that OnLanguageChanged
        // ignores.
        _languageDropdown->setValue(current == _languages.end() ? -1 : static_cast<int>(current - _languages.begin()));
        _languageDropdown->onValueChanged.add(*this, [this](int i) { OnLanguageChanged(i); });
    }
    // The way out of a match is here, where a player looks for it while the battle goes on.
    // A tutorial battle has no way out: leaving it would strand a new player in a lobby that the tutorial holds.
    const services::ITutorialService* tutorial = _tutorial.getOrNull();
    // A GameScreen in the world is the sign of a running battle; a missing tutorial service counts
    // as no tutorial.
    if (_leaveBattleButton)
        _leaveBattleButton->gameObject().setActive(world().findObjectOfType<ui::GameScreen>() != nullptr &&
                                                   !(tutorial && tutorial->IsTutorialRun()));
}

// These handlers only pass the value on; SaveSettings is left to onDestroy, so dragging a slider
// does not save at each step.
void GameOptionsDialog::OnMusicVolumeChanged(float value) { _gameOptions->SetMusicVolume(value); }
void GameOptionsDialog::OnSoundVolumeChanged(float value) { _gameOptions->SetSoundVolume(value); }
void GameOptionsDialog::OnSensetivityChanged(float value) { _gameOptions->SetSensetivity(value); }
void GameOptionsDialog::OnGraphicsQualityChanged(int index) { _gameOptions->SetGraphicsQuality(index); }
void GameOptionsDialog::OnFramerateChanged(int index) { _gameOptions->SetFramerate(index); }

void GameOptionsDialog::OnLanguageChanged(int index) {
    // Rejects -1 and anything past the list before the index is used.
    if (index < 0 || index >= static_cast<int>(_languages.size())) return;
    _locale->SetLanguage(_languages[static_cast<std::size_t>(index)]);
    // The dialog's own texts follow the language at once; the quality names are options, not texts of the template.
    ShowQualityNames();
}

void GameOptionsDialog::ShowQualityNames() {
    if (!_graphicsDropdown) return;
    std::vector<std::string> qualities;
    for (const std::string& id : _qualityNameIds) qualities.push_back(_locale->GetString(id));
    // With no name ids the dropdown keeps the options it already has.
    if (!qualities.empty()) _graphicsDropdown->setOptions(qualities);
}

// The button is named after the state it shows, not after what a press does: pressing the "on"
// button mutes the music.
void GameOptionsDialog::OnMusicOn() {
    _gameOptions->SetMusicVolume(0);
    if (_musicSlider) _musicSlider->setValue(0);
    // Comes after the volume is set, because SetAudioButtons reads the service and not the slider.
    SetAudioButtons();
}

// Returns to full volume and not to the level before muting: music at 0.4 that is muted and
// switched on again plays at 1.
void GameOptionsDialog::OnMusicOff() {
    _gameOptions->SetMusicVolume(1);
    if (_musicSlider) _musicSlider->setValue(1);
    SetAudioButtons();
}

// Works like the music pair: the visible "on" button mutes the sound.
void GameOptionsDialog::OnSoundOn() {
    _gameOptions->SetSoundVolume(0);
    if (_soundSlider) _soundSlider->setValue(0);
    SetAudioButtons();
}

void GameOptionsDialog::OnSoundOff() {
    _gameOptions->SetSoundVolume(1);
    if (_soundSlider) _soundSlider->setValue(1);
    SetAudioButtons();
}

// The exact comparisons are enough for the buttons, which write exactly 0 or 1. A slider value in
// between, such as 0.4, matches neither and leaves the pair as it stands.
void GameOptionsDialog::SetAudioButtons() {
    const float music = _gameOptions->MusicVolume();
    if (music == 1) ShowOnly(_musicOn, _musicOff);
    if (music == 0) ShowOnly(_musicOff, _musicOn);
    const float sound = _gameOptions->SoundVolume();
    if (sound == 1) ShowOnly(_soundOn, _soundOff);
    if (sound == 0) ShowOnly(_soundOff, _soundOn);
}

// The flag is stored in the negative, so pressing the "on" button sets disableMagnetAim to true.
// It belongs to the user record, not to the options service, and needs its own Save; without a
// user the press does nothing.
void GameOptionsDialog::OnAimOn() {
    if (!_data->user || !_data->user->user) return;
    data::UserRecord& record = _data->user->user->Current();
    record.disableMagnetAim = true;
    record.Save();
    SetAimButton();
}

void GameOptionsDialog::OnAimOff() {
    if (!_data->user || !_data->user->user) return;
    data::UserRecord& record = _data->user->user->Current();
    record.disableMagnetAim = false;
    record.Save();
    SetAimButton();
}

// Without a user the aim counts as enabled, which is also what a false flag means.
void GameOptionsDialog::SetAimButton() {
    const bool disabled = _data->user && _data->user->user && _data->user->user->Current().disableMagnetAim;
    if (disabled)
        ShowOnly(_aimOff, _aimOn);
    else
        ShowOnly(_aimOn, _aimOff);
}

void GameOptionsDialog::OnSocialButtonClick() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    // The login may finish after the dialog has gone, so the callback holds a Ref and tests it
    // instead of using a plain this.
    if (services::IBackendService* backend = _backend.getOrNull())
        backend->SocialLogin([self = engine::Ref<GameOptionsDialog>(this)] {
            if (self) self->OnSocialLogin();
        });
}

// Matches the state that onAppInitialized gives the button for a player already logged in.
void GameOptionsDialog::OnSocialLogin() {
    if (_socialButton) _socialButton->setInteractable(false);
}

void GameOptionsDialog::OnPlatformGamesButtonClick() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    platform::PlatformGamesClient* games = _platformGames.getOrNull();
    if (!games) return;
    // The setup comes before authenticate, whose answer arrives in OnPlatformGamesLogin through
    // the same kind of tested Ref.
    games->configure(/*requestServerAuthCode=*/true, kPlatformGamesScope);
    games->setDebugLog(true);
    games->activate();
    games->authenticate([self = engine::Ref<GameOptionsDialog>(this)](bool success) {
        if (self) self->OnPlatformGamesLogin(success);
    });
}

void GameOptionsDialog::OnPlatformGamesLogin(bool success) {
    // A failed login leaves the button enabled for another try.
    if (!success) return;
    if (_platformGamesButton) _platformGamesButton->setInteractable(false);
    if (services::IBackendService* backend = _backend.getOrNull()) backend->LinkToPlatformGames();
}

void GameOptionsDialog::RateUs() {
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(framework::ViewName::RateUsDialog));
    startRoutine(close(false), "close");
}

void GameOptionsDialog::ContactUs() {
    // A missing user or id becomes an empty string, so the mail can still be written and its
    // subject carries "[]".
    const std::string backendId =
        _data->user && _data->user->user ? _data->user->user->Current().backendId.value_or("") : std::string();
    const std::string link = ContactLink(backendId, _applicationSettings ? _applicationSettings->appVersion : std::string());
    engine::Log::info("ContactUs{}", link);
    // A failure is only logged; in both cases the dialog stays open.
    if (!platform::OpenAddress(link)) engine::Log::warn("The contact mail could not be opened");
}

void GameOptionsDialog::OnLeaveBattleClick() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    // The screen is looked up before closing starts. If there is none, the press only closes the
    // dialog.
    ui::GameScreen* screen = world().findObjectOfType<ui::GameScreen>();
    startRoutine(close(true), "close");
    if (screen) screen->OnLeaveClicked();
}

void GameOptionsDialog::OnCloseButtonClick() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    startRoutine(close(false), "close");
}

void GameOptionsDialog::onDestroy() {
    // Destruction is the common end of the ways out (close, rate, leave battle), so the settings
    // are saved here and not in each handler. The _saved flag keeps it to one save, and the base
    // class is torn down last.
    if (!_saved && _gameOptions) _gameOptions->SaveSettings();
    _saved = true;
    BaseDialogController::onDestroy();
}

}  // namespace ui::progression
