/*
 * Runs the start-up as two chained routines: the first builds the logo, the canvases and the
 * dialog roots, and the second, started at its end, goes through databases, login, version,
 * profile and the handover. Both are suspended between frames, so objects that may vanish
 * meanwhile are held by Ref and tested again before use. The connection alert and the login loop
 * share one flag, which lets a late login close the alert by itself. The frame-rate limit is
 * lifted at the beginning and given back once loading ends or takes too long. finish() records the
 * outcome and removes the loader only when the game moves on to a playable scene.
 */
#include "app/GameLoader.h"

#include "app/GameData.h"
#include "engine/animation/Tween.h"
#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "framework/async/WaitUntilWithTimeout.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/startup/ILevelLoaderService.h"
#include "framework/startup/LoadingLogo.h"
#include "framework/ui/ViewName.h"
#include "match/TandemMultiplayerService.h"
#include "platform/device/Files.h"
#include "platform/device/ServerAddresses.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace app {

using framework::NotificationType;

TL_COMPONENT(GameLoader);

namespace {
/// The density the drag threshold was tuned for.
constexpr float kReferenceDpi = 160;

// Throws instead of returning null, so callers use the result unchecked. An open GameData has its
// managers, but their tables may still be unloaded.
GameData& Data() {
    framework::App* application = framework::App::Instance();
    GameData* data = application ? application->gameObject().getComponent<GameData>() : nullptr;
    if (!data || !data->isOpen()) throw std::logic_error("the start-up needs the game's data on the application object");
    return *data;
}
}  // namespace

// The first three templates are required, and load_co() throws without them; the purchase sheet
// may be left out.
void GameLoader::describe(engine::Fields& fields) {
    fields.add("_loadingLogoPrefab", _loadingLogoPrefab);
    fields.add("_viewsContainerPrefab", _viewsContainerPrefab);
    fields.add("_lockerContainerPrefab", _lockerContainerPrefab);
    fields.add("_purchaseSheetPrefab", _purchaseSheetPrefab);
}

engine::GameObject* GameLoader::load() {
    world().dontDestroyOnLoad(gameObject());
    engine::GameObject& container = world().createObject("GameContainer");
    world().dontDestroyOnLoad(container);
    _gameContainer = &container;
    // The databases load a table a frame, and the logo is cheap to draw: those frames do not wait for the player's
    // frame rate.
    _targetFrameRate = world().time().targetFrameRate();
    world().time().setTargetFrameRate(0);
    startRoutine(load_co(), "GameLoader.load_co");
    return &container;
}

engine::Routine GameLoader::load_co() {
    // Checked before anything is instantiated, so a missing template leaves no half-built set of
    // canvases behind.
    if (!_loadingLogoPrefab || !_viewsContainerPrefab || !_lockerContainerPrefab)
        throw std::runtime_error("the game loader needs its logo, views container and locker container templates");
    // The logo is made outside the container, unlike the canvases below, and finish() therefore
    // destroys it separately.
    engine::GameObject& logo = _loadingLogoPrefab->instantiate(world());
    _loadingLogo = logo.getComponent<framework::LoadingLogo>();
    engine::GameObject& views = _viewsContainerPrefab->instantiate(world(), _gameContainer.get());
    views.setName("ViewsContainer");
    world().dontDestroyOnLoad(views);
    _viewsContainer = &views;
    if (auto* layers = views.getComponent<framework::ViewsContainer>()) {
        _viewsBottomContainer = layers->BottomLayer;
        _viewsTopContainer = layers->TopLayer;
    }
    // The loader may be destroyed while the routine is suspended. The Ref lives in the routine
    // itself, so it can be tested afterwards without touching a member of a dead object.
    engine::Ref<GameLoader> self(this);
    co_await engine::nextFrame();
    if (!self) co_return;

    engine::GameObject& locker = _lockerContainerPrefab->instantiate(world(), _gameContainer.get());
    locker.setName("LockerContainer");
    world().dontDestroyOnLoad(locker);
    if (_purchaseSheetPrefab) {
        engine::GameObject& sheet = _purchaseSheetPrefab->instantiate(world(), _gameContainer.get());
        world().dontDestroyOnLoad(sheet);
    }
    if (auto* rect = _viewsContainer->getComponent<engine::RectTransform>()) _dialogsService->setDialogsRootSize(rect->size());
    _dialogsService->setBottomDialogsRootTransform(_viewsBottomContainer.getOrNull())
        .setTopDialogsRootTransform(_viewsTopContainer.getOrNull())
        .setLockerRootTransform(&locker);
    // Started last because the start-up can show alerts, and the dialogs service has its roots
    // only from here on.
    startRoutine(startUp_co(), "GameLoader.startUp_co");
}

