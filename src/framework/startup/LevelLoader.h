#pragma once

#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"
#include "framework/startup/ILevelLoaderService.h"
#include "framework/ui/BaseDialogController.h"
#include "framework/ui/IDialogsService.h"

namespace engine {
class GameObject;
}

namespace framework {

/// The loader scene's one behaviour: clears the battle's screens, then loads the main menu at once or an arena
/// after the versus screen has shown for 1.5 s.
class LevelLoader final : public DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(LevelLoader)

    static constexpr float kVersusSeconds = 1.5f;

protected:
    void onAppInitialized() override;

private:
    engine::Routine LoadArena();

    Inject<ILevelLoaderService> _levelLoaderService{this};
    Inject<IDialogsService> _dialogsService{this};
};

/// The dialog shown while a battle is looked for and loaded; its no-connection icon shows while the relay is
/// not connected.
class LoadingScreen final : public BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(LoadingScreen)

    void describe(engine::Fields& fields) override;
    engine::Routine open(bool instant) override;

private:
    engine::Ref<engine::GameObject> noWiFi;
};

/// Spins a wheel endlessly, one turn per `_rotationTime` seconds.
class LoadingWhell final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(LoadingWhell)

    void describe(engine::Fields& fields) override;

protected:
    void start() override;

private:
    engine::Ref<engine::GameObject> _wheel;
    float _rotationTime = 1;
};

/// Loads the main menu itself and then hands over to the scene fader and the audio manager's fade-in.
class Preloader final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(Preloader)

    static Preloader* Instance() { return _instance; }
    bool isLoaded() const { return _isLoaded; }

protected:
    void start() override;
    void onDestroy() override;

private:
    engine::Routine Load();
    void Remove();

    static inline Preloader* _instance = nullptr;
    bool _isLoaded = false;
    int _listener = -1;
};

}  // namespace framework
