/*
 * Carries the game between scenes and covers the wait. Preloader brings up the main menu from
 * start-up and outlives that scene change to finish the fades; LevelLoader later reads the scene
 * recorded in ILevelLoaderService and loads the menu at once or an arena after the versus screen.
 * LoadingScreen and LoadingWhell only show progress and the connection state.
 */
#include "framework/startup/LevelLoader.h"

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "framework/async/WaitAsyncOperationIsDone.h"
#include "framework/audio/AudioManager.h"
#include "framework/core/App.h"
#include "framework/startup/IRelayConnection.h"
#include "framework/startup/LevelLoaderService.h"
#include "framework/ui/NotificationParams.h"
#include "framework/util/MyRandom.h"

namespace framework {

TL_COMPONENT(LevelLoader);
TL_COMPONENT(LoadingScreen);
TL_COMPONENT(LoadingWhell);
TL_COMPONENT(Preloader);

void LevelLoader::onAppInitialized() {
    for (ViewName view : {ViewName::ResultScreen, ViewName::GameScreen, ViewName::TankChooseScreen})
        dispatch(NotificationType::CloseDialog, CloseDialogNotificationParams::Get(view));
    engine::SceneManager* scenes = world().system<engine::SceneManager>();
    // Any other value takes the arena path, including a negative one, which LoadArena waits out.
    if (_levelLoaderService->LevelForLoad() == Scenes::MainMenu) {
        // The versus screen is made directly, so no remover knows it; on the way back to the lobby it would stay.
        if (_dialogsService->GetOpenedDialogByName(ViewName::VersusScreen))
            _dialogsService->closeDialogByName(ViewName::VersusScreen, true);
        if (scenes) scenes->loadSceneAsync(Scenes::MainMenu);
        return;
    }
    _dialogsService->createDialog(ViewName::VersusScreen,
                                  DialogCreationOptions::DisplayWithoutAnimation | DialogCreationOptions::NoShroud);
    startRoutine(LoadArena(), "LoadArena");
}

// Holds the versus screen for its minimum time, then polls each frame until a scene is recorded,
// since a negative index names none.
engine::Routine LevelLoader::LoadArena() {
    co_await engine::seconds(kVersusSeconds);
    while (_levelLoaderService->LevelForLoad() < 0) co_await engine::nextFrame();
    if (engine::SceneManager* scenes = world().system<engine::SceneManager>())
        scenes->loadSceneAsync(_levelLoaderService->LevelForLoad());
}

void LoadingScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("noWiFi", noWiFi);
}

engine::Routine LoadingScreen::open(bool instant) {
    engine::Ref<LoadingScreen> self(this);
    engine::Routine opening = BaseDialogController::open(instant);
    // The icon is set as the opening begins; the opening itself runs on.
    const auto* relay = App::get<IRelayConnection>();
    // A missing relay service counts as not connected, so the icon shows.
    if (noWiFi) noWiFi->setActive(!relay || !relay->isRelayConnected());
    co_await std::move(opening);
}

void LoadingWhell::describe(engine::Fields& fields) {
    fields.add("_wheel", _wheel);
    fields.add("_rotationTime", _rotationTime);
}

// Each endless loop adds a further -360 degrees, and linear easing keeps the speed even where one
// loop meets the next.
void LoadingWhell::start() {
    if (!_wheel) return;
    // A negative turn about z is clockwise on screen.
    engine::tweens::RotateBy(*_wheel, {0, 0, -360}, _rotationTime)
        ->setEase(engine::Ease::Linear)
        .setLoops(-1, engine::LoopType::Incremental);
}

void Preloader::start() {
    _instance = this;
    // Registered before Load starts, so the menu's loaded event cannot be missed; Load waits for
    // the flag set here.
    if (engine::SceneManager* scenes = world().system<engine::SceneManager>())
        _listener = scenes->addLoadedListener([this](int index) {
            if (index == Scenes::MainMenu) _isLoaded = true;
        });
    // The object must survive the change to the main menu, because Load and the delayed Remove
    // still run on it.
    world().dontDestroyOnLoad(gameObject());
    URandom::Init();
    engine::Screen::setSleepTimeout(engine::SleepTimeout::NeverSleep);
    IRelayConnection::loadFromPreloader = true;
    startRoutine(Load(), "Preload");
}

engine::Routine Preloader::Load() {
    engine::SceneManager* scenes = world().system<engine::SceneManager>();
    if (!scenes) co_return;
    auto load = scenes->loadSceneAsync(Scenes::MainMenu);
    const WaitAsyncOperationIsDone loaded(load);
    co_await loaded;
    while (!_isLoaded) co_await engine::nextFrame();
    co_await engine::seconds(1);
    // Remove is due one second after the fader starts, so the audio fade-in begins and this object
    // goes while the menu is already up.
    invoke(1, [this] { Remove(); });
    SceneFader::FadeInOut();
}

void Preloader::Remove() {
    if (AudioManager* audio = AudioManager::Instance()) audio->FadeIn(1, 0.5f);
    gameObject().destroy();
}

void Preloader::onDestroy() {
    // The listener captures this object and must not outlive it; -1 means that none was
    // registered.
    if (engine::SceneManager* scenes = world().system<engine::SceneManager>(); scenes && _listener >= 0)
        scenes->removeLoadedListener(_listener);
    // Cleared only if it still points here, so a later Preloader that has taken the place keeps
    // it.
    if (_instance == this) _instance = nullptr;
}

}  // namespace framework
