#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/audio/MusicService.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/BaseDialogController.h"

namespace data {
class PlayerLevelRecord;
}

namespace ui::lobby {

/// Celebrates a new player level: the old and the new level and the level's rewards, which fly into the top panel
/// as the screen closes.
class LevelUpScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(LevelUpScreen)

    static constexpr const char* kOpeningClip = "LevelUpAnimation";
    static constexpr const char* kEndClip = "LevelUpAnimationEnd";

    void describe(engine::Fields& fields) override;
    void onMessage(std::string_view message, const std::any& argument) override;

    void OnCloseButtonClick();
    void PlayUILevelupSound();

protected:
    void onAppInitialized() override;

private:
    engine::Ref<engine::Label> _oldLevel, _newLevel;
    engine::Ref<engine::GameObject> _coinsPointsHolder, _gemsPointsHolder, _skillPointsHolder;
    engine::Ref<engine::Label> _coinsPointsText, _gemsPointsText, _skillPointsText;
    engine::Ref<engine::ClipPlayer> _animationClip;
    engine::Ref<engine::Button> _closeButton;
    const data::PlayerLevelRecord* _playerLevelRecord = nullptr;
    /// The rewards fly once: later presses wait for the screen to go.
    bool _rewardsSent = false;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::IMusicService> _musicService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::lobby