namespace {

// Returns empty text while waiting still makes sense. An error counts only for a manager that has
// not finished loading, and the game's database is named first when both fail.
std::string LoadFailure(const data::DBManager& game, const data::UserDBManager& user) {
    if (!game.WasInited() && !game.LastError().empty())
        return "the game's files are missing or damaged, reinstall it: " + game.LastError();
    if (!user.WasInited() && !user.LastError().empty())
        return "the player's progress cannot be read, and is left as it is: " + user.LastError();
    return {};
}

}  // namespace

engine::Routine GameLoader::startUp_co() {
    GameData& data = Data();
    data::DBManager& game = data.game();
    data::UserDBManager& user = data.user();

    // step() reports to the analytics and progress() moves the bar. The two are independent, so a
    // stage that should appear in both calls both.
    step(0);
    // The desktop grants the storage permission; there is nothing to ask for.
    raiseDragThreshold();

    if (auto* store = _storeService.getOrNull()) store->InitializePurchasing();
    step(10);
    game.Init(data);
    for (int frame = 0; !game.WasInited() || !user.WasInited(); ++frame) {
        // A database that cannot be read never finishes loading: say why and stop rather than wait for ever.
        if (const std::string why = LoadFailure(game, user); !why.empty()) {
            if (StopWithError) StopWithError(why);
            co_return;
        }
        // The two loadings share the stretch from 0.1 to 0.4: with one at 1 and the other at 0.5
        // the bar gets 0.1 + 0.3 * 1.5 / 2 = 0.325, and with both at 1 it gets 0.4.
        progress(0.1f + 0.3f * (game.loadingProgress + user.loadingProgress) / 2);
        // A loading that stalls waits at the player's frame rate.
        if (frame == kUncappedLoadingFrames) restoreFrameRate();
        co_await engine::nextFrame();
    }
    // Covers a loading that ends before the frame limit in the loop is reached; after that limit
    // the call changes nothing.
    restoreFrameRate();
    step(40);

    services::IBackendService& backend = *_backendService;
    // Success is handled at the top alone, whether the session was there already or a retry
    // brought it. A failed attempt leaves the alert open and tries again a second later. If the
    // player has dismissed the alert by then, the next failure shows it anew.
    while (true) {
        if (backend.IsLoggedIn()) {
            if (_alertShowed) {
                dispatch(NotificationType::CloseDialog,
                         framework::CloseDialogNotificationParams::Get(framework::ViewName::Alert, false));
                // Called directly to clear the flag and bring the logo back, since here the login
                // and not the player ends the alert.
                OnConnectionErrorResult(framework::AlertCloseResult::Positive, {});
            }
            break;
        }
        co_await backend.LoginBackend();
        if (backend.IsLoggedIn()) continue;
        ShowConnectionAlert();
        co_await engine::seconds(kRetrySeconds);
    }
    progress(0.45f);
    step(45);

    // The list gets one second more to arrive; the check goes on as soon as it is there.
    if (!backend.AppVersionsList()) {
        // The function returns true while the list is still absent, that is, for as long as the
        // wait should last. The profile check below uses the same sense.
        const framework::WaitUntilWithTimeout arrived([&backend] { return !backend.AppVersionsList(); }, kRetrySeconds);
        co_await arrived;
    }
    const auto& versions = backend.AppVersionsList();
    const framework::ApplicationSettings* appSettings = framework::App::get<framework::ApplicationSettings>();
    const std::string version = appSettings ? appSettings->appVersion : std::string();
    // Without a list the version passes unchecked, so a back-end that does not deliver one cannot
    // lock players out. A list that did arrive must contain the version, and an empty one
    // therefore refuses it.
    if (versions && std::find(versions->begin(), versions->end(), version) == versions->end()) {
        message("application_version_error");
        ShowVersionAlert();
        finish(Outcome::VersionAlert);
        co_return;
    }

    // The answer is dropped and nothing here waits for it.
    backend.GetGlobalLeaderBoardPlayerPosition([](const std::optional<platform::LeaderboardPage>&) {});
    progress(0.52f);
    step(52);
    int waitCount = 0;
    const int totalWaitCount = kProfileWaits;

    // A record already marked as checked skips the whole comparison. Otherwise up to eight waits
    // of a second follow, moving the bar from 0.53 to 0.60. The flag is tested once more after the
    // eighth, so an answer arriving during that last wait still counts.
    if (!user.user->Current().profileWasCheckedOnServer) {
        engine::RoutineHandle check = startRoutine(user.CheckUserProfileOnServer(), "UserDBManager.CheckUserProfileOnServer");
        bool failed = false;
        while (user.checkingUserProfileOnServer) {
            if (waitCount < totalWaitCount) {
                ++waitCount;
                progress(0.52f + 0.01f * static_cast<float>(waitCount));
                // Each wait lasts a second at most: an answer that comes sooner goes on at once.
                const framework::WaitUntilWithTimeout answered([&user] { return user.checkingUserProfileOnServer; },
                                                               kRetrySeconds);
                co_await answered;
                continue;
            }
            // Still pending after the last wait: the next profile upload tries the comparison again.
            check.stop();
            user.checkingUserProfileOnServer = true;
            failed = true;
            break;
        }
        // An answer that is not an object proves nothing about the server's copy: the check failed.
        if (!failed && user.jsonClass && !user.jsonClass->is_object()) failed = true;
        // No answer object, or one without "profile", means there is nothing to restore: the local
        // progress stands and the start-up goes on.
        if (!failed && user.jsonClass && user.jsonClass->contains("profile")) {
            showDialogsOverLogo(true);
            // A copy that does not import leaves the local tables as they were, unchecked, as a check that failed.
            failed = !OnSelectOldProgress();
            if (!failed) {
                showDialogsOverLogo(false);
                // Slightly longer than the fade of 0.33 seconds, so the logo is fully back before
                // the bar moves on.
                co_await engine::seconds(0.34);
            }
        }
        // Leaves before the record is marked below, so the next start makes the comparison again.
        if (failed) {
            message("restore_save_time_out_error");
            ShowConnectionAlert();
            finish(Outcome::ProfileCheckFailed);
            co_return;
        }
    }

    // Fetched only now, because an import may have replaced the player's data since the check
    // began. Offers and ads start after this point for the same reason: the profile is settled.
    data::UserRecord& record = user.user->Current();
    record.profileWasCheckedOnServer = true;
    record.Save();
    if (auto* offers = _offersService.getOrNull()) offers->InitOfferOptions();
    if (auto* ads = _advertisementService.getOrNull()) ads->Init();

    // Lets the bar catch up with its target before the next stage is reported. The logo is tested
    // before each such wait, as it may be gone after the one before.
    if (_loadingLogo) co_await _loadingLogo->WaitForProgress();
    step(60);
    progress(0.6f);
    if (_loadingLogo) co_await _loadingLogo->WaitForProgress();

    // Going back to the logo after an alert faded the views to 0, so they are brought up again
    // here. The logo keeps its own alpha and leaves through FadeOut at the end.
    fade(viewsGroup(), 1);
    progress(0.65f);
    step(65);

    const int stage = user.user->Current().completeTutorialStages;
    // The messages cover a wider range than the handover: stage 1 reports "enter_tutorial_stage_1"
    // and still goes to the lobby, since only 0 and 2 can start the tutorial.
    if (stage <= 3) {
        if (auto* player = _playerDataService.getOrNull()) player->RemoveAndSetLocalNotifications();
        message("enter_tutorial");
        message("enter_tutorial_stage_" + std::to_string(stage));
    }
    // The tutorial takes a new player over when it starts; with nothing to take them, the lobby does.
    const framework::App* application = framework::App::Instance();
    const bool tutorialAnswers = application && application->subscriberCount(NotificationType::StartMainMenuTutorial) > 0;
    if ((stage == 0 || stage == 2) && !tutorialAnswers)
        engine::Log::info("No tutorial takes the player over: the start-up goes on to the lobby");
    if ((stage == 0 || stage == 2) && tutorialAnswers) {
        // The tutorial service joins the tutorial's battle room; the logo stays until the relay is ready.
        dispatch(NotificationType::StartMainMenuTutorial);
        // The bar goes from 66 to 99 in steps of a second, about 34 seconds in all counting the
        // first wait. After that it rests at 0.99 and the relay is looked at every frame, so the
        // handover follows at once when it is ready.
        int i = kRelayWaitStart;
        progress(static_cast<float>(i) / 100);
        co_await engine::seconds(kRetrySeconds);
        while (!relayReady()) {
            ++i;
            if (i <= 99) {
                progress(static_cast<float>(i) / 100);
                co_await engine::seconds(kRetrySeconds);
            } else {
                co_await engine::nextFrame();
            }
        }
        step(100);
        progress(1.0f);
        if (_loadingLogo) co_await _loadingLogo->FadeOut();
        finish(Outcome::Tutorial);
        co_return;
    }

    auto* scenes = world().system<engine::SceneManager>();
    if (!scenes) throw std::logic_error("the start-up needs the scene manager");
    const auto loading = scenes->loadSceneAsync(framework::Scenes::MainMenu);
    step(66);
    while (!loading->isDone()) {
        // Half a scene puts the bar at 0.65 + 0.3 * 0.5 = 0.80 and a full one at 0.95; the last
        // stretch is kept for the moment the load is done.
        progress(0.65f + 0.3f * loading->progress());
        co_await engine::nextFrame();
    }
    step(100);
    progress(1.0f);
    co_await engine::seconds(0.5);
    if (_loadingLogo) co_await _loadingLogo->FadeOut();
    finish(Outcome::MainMenu);
}

