/*
 * Runs the level loader service in a small world on fixture scene files and checks which scene
 * becomes active, which level is recorded and which dialogs are told to close. A level number is a
 * position in the build list: 1 is the lobby, 2 the loader scene and 3 the arena. A load takes
 * effect as frames pass, so the tests step the world before they look for scene objects.
 */
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/NotificationDispatcher.h"
#include "framework/startup/LevelLoaderService.h"
#include "framework/ui/NotificationParams.h"

#include <gtest/gtest.h>

namespace framework {
namespace {

class LevelLoading : public ::testing::Test {
protected:
    void SetUp() override {
        scenes.setBuildList({"Scenes/Boot", "Scenes/Lobby", "Scenes/Loader", "Scenes/Arena"});
        engine::GameObject& app = world.createObject("App");
        // The service has to survive the scene change it asks for, so its object is exempt from
        // being destroyed with the old scene.
        world.dontDestroyOnLoad(app);
        service = &app.addComponent<LevelLoaderService>();
        service->initialize(&bus);
        bus.subscribe(NotificationType::CloseDialog, NotificationHandler(this, &LevelLoading::OnClose));
    }
    void OnClose(NotificationType, const NotificationParams& params) {
        closed.push_back(ParamAs<CloseDialogNotificationParams>(params).viewName);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.frame(1.0 / 30);
    }

    engine::Assets assets{TREADLINE_SOURCE_DIR "/tests/framework/fixtures"};
    NotificationDispatcher bus;  // outlives the world, whose services unsubscribe as it ends
    engine::World world;
    engine::SceneManager& scenes = world.addSystem<engine::SceneManager>(world, assets);
    LevelLoaderService* service = nullptr;
    std::vector<ViewName> closed;
};

TEST_F(LevelLoading, TheSceneAlreadyRecordedIsNotLoadedAgainUnlessForced) {
    // A fresh service already counts level 1 as the recorded one, so this unforced call loads
    // nothing.
    service->LoadLevel(1, false);
    frames(3);
    EXPECT_EQ(world.find("LoaderRoot"), nullptr);
    service->LoadLevel(1, true);
    frames(3);
    EXPECT_NE(world.find("LoaderRoot"), nullptr) << "forced: through the loader scene";
    EXPECT_TRUE(closed.empty()) << "the way to the main menu leaves the loading screen alone";
}

TEST_F(LevelLoading, AnArenaGoesThroughTheLoaderSceneAndClosesTheLoadingScreen) {
    service->LoadLevel(3, false);
    EXPECT_EQ(service->LevelForLoad(), 3) << "recorded at once";
    frames(3);
    EXPECT_EQ(world.activeScene(), 2);
    EXPECT_EQ(closed, (std::vector<ViewName>{ViewName::LoadingScreen}));
    // Asking for level 3 changes the level to load, while the last saved level stays at 1.
    EXPECT_EQ(service->LastSavedLevel(), 1);
}

}  // namespace
}  // namespace framework
