#pragma once

#include "data/services/PlayerDataService.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "framework/core/App.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/IDialogsService.h"
#include "framework/ui/IOffersService.h"
#include "framework/ui/NotificationParams.h"
#include "platform/device/ServerAddresses.h"
#include "services/ads/IAdvertisementService.h"
#include "services/analytics/IAnalyticsService.h"
#include "services/backend/IBackendService.h"
#include "services/store/IStoreService.h"

#include <any>
#include <functional>
#include <memory>
#include <string>

namespace engine {
class CanvasGroup;
class Template;
}  // namespace engine

namespace data {
class DBManager;
class UserDBManager;
}  // namespace data

namespace framework {
class LoadingLogo;
}

namespace app {

/// Takes the game from the moment every subsystem runs to the first playable scene: it builds the logo and the two
/// persistent canvases of the dialogs and the input locker, loads both databases, logs in to the back-end (behind a
/// connection alert while that fails), checks the version, compares the profile once with the server's copy, and
/// then hands over to the main-menu tutorial or loads the lobby, driving the logo's bar all the way.
class GameLoader final : public framework::DIBehaviour, public framework::IGameLoader {
public:
    TL_OWN_FRAME_STEPS(GameLoader)

    /// How the start-up ended, or that it is still on its way.
    enum class Outcome { Running, MainMenu, Tutorial, VersionAlert, ProfileCheckFailed };

    void describe(engine::Fields& fields) override;

    /// Keeps this object across scene loads, makes the persistent "GameContainer" and starts building.
    engine::GameObject* load() override;

    /// Shows the connection alert once until it is answered, over the logo.
    void ShowConnectionAlert();
    void OnConnectionErrorResult(framework::AlertCloseResult result, const std::any& payload);
    void ShowVersionAlert();
    /// Opens the game's store page and quits, whatever the answer.
    void OnVersionUpdateResult(framework::AlertCloseResult result, const std::any& payload);
    /// Replaces the local progress with the server's copy and marks the record checked; false (and nothing
    /// changed) when the copy could not be imported.
    bool OnSelectOldProgress();
    /// Keeps the local progress and marks the record checked.
    void OnSelectNewProgress();

    Outcome outcome() const { return _outcome; }
    bool alertShowed() const { return _alertShowed; }
    framework::LoadingLogo* loadingLogo() const { return _loadingLogo.getOrNull(); }

    /// Seconds between login attempts and between the profile check's looks.
    static constexpr float kRetrySeconds = 1.0f;
    static constexpr float kFadeSeconds = 0.33f;
    static constexpr int kProfileWaits = 8;
    /// The databases' tables and a few frames to spare.
    static constexpr int kUncappedLoadingFrames = 60;
    /// Where the bar starts while the tutorial waits for the relay; it climbs a percent a second up to 99.
    static constexpr int kRelayWaitStart = 66;

    /// Ends the application; the game sets it, and an update alert's answer calls it.
    static inline std::function<void()> QuitApplication;
    /// Ends the application with a message for the player, for a start-up that cannot go on (the game's or the
    /// player's database cannot be read); the game sets it.
    static inline std::function<void(const std::string&)> StopWithError;

private:
    engine::Routine load_co();
    engine::Routine startUp_co();
    /// The bar's target, clamped to [0, 1].
    void restoreFrameRate();
    void progress(float value);
    void step(int number);
    void message(const std::string& text);
    void showAlert(const std::string& titleId, const std::string& bodyId, const std::string& buttonId,
                   void (GameLoader::*onAnswer)(framework::AlertCloseResult, const std::any&));
    void fade(engine::CanvasGroup* group, float alpha);
    engine::CanvasGroup* viewsGroup() const;
    engine::CanvasGroup* logoGroup() const;
    /// Fades the dialogs in and the logo out (true), or back.
    void showDialogsOverLogo(bool dialogs);
    bool relayReady() const;
    void raiseDragThreshold();
    void finish(Outcome outcome);

    framework::Inject<framework::IDialogsService> _dialogsService{this};
    framework::Inject<services::IStoreService> _storeService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<services::IBackendService> _backendService{this};
    framework::Inject<framework::IOffersService> _offersService{this};
    framework::Inject<services::IAdvertisementService> _advertisementService{this};
    framework::Inject<services::IAnalyticsService> _analyticsService{this};
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    /// The game's own servers, where the store page lies.
    framework::Inject<platform::ServerAddresses> _servers{this};

    std::shared_ptr<engine::Template> _loadingLogoPrefab;
    std::shared_ptr<engine::Template> _viewsContainerPrefab;
    std::shared_ptr<engine::Template> _lockerContainerPrefab;
    /// The store's purchase sheet, above everything; optional.
    std::shared_ptr<engine::Template> _purchaseSheetPrefab;

    engine::Ref<engine::GameObject> _gameContainer;
    engine::Ref<framework::LoadingLogo> _loadingLogo;
    engine::Ref<engine::GameObject> _viewsContainer;
    engine::Ref<engine::GameObject> _viewsBottomContainer;
    engine::Ref<engine::GameObject> _viewsTopContainer;
    bool _alertShowed = false;
    Outcome _outcome = Outcome::Running;
    /// The frame rate the player chose, given back when the start-up ends.
    int _targetFrameRate = 0;
};

}  // namespace app
