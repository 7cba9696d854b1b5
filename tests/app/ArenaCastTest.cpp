#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneManager.h"
#include "match/PathController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace app {
namespace {

using engine::vec3;

/// The nearest hit of a ray cast as pieces shorter than those that the meshes' squares serve, each from where the
/// last one ended: what a long ray must find.
std::optional<engine::RaycastHit> InPieces(engine::PhysicsWorld& physics, vec3 origin, vec3 direction, float length,
                                           std::uint32_t mask, engine::QueryTriggers triggers) {
    constexpr float kPiece = 7.5f;
    for (float from = 0; from < length; from += kPiece)
        if (auto hit = physics.raycast(origin + direction * from, direction, std::min(kPiece, length - from), mask, triggers)) {
            hit->distance += from;
            return hit;
        }
    return std::nullopt;
}

/// Loads the arena at `scene` of the build list and lets its first frames place every collider.
void LoadArena(engine::World& world, engine::Assets& assets, const engine::SceneList& list, int scene) {
    auto& scenes = world.addSystem<engine::SceneManager>(world, assets);
    scenes.setBuildList(list.scenes);
    scenes.loadScene(scene);
    world.frame(1.0 / 30);
    world.frame(1.0 / 30);
}

// On the shipped arenas, with their ground, walls, buildings, capture spheres and sight blockers, a long ray finds
// the same first hit as the same ray cast in short pieces, for every layer mask and trigger rule that the game casts
// with.
TEST(ArenaCasts, ALongRayFindsWhatItsShortPiecesFind) {
    engine::Assets assets{TREADLINE_SOURCE_DIR "/assets"};
    const auto list = assets.load<engine::SceneList>("Scenes/SceneList");
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->scenes.size(), 4u);
    const std::uint32_t masks[] = {engine::kAllLayers, 1u << 0, (1u << 0) | (1u << 14), ~(1u << 12)};
    for (const int scene : {3, 5}) {
        SCOPED_TRACE(list->scenes[static_cast<std::size_t>(scene)]);
        engine::World world;
        LoadArena(world, assets, *list, scene);
        engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);

        // Rays start near the colliders of the arena, above and beside them, and run every way, mostly level.
        std::vector<vec3> near;
        for (const engine::Collider* collider : world.findObjectsOfType<engine::Collider>())
            near.push_back(collider->transform().position());
        ASSERT_GT(near.size(), 10u);
        std::uint32_t seed = 20261230;
        const auto random = [&seed](float low, float high) {
            seed = seed * 1664525u + 1013904223u;
            return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
        };
        int hits = 0;
        constexpr int kRays = 1500;
        for (int ray = 0; ray < kRays; ++ray) {
            const vec3 base = near[static_cast<std::size_t>(ray) % near.size()];
            const vec3 origin = base + vec3(random(-30, 30), random(0.3f, 20), random(-30, 30));
            const vec3 direction = glm::normalize(vec3(random(-1, 1), random(-0.4f, 0.1f), random(-1, 1)));
            const float length = random(9, 400);
            const std::uint32_t mask = masks[ray % 4];
            const auto triggers = ray % 3 == 0 ? engine::QueryTriggers::Ignore : engine::QueryTriggers::Collide;
            SCOPED_TRACE(testing::Message() << "ray " << ray);
            const auto whole = physics.raycast(origin, direction, length, mask, triggers);
            const auto pieced = InPieces(physics, origin, direction, length, mask, triggers);
            ASSERT_EQ(whole.has_value(), pieced.has_value());
            const auto all = physics.raycastAll(origin, direction, length, mask, triggers);
            ASSERT_EQ(all.empty(), !whole.has_value());
            if (!whole) continue;
            ++hits;
            EXPECT_EQ(whole->collider, pieced->collider);
            EXPECT_NEAR(whole->distance, pieced->distance, 2e-3f);
            EXPECT_NEAR(glm::distance(whole->point, pieced->point), 0, 2e-3f);
            EXPECT_NEAR(glm::dot(whole->normal, pieced->normal), 1, 1e-3f);
            EXPECT_EQ(all.front().collider, whole->collider) << "every hit, nearest first";
            EXPECT_NEAR(all.front().distance, whole->distance, 2e-3f);
        }
        EXPECT_GT(hits, kRays / 3) << "the rays should come down on the arena";
    }
}

// Tanks spawn on their side's path, the n-th tank of a side on point n: every point of every arena's paths lies on
// open ground, not under a hill or inside a stack of containers, where a tank would sink through the ground.
TEST(ArenaPaths, EveryPointOfASidesPathLiesOnOpenGround) {
    engine::Assets assets{TREADLINE_SOURCE_DIR "/assets"};
    const auto list = assets.load<engine::SceneList>("Scenes/SceneList");
    ASSERT_NE(list, nullptr);
    constexpr int kFirstArena = 3;
    for (int scene = kFirstArena; scene < static_cast<int>(list->scenes.size()); ++scene) {
        SCOPED_TRACE(list->scenes[static_cast<std::size_t>(scene)]);
        engine::World world;
        LoadArena(world, assets, *list, scene);
        engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
        const auto paths = world.findObjectsOfType<match::PathController>();
        ASSERT_EQ(paths.size(), 2u);
        for (const match::PathController* path : paths) {
            ASSERT_GE(path->pathPoints.size(), 4u);
            for (const auto& point : path->pathPoints) {
                ASSERT_TRUE(point);
                SCOPED_TRACE(point->name());
                const vec3 at = point->transform().position();
                // Everything solid that a tank could stand in: the ground, walls, buildings and cover.
                const auto below = physics.raycast(at + vec3(0, 30, 0), {0, -1, 0}, 60, 1u << 0, engine::QueryTriggers::Ignore);
                ASSERT_TRUE(below.has_value());
                EXPECT_EQ(below->gameObject()->name(), "Ground");
                EXPECT_NEAR(below->point.y, at.y, 0.5f);
            }
        }
    }
}

}  // namespace
}  // namespace app
