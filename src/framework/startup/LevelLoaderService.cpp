/*
 * Changes scenes by way of the loader scene and times a cover object that outlives scene changes.
 * LoadLevel stores the wanted level in _levelForLoad and starts a routine that loads
 * Scenes::Loader, not the level, so the stored number stays readable through LevelForLoad.
 * SceneFader keeps one instance, and its static FadeInOut does nothing until that instance has
 * woken.
 */
#include "framework/startup/LevelLoaderService.h"

#include "engine/assets/Assets.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "framework/async/WaitAsyncOperationIsDone.h"
#include "framework/ui/NotificationParams.h"

namespace framework {

TL_COMPONENT(SceneFader);

void LevelLoaderService::LoadLevel(int level, bool forceLoad) {
    // Until another level is stored, Scenes::MainMenu is the remembered one, so a request for it
    // needs forceLoad.
    if (level == _levelForLoad && !forceLoad) return;
    startRoutine(Load(level), "LoadLevel");
}

engine::Routine LevelLoaderService::Load(int level) {
    _levelForLoad = level;
    if (engine::Assets* assets = engine::Assets::current()) assets->unloadUnused();
    engine::SceneManager* scenes = world().system<engine::SceneManager>();
    if (!scenes) {
        logError("No scene manager to load scene {}", level);
        co_return;
    }
    auto load = scenes->loadScene(Scenes::Loader);
    const WaitAsyncOperationIsDone loaded(load);
    co_await loaded;
    if (level != Scenes::MainMenu)
        notify(NotificationType::CloseDialog, CloseDialogNotificationParams::Get(ViewName::LoadingScreen));
    if (engine::Assets* assets = engine::Assets::current()) assets->unloadUnused();
}

void SceneFader::FadeInOut() {
    if (!_instance) return;
    // awake and the end of Fade leave the host inactive, so it is switched on first. Stopping the
    // former routine keeps it from hiding the cover in the middle of a new run.
    _instance->_host->setActive(true);
    _instance->_fade.stop();
    _instance->_fade = _instance->startRoutine(_instance->Fade(FADE_DURATION), "FadeInOut");
}

void SceneFader::awake() {
    // A duplicate destroys itself and leaves _instance alone; the check in onDestroy keeps its
    // removal from clearing the pointer to the first.
    if (_instance) {
        gameObject().destroy();
        return;
    }
    _instance = this;
    _host = &gameObject();
    world().dontDestroyOnLoad(gameObject());
    gameObject().setActive(false);
}

void SceneFader::onDestroy() {
    if (_instance == this) _instance = nullptr;
}

engine::Routine SceneFader::Fade(float duration) {
    // Counts down in whole frames: with frames of 0.4 s, 1.0 goes to 0.6, 0.2 and -0.2, so the
    // wait takes three frames.
    for (float left = duration; left > 0; left -= world().time().deltaTime()) co_await engine::nextFrame();
    for (float left = 0.3f; left > 0; left -= world().time().deltaTime()) co_await engine::nextFrame();
    gameObject().setActive(false);
}

}  // namespace framework
