/*
 * Walks the loaded arenas with ForEachArena and checks in each the scene layout that match code
 * relies on. Every arena gets a fresh world that has already run two frames, so the checks see the
 * scene after its start. They go from the MatchArena object to its two paths, then down the
 * capture points' child tree, and end with a route across the navigation mesh between the two
 * bases.
 */
#include "ArenaWorlds.h"
#include "engine/assets/Assets.h"
#include "engine/core/World.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Environment.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneManager.h"
#include "match/MatchArena.h"
#include "match/PathController.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

namespace match {
namespace {

// Every arena of the game's scene list, as the match needs it: its paths, capture points, sky and the ground that
// the bots' routes are cut from.
TEST(ArenaScenes, HoldPathsFromTheBasesThreePointsInOrderCBAAndGroundForTheBots) {
    engine::Assets assets{TREADLINE_SOURCE_DIR "/assets"};
    const auto list = assets.load<engine::SceneList>("Scenes/SceneList");
    // ForEachArena loads the same list itself and starts at index 3, so 8 scenes mean indices 3 to
    // 7. Without this count a shorter list would pass with fewer arenas visited, or none.
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->scenes.size(), 8u) << "boot, lobby, loader and the five arenas";
    testing::ForEachArena([](engine::World& world, const std::string&, int index) {
        ASSERT_EQ(world.activeScene(), index);

        auto* arena = world.findObjectOfType<MatchArena>();
        ASSERT_NE(arena, nullptr);
        ASSERT_EQ(arena->pathControllers.size(), 2u);
        ASSERT_NE(world.findObjectOfType<engine::Environment>(), nullptr) << "the arena carries its sky and fog";
        const float bases[] = {84, -84};
        for (int side = 0; side < 2; ++side) {
            const auto& path = arena->pathControllers[static_cast<std::size_t>(side)];
            ASSERT_TRUE(path);
            // Eleven points make index 10 the last one.
            ASSERT_EQ(path->pathPoints.size(), 11u) << "the tutorial's enemy starts at point 10";
            EXPECT_EQ(path->GetFirstPoint()->transform().position().z, bases[side]);
            // Bots start at their slot's point on a 3 by 3 grid of step 5: the first points keep apart.
            for (int i = 0; i + 1 < 4; ++i)
                EXPECT_GE(
                    glm::distance(path->pathPoints[i]->transform().position(), path->pathPoints[i + 1]->transform().position()),
                    10.0f);
        }

        ASSERT_TRUE(arena->capturePoints);
        engine::GameObject& points = *arena->capturePoints;
        ASSERT_EQ(points.childCount(), 3u);
        const char* names[] = {"PointC", "PointB", "PointA"};
        // Child order matters here: CapturePointTest expects the letters C, B, A for indices 0, 1,
        // 2.
        for (std::size_t i = 0; i < 3; ++i) {
            engine::GameObject& point = points.child(i);
            EXPECT_EQ(point.name(), names[i]);
            EXPECT_EQ(point.childCount(), 12u) << "one pole per direct child";
            // The trigger is reached by position, not by name: first child of the point, then two
            // levels with exactly one child each.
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

        // The arena's start cut the bots' navigation mesh: a bot finds its way from base to base.
        const auto* mesh = engine::Navigation::Of(world).mesh();
        ASSERT_NE(mesh, nullptr);
        const auto route = mesh->findPath(arena->pathControllers[0]->GetFirstPoint()->transform().position(),
                                          arena->pathControllers[1]->GetFirstPoint()->transform().position());
        ASSERT_EQ(route.status, engine::NavPath::Status::Complete);
        ASSERT_GE(route.corners.size(), 2u);
        // The bases lie 168 apart in z, so an end within 4 of the second base cannot be a route
        // that stayed near its start.
        EXPECT_LT(glm::distance(route.corners.back(), arena->pathControllers[1]->GetFirstPoint()->transform().position()), 4.0f);
    });
}

}  // namespace
}  // namespace match