void GameLoader::finish(Outcome outcome) {
    _outcome = outcome;
    restoreFrameRate();
    // After an alert the loader has to stay: the answer reaches it through a Ref, and with the
    // object gone the button would do nothing. In the two playable outcomes it destroys itself, so
    // callers return straight after finish().
    if (outcome != Outcome::MainMenu && outcome != Outcome::Tutorial) return;
    if (_loadingLogo) _loadingLogo->gameObject().destroy();
    gameObject().destroy();
}

void GameLoader::ShowConnectionAlert() {
    // The login loop comes here after each failed attempt; without the flag every second would add
    // another alert.
    if (_alertShowed) return;
    _alertShowed = true;
    showDialogsOverLogo(true);
    showAlert("ids_connection_error_title", "ids_connection_error_message", "ids_ok", &GameLoader::OnConnectionErrorResult);
}

void GameLoader::OnConnectionErrorResult(framework::AlertCloseResult, const std::any&) {
    _alertShowed = false;
    // Once another scene is active the views must stay visible, and fading back to the logo would
    // turn them to 0.
    if (world().activeScene() == framework::Scenes::Boot) showDialogsOverLogo(false);
}

// Leaves the flag of the connection alert alone, since the start-up ends here and no retry has to
// close this one.
void GameLoader::ShowVersionAlert() {
    showDialogsOverLogo(true);
    showAlert("ids_update_title", "ids_update_message", "ids_update_button", &GameLoader::OnVersionUpdateResult);
}

