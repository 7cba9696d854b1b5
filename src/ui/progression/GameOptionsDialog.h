#pragma once

#include "data/DataContext.h"
#include "data/services/GameOptionsService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Dropdown.h"
#include "engine/canvas/Slider.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "platform/games/PlatformGamesClient.h"
#include "services/backend/IBackendService.h"
#include "services/tutorial/ITutorialService.h"

#include <string>
#include <vector>

namespace ui::progression {

/// The player's options: music and sound, language, graphics, frame rate, camera sensitivity and the aim assist,
/// the social and platform-games sign-ins, the rating request and a mail to support. In a battle it also offers
/// the way out of the match.
class GameOptionsDialog final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(GameOptionsDialog)

    void describe(engine::Fields& fields) override;

    void OnMusicVolumeChanged(float value);
    void OnSoundVolumeChanged(float value);
    void OnSensetivityChanged(float value);
    void OnGraphicsQualityChanged(int index);
    void OnFramerateChanged(int index);
    void OnLanguageChanged(int index);
    void ShowQualityNames();
    void OnMusicOn();
    void OnMusicOff();
    void OnSoundOn();
    void OnSoundOff();
    void OnAimOn();
    void OnAimOff();
    void OnSocialButtonClick();
    void OnSocialLogin();
    void OnPlatformGamesButtonClick();
    void OnPlatformGamesLogin(bool success);
    void RateUs();
    void ContactUs();
    void OnLeaveBattleClick();
    void OnCloseButtonClick();
    void SetAudioButtons();
    void SetAimButton();

    /// The contact mail's link, from the settings texts, the account id and the version.
    std::string ContactLink(const std::string& backendId, const std::string& appVersion) const;
    /// Form encoding with every space as %20: the mail link's escaping.
    static std::string EscapeURL(const std::string& text);

protected:
    void onAppInitialized() override;
    void onDestroy() override;

private:
    std::string EmailAddres, EmailSubject, EmailBody;
    engine::Ref<engine::Slider> _musicSlider, _soundSlider, _sensetivitySlider;
    engine::Ref<engine::Dropdown> _languageDropdown, _graphicsDropdown, _framerateDropdown;
    engine::Ref<engine::Button> _socialButton, _platformGamesButton;
    engine::Ref<engine::Button> _musicOn, _musicOff, _soundOn, _soundOff, _aimOn, _aimOff;
    engine::Ref<engine::Button> _rateUsButton, _contactButton, _closeButton, _leaveBattleButton;
    /// The graphics levels' names, by localisation id, lowest first.
    std::vector<std::string> _qualityNameIds;
    std::vector<std::string> _languages;
    bool _saved = false;

    framework::Inject<data::IGameOptionsService> _gameOptions{this};
    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<framework::ApplicationSettings> _applicationSettings{this};
    framework::Inject<services::IBackendService> _backend{this};
    framework::Inject<platform::PlatformGamesClient> _platformGames{this};
    framework::Inject<services::ITutorialService> _tutorial{this};
};

}  // namespace ui::progression
