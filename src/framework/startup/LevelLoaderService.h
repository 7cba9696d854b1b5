#pragma once

#include "framework/core/Service.h"
#include "framework/startup/ILevelLoaderService.h"

namespace framework {

/// Loads every scene after start-up through the loader scene (build index 2), which then loads the target.
class LevelLoaderService final : public Service, public ILevelLoaderService {
public:
    TL_OWN_FRAME_STEPS(LevelLoaderService)

    TL_INJECTION_ALIAS(ILevelLoaderService)

    int LevelForLoad() const override { return _levelForLoad; }
    void setLevelForLoad(int level) override { _levelForLoad = level; }
    int LastSavedLevel() const override { return _lastSavedLevel; }
    void setLastSavedLevel(int level) override { _lastSavedLevel = level; }
    void LoadLevel(int level, bool forceLoad) override;

private:
    engine::Routine Load(int level);

    int _levelForLoad = Scenes::MainMenu;
    int _lastSavedLevel = Scenes::MainMenu;
};

/// A persistent full-screen cover shown for 1.3 s when the preloader hands over to the main menu.
class SceneFader final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(SceneFader)

    static constexpr float FADE_DURATION = 1.0f;
    static void FadeInOut();
    static SceneFader* Instance() { return _instance; }

protected:
    void awake() override;
    void onDestroy() override;

private:
    engine::Routine Fade(float duration);
    static inline SceneFader* _instance = nullptr;
    engine::RoutineHandle _fade;
    engine::GameObject* _host = nullptr;
};

}  // namespace framework
