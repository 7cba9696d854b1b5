/*
 * Loads the training arena through the engine's scene manager and walks its objects by name and by
 * child order. Both paths and the three capture points are checked for the counts, positions and
 * nesting the match relies on, so rearranging the scene's hierarchy can fail here even if the
 * arena looks the same.
 */
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/SceneManager.h"
#include "match/PathController.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

namespace match {
namespace {

// The authored test arena: what the match needs of its paths and capture points.
TEST(TrainingGround, HoldsTwoPathsFromTheBasesAndThreePointsInOrderCBA) {
    engine::Assets assets{TREADLINE_SOURCE_DIR "/assets"};
    engine::World world;
    auto& scenes = world.addSystem<engine::SceneManager>(world, assets);
    // A scene's number is its place in this list, so four entries come first to put the arena at
    // 4, the number loaded below.
    scenes.setBuildList({"Scenes/Boot", "Scenes/Boot", "Scenes/Boot", "Scenes/Boot", "Scenes/Arenas/TrainingGround"});
    scenes.loadScene(4);
    // The scene is checked after a frame has run, not straight after loadScene.
    world.frame(1.0 / 30);
    ASSERT_EQ(world.activeScene(), 4);

    // The index is the side: side 0 starts at z = 84 on PathA and side 1 at z = -84 on PathB. The
    // positions are compared exactly.
    const glm::vec3 bases[] = {{0, -0.26f, 84}, {0, 0.16f, -84}};
    const char* paths[] = {"PathA", "PathB"};
    for (int side = 0; side < 2; ++side) {
        auto* object = world.find(paths[side]);
        ASSERT_NE(object, nullptr) << paths[side];
        auto* path = object->getComponent<PathController>();
        ASSERT_NE(path, nullptr);
        ASSERT_EQ(path->pathPoints.size(), 11u) << "the tutorial's enemy starts at point 10";
        EXPECT_EQ(path->GetFirstPoint()->transform().position(), bases[side]);
        // Bots start at their slot's point on a 3 by 3 grid of step 5: the first points keep apart.
        for (int i = 0; i + 1 < 4; ++i)
            EXPECT_GE(glm::distance(path->pathPoints[i]->transform().position(), path->pathPoints[i + 1]->transform().position()),
                      10.0f);
    }

    auto* points = world.find("CapturePoints");
    ASSERT_NE(points, nullptr);
    ASSERT_EQ(points->childCount(), 3u);
    const char* names[] = {"PointC", "PointB", "PointA"};
    // The child order gives a point its index, so index 0 is point C.
    for (std::size_t i = 0; i < 3; ++i) {
        engine::GameObject& point = points->child(i);
        EXPECT_EQ(point.name(), names[i]);
        EXPECT_EQ(point.childCount(), 12u) << "one pole per direct child";
        // The trigger sits three levels down, as point, centre, holder, trigger. The asserts on
        // the child counts come before each further step, so a missing level ends the test instead
        // of being indexed.
        engine::GameObject& centre = point.child(0);
        ASSERT_EQ(centre.childCount(), 1u);
        engine::GameObject& holder = centre.child(0);
        ASSERT_EQ(holder.childCount(), 1u) << "the trigger's parent has exactly one child";
        engine::GameObject& trigger = holder.child(0);
        EXPECT_EQ(trigger.layer(), 12);
        auto* sphere = trigger.getComponent<engine::SphereCollider>();
        ASSERT_NE(sphere, nullptr);
        EXPECT_TRUE(sphere->isTrigger());
    }
}

}  // namespace
}  // namespace match
