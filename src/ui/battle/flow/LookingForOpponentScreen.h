#pragma once

#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/startup/ILevelLoaderService.h"
#include "framework/ui/BaseDialogController.h"
#include "match/TandemMultiplayerService.h"
#include "services/analytics/IAnalyticsService.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace ui::battle {

/// The wait between the lobby's battle button and the arena's loading: it watches the search's room, decides when
/// the wait for a second player is over (or plays against bots), closes a solo room to later joiners, and hands
/// over to the loading screen. Its exit and a lost connection stop the search and the wait at once.
class LookingForOpponentScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(LookingForOpponentScreen)

    void describe(engine::Fields& fields) override;

    void OnExitButtonClick();
    void OnStartButtonClick();
    /// One poll of the wait: true once another player is in the room or the wait has run out.
    bool CanLoadLevel();

    float remainingWait() const { return _waitingForPlayerTime; }
    bool ended() const { return _ended; }

protected:
    void awake() override;
    void onAppInitialized() override;
    void update() override;
    void onDestroy() override;

private:
    engine::Routine StartLoadingScene();
    /// Stops the wait routine and the search and closes this screen and the loading screen, once.
    void End();
    void ReportOutcome(bool matched);
    bool TutorialRun() const { return false; }
    bool HasOtherPlayer() const;
    int RoomInt(const char* key, int fallback) const;

    // Injection stops at the first service that is not registered: the ones a build may lack come last.
    framework::Inject<data::IPlayerDataService> _playerData{this};
    framework::Inject<match::ITandemMultiplayerService> _multiplayer{this};
    framework::Inject<framework::ILocaleService> _locale{this};
    framework::Inject<data::GameSettings> _settings{this};
    framework::Inject<framework::ISoundService> _sound{this};
    framework::Inject<framework::ILevelLoaderService> _levelLoader{this};
    framework::Inject<services::IAnalyticsService> _analytics{this};

    float waitingForPlayerTime = 15;
    float _waitingForPlayerTime = 0;
    float _startTimer = 15;
    bool _wasConnected = false;
    double _startWaitTime = 0;
    bool _ended = false;
    /// The routine itself runs the exit path: it ends on its own and must not be stopped from inside.
    bool _exitingFromRoutine = false;
    engine::Ref<engine::Button> _exitButton;
    engine::Ref<engine::Button> _startWithBotButton;
    engine::Ref<engine::Label> _waitTimerText;
    engine::Ref<engine::Label> _standbyText;
};

}  // namespace ui::battle
