/*
 * Checks when a scene request takes effect and what it does to objects, to the active index and to
 * those waiting for it. Tests ask for scenes by index, step the world, and read one journal into
 * which both TestWake components and a loaded listener write, so wakes, destructions and finished
 * loads appear in a single order. The journal is static and outlives each test, so set-up has to
 * clear it.
 */
#include "engine/TestComponents.h"
#include "engine/core/World.h"
#include "engine/scene/SceneManager.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using testing::FixtureFolder;
using testing::TestWake;

constexpr double kFrame = 1.0 / 30;

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        TestWake::journal().clear();
        // The place in this list is the index the tests pass: 0 is First, 1 is Second, and 2 is
        // the scene that fails to load.
        scenes.setBuildList({"Scenes/First", "Scenes/Second", "Scenes/Broken"});
        scenes.addLoadedListener([this](int index) {
            TestWake::journal().push_back("loaded " + std::to_string(index));
            loadedScenes.push_back(index);
        });
    }
    std::vector<std::string>& journal() { return TestWake::journal(); }

    Assets assets{FixtureFolder()};
    World world;
    // Built from world and assets, so both must be declared above it.
    SceneManager& scenes = world.addSystem<SceneManager>(world, assets);
    std::vector<int> loadedScenes;
};

TEST_F(Scenes, ALoadTakesEffectAtTheEndOfTheFrame) {
    scenes.loadScene(0);
    EXPECT_TRUE(journal().empty()) << "nothing happens inside the request";
    world.frame(kFrame);
    EXPECT_EQ(journal(), (std::vector<std::string>{"FirstRoot.awake", "Keeper.awake", "loaded 0"}));
    EXPECT_EQ(world.activeScene(), 0);
    EXPECT_NE(world.find("FirstRoot"), nullptr);
}

TEST_F(Scenes, TheOldSceneGoesBeforeTheNewOneWakesAndPersistentObjectsStay) {
    scenes.loadScene(0);
    world.frame(kFrame);
    GameObject& keeper = *world.find("Keeper");
    world.dontDestroyOnLoad(keeper);
    GameObject& made = world.createObject("MadeAtRunTime");
    EXPECT_EQ(made.scene(), 0) << "objects made later belong to the active scene";
    journal().clear();

    scenes.loadScene(1);
    world.frame(kFrame);
    // Keeper.destroy is absent because that object was kept. MadeAtRunTime carries no TestWake and
    // leaves no entry, so it is looked up by name instead.
    EXPECT_EQ(journal(), (std::vector<std::string>{"FirstRoot.destroy", "SecondRoot.awake", "Inner.awake", "loaded 1"}));
    EXPECT_EQ(world.find("MadeAtRunTime"), nullptr);
    EXPECT_EQ(world.find("Keeper"), &keeper);
    auto* second = world.find("SecondRoot")->getComponent<TestWake>();
    EXPECT_EQ(second->activeSceneAtAwake, 1) << "the active index is already the new one while it wakes";
    EXPECT_EQ(second->peer.getOrNull(), world.find("Other/Inner")) << "links reach across the scene's roots";
}

TEST_F(Scenes, AnAsynchronousLoadReportsProgressWhileFramesRun) {
    scenes.loadScene(0);
    world.frame(kFrame);
    journal().clear();

    auto load = scenes.loadSceneAsync(1);
    // The first sample is taken before any frame runs, which is why the front must be exactly 0.
    std::vector<float> progress{load->progress()};
    int frames = 0;
    // The limit of 10 frames keeps a stuck load from hanging the test; the assertion after the
    // loop tells a finished load from a spent limit.
    while (!load->isDone() && frames < 10) {
        world.frame(kFrame);
        progress.push_back(load->progress());
        ++frames;
        if (!load->isDone()) {
            EXPECT_NE(world.find("FirstRoot"), nullptr) << "the old scene runs on meanwhile";
        }
    }
    ASSERT_TRUE(load->isDone());
    EXPECT_GE(frames, 2) << "it takes more than one frame";
    EXPECT_EQ(progress.front(), 0.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    // Equal neighbours count as sorted, so progress may stand still for a frame but may not drop.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(journal().back(), "loaded 1");
    EXPECT_EQ(world.activeScene(), 1);
}

TEST_F(Scenes, ARoutineCanWaitForALoad) {
    GameObject& host = world.createObject("Host");
    auto& wake = host.addComponent<TestWake>();
    // A routine ends with its host, so the host has to outlast the scene switch it waits for.
    world.dontDestroyOnLoad(host);
    bool resumed = false;
    auto waiter = [&]() -> Routine {
        auto load = scenes.loadSceneAsync(0);
        co_await load->done();
        // Evaluated at the moment of resuming, so the wait may end only once the scene is active
        // and its objects can be found.
        resumed = world.activeScene() == 0 && world.find("FirstRoot") != nullptr;
    };
    wake.startRoutine(waiter());
    for (int i = 0; i < 10 && !resumed; ++i) world.frame(kFrame);
    EXPECT_TRUE(resumed);
}

TEST_F(Scenes, TheLastRequestWins) {
    auto first = scenes.loadScene(0);
    auto second = scenes.loadScene(1);
    world.frame(kFrame);
    // Both requests came before the frame, so scene 0 never reaches the listener.
    EXPECT_EQ(loadedScenes, (std::vector<int>{1}));
    EXPECT_TRUE(first->superseded());
    EXPECT_TRUE(first->isDone()) << "a waiter on the replaced load is let go";

    auto slow = scenes.loadSceneAsync(0);
    // One frame gets the asynchronous load under way without finishing it, so the next request
    // replaces it midway. The five frames after that give a load that was not dropped time to show
    // up in the list.
    world.frame(kFrame);
    auto quick = scenes.loadScene(1);
    for (int i = 0; i < 5; ++i) world.frame(kFrame);
    EXPECT_EQ(loadedScenes, (std::vector<int>{1, 1})) << "the asynchronous load was dropped";
    EXPECT_TRUE(slow->superseded());
    EXPECT_TRUE(quick->isDone());
}

TEST_F(Scenes, ARequestMadeWhileScenesSwitchWaitsForTheNextFrame) {
    scenes.addLoadedListener([this](int index) {
        // Asks for another scene from inside the switch. The test for index 0 matters: without it,
        // loading scene 1 would request scene 1 again without end.
        if (index == 0) scenes.loadScene(1);
    });
    scenes.loadScene(0);
    world.frame(kFrame);
    EXPECT_EQ(loadedScenes, (std::vector<int>{0}));
    world.frame(kFrame);
    EXPECT_EQ(loadedScenes, (std::vector<int>{0, 1}));
}

TEST_F(Scenes, ABrokenSceneKeepsTheOldOne) {
    scenes.loadScene(0);
    world.frame(kFrame);
    EXPECT_EQ(scenes.failure(), "");
    auto load = scenes.loadScene(2);
    world.frame(kFrame);
    EXPECT_TRUE(load->failed());
    EXPECT_NE(scenes.failure(), "") << "the game is told why, to stop with it";
    EXPECT_EQ(world.activeScene(), 0);
    EXPECT_NE(world.find("FirstRoot"), nullptr);
    // No frame runs between request and check, so this failure is reported by the call itself,
    // unlike that of scene 2.
    EXPECT_TRUE(scenes.loadScene(7)->failed()) << "an index outside the build list";
}

}  // namespace
}  // namespace engine