// The handler comes as a member pointer so that the closure can call it through the Ref instead of
// holding a bare this.
void GameLoader::showAlert(const std::string& titleId, const std::string& bodyId, const std::string& buttonId,
                           void (GameLoader::*onAnswer)(framework::AlertCloseResult, const std::any&)) {
    framework::ShowAlertNotificationParams alert;
    alert.alertType = framework::AlertDialogType::Ok;
    alert.title = _localeService->GetString(titleId);
    alert.body = _localeService->GetString(bodyId);
    alert.positiveButtonText = _localeService->GetString(buttonId);
    alert.titleAlignment = framework::kAlignCentred;
    alert.bodyAlignment = framework::kAlignCentred;
    // The alert takes only its first answer; a loader that is gone by then hears nothing.
    alert.closeDelegate = [self = engine::Ref<GameLoader>(this), onAnswer](framework::AlertCloseResult result,
                                                                           const std::any& payload) {
        if (self) (self.get()->*onAnswer)(result, payload);
    };
    dispatch(NotificationType::ShowAlert, alert);
}

void GameLoader::OnVersionUpdateResult(framework::AlertCloseResult, const std::any&) {
    const framework::ApplicationSettings* settings = framework::App::get<framework::ApplicationSettings>();
    const platform::ServerAddresses servers = _servers ? *_servers : platform::ServerAddresses{};
    const std::string address = settings ? servers.withBackend(settings->appLink) : std::string();
    // An empty address is not opened, and a failed opening is only logged; the application quits
    // in either case.
    if (!address.empty() && !platform::OpenAddress(address)) framework::App::warn("[GameLoader] could not open {}", address);
    if (QuitApplication) QuitApplication();
}

