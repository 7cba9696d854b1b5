/*
 * Wakes a level loader by hand, with its services injected, and checks which scene it loads and
 * which dialogs it opens or closes. The target level is written to the level service before the
 * waking, since the loader is given it in no other way. World, dialogs service and dispatch helper
 * come from the UI fixture.
 */
#include "UIFixture.h"

#include "engine/scene/SceneManager.h"
#include "framework/startup/LevelLoader.h"
#include "framework/startup/LevelLoaderService.h"
#include "framework/ui/NotificationParams.h"

namespace framework {
namespace {

/// The loader scene's behaviour with the two services it is given at start-up.
class LoaderScene : public UITest {
protected:
    void SetUp() override {
        mapView(ViewName::VersusScreen, "UI/LoadingScreen");
        mapView(ViewName::ResultScreen, "UI/LoadingScreen");
        scenes.setBuildList({"Scenes/Boot", "Scenes/Lobby", "Scenes/Loader", "Scenes/Arena"});
        levels = &world.find("App")->addComponent<LevelLoaderService>();
    }
    /// Wakes a LevelLoader as the loader scene would, for a target scene.
    void wake(int target) {
        levels->setLevelForLoad(target);
        engine::GameObject& o = world.createObject("LevelLoader");
        // The object stays inactive while it is put together, so the loader wakes only at the end,
        // with both services assigned.
        o.setActive(false);
        LevelLoader& loader = o.addComponent<LevelLoader>();
        // The order of the injection points counts: 0 takes the level service, 1 the dialogs
        // service.
        loader.injectionPoints()[0]->assign(static_cast<ILevelLoaderService*>(levels));
        loader.injectionPoints()[1]->assign(static_cast<IDialogsService*>(dialogs));
        o.setActive(true);
    }

    engine::Assets sceneFiles{TREADLINE_SOURCE_DIR "/tests/framework/fixtures"};
    engine::SceneManager& scenes = world.addSystem<engine::SceneManager>(world, sceneFiles);
    LevelLoaderService* levels = nullptr;
};

TEST_F(LoaderScene, AnArenaLoadsBehindTheVersusScreenNoEarlierThanItsWait) {
    dispatch(NotificationType::ShowDialog, ShowDialogNotificationParams::Get(ViewName::ResultScreen));
    wake(3);
    EXPECT_NE(dialogs->GetOpenedDialogByName(ViewName::VersusScreen), nullptr);
    EXPECT_TRUE(dialogs->GetOpenedDialogByName(ViewName::ResultScreen)->isClosing()) << "the battle's screens close";
    frames(40);  // 1.33 s
    EXPECT_EQ(world.find("ArenaRoot"), nullptr);
    // 55 frames have now run, or 1.83 s, so the wait ends somewhere between 1.33 s and 1.83 s.
    frames(15);
    EXPECT_NE(world.find("ArenaRoot"), nullptr);
    EXPECT_NE(dialogs->GetOpenedDialogByName(ViewName::VersusScreen), nullptr) << "the battle camera closes it";
}

TEST_F(LoaderScene, TheWayBackToTheLobbyClosesAVersusScreenLeftOpen) {
    dialogs->createDialog(ViewName::VersusScreen,
                          DialogCreationOptions::DisplayWithoutAnimation | DialogCreationOptions::NoShroud);
    wake(1);
    // No frame has run since the waking: this screen is gone at once, whereas the result screen in
    // the test above can still be found while it closes.
    EXPECT_EQ(dialogs->GetOpenedDialogByName(ViewName::VersusScreen), nullptr);
    frames(5);
    EXPECT_NE(world.find("LobbyRoot"), nullptr);
}

}  // namespace
}  // namespace framework
