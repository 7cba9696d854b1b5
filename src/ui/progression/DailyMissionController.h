#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/audio/SoundService.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"

#include <string>

namespace ui::lobby {
class CardsProgressBar;
}

namespace ui::progression {

/// The lobby's panel of the player's mission of one group: its name and chest, and the progress, the countdown
/// to the next one, or the claim of a completed one.
class DailyMissionController final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(DailyMissionController)

    void describe(engine::Fields& fields) override;

    void Init();
    void GetReward();

    /// "26:03:04" for a day, two hours, three minutes and four seconds: whole hours are not wrapped at 24.
    static std::string FormatCountdown(double seconds);

protected:
    void onAppInitialized() override;

private:
    engine::Routine TimerUpdateCo();

    engine::Ref<lobby::CardsProgressBar> _progressBar;
    engine::Ref<engine::Image> _chestImage;
    engine::Ref<engine::Label> _missionName, _missionDescription, _timerText;
    engine::Ref<engine::GameObject> _completedHolder;
    engine::Ref<engine::Button> _claimButton;
    int currentMissionGroupId = 1;
    engine::RoutineHandle _timer;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::progression