bool GameLoader::OnSelectOldProgress() {
    data::UserDBManager& user = Data().user();
    if (!user.ApplyUserProfile()) return false;
    user.checkingUserProfileOnServer = false;
    // Asked for after the import, so the mark lands on the record now in use. Set earlier, it
    // could be lost with the data being replaced.
    data::UserRecord& record = user.user->Current();
    record.profileWasCheckedOnServer = true;
    record.Save();
    message("restore_save_old");
    return true;
}

void GameLoader::OnSelectNewProgress() {
    data::UserDBManager& user = Data().user();
    user.checkingUserProfileOnServer = false;
    data::UserRecord& record = user.user->Current();
    record.profileWasCheckedOnServer = true;
    record.Save();
}

void GameLoader::restoreFrameRate() {
    // Acts only while the limit is still lifted. Repeated calls are therefore harmless, and a rate
    // set by someone else during the start-up is kept.
    if (world().time().targetFrameRate() == 0) world().time().setTargetFrameRate(_targetFrameRate);
}

void GameLoader::progress(float value) {
    if (_loadingLogo) _loadingLogo->SetLoadingProgress(value);
}

void GameLoader::step(int number) {
    if (auto* analytics = _analyticsService.getOrNull()) analytics->GameLoader(number);
}

void GameLoader::message(const std::string& text) {
    if (auto* analytics = _analyticsService.getOrNull()) analytics->GameLoaderMessage(text);
}

engine::CanvasGroup* GameLoader::viewsGroup() const {
    return _viewsContainer ? _viewsContainer->getComponent<engine::CanvasGroup>() : nullptr;
}

engine::CanvasGroup* GameLoader::logoGroup() const {
    return _loadingLogo ? _loadingLogo->gameObject().getComponent<engine::CanvasGroup>() : nullptr;
}

// Null is accepted, so the results of viewsGroup() and logoGroup() can be passed on unchecked when
// an object or its group is absent.
void GameLoader::fade(engine::CanvasGroup* group, float alpha) {
    if (group) engine::tweens::Fade(*group, alpha, kFadeSeconds);
}

void GameLoader::showDialogsOverLogo(bool dialogs) {
    fade(viewsGroup(), dialogs ? 1.0f : 0.0f);
    fade(logoGroup(), dialogs ? 0.0f : 1.0f);
}

bool GameLoader::relayReady() const {
    // Looked up on each poll, so a service registered after the wait began is still found; until
    // then the relay counts as not ready.
    auto* multiplayer = framework::App::get<match::ITandemMultiplayerService>();
    return multiplayer && multiplayer->relay().isConnectedAndReady();
}

void GameLoader::raiseDragThreshold() {
    auto* canvas = world().system<engine::CanvasSystem>();
    if (!canvas) return;
    engine::EventSystem& events = canvas->events();
    const float threshold = events.dragThreshold();
    // At 320 dpi a threshold of 10 becomes 20; at 96 dpi the product is 6 and the larger 10 stays,
    // so it is never lowered. The result builds on the current value, and a second call at 320 dpi
    // would double it again, which is why this belongs in the start-up once.
    events.setDragThreshold(std::max(threshold, std::floor(engine::Screen::dpi() * threshold / kReferenceDpi)));
}

}  // namespace app
