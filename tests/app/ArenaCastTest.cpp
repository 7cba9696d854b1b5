#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/SceneList.h"
#include "engine/scene/SceneManager.h"
#include "match/PathController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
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

/// Where the arena's colliders stand: the places that rays and probes start near.
std::vector<vec3> ColliderPlaces(const engine::World& world) {
    std::vector<vec3> places;
    for (const engine::Collider* collider : world.findObjectsOfType<engine::Collider>())
        places.push_back(collider->transform().position());
    return places;
}

/// Uniform draws from a seed, the same on every machine.
class Draws {
public:
    explicit Draws(std::uint32_t seed) : _seed(seed) {}
    float operator()(float low, float high) {
        _seed = _seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(_seed >> 8) / static_cast<float>(1u << 24);
    }

private:
    std::uint32_t _seed;
};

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
        const std::vector<vec3> near = ColliderPlaces(world);
        ASSERT_GT(near.size(), 10u);
        Draws random(20261230);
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

// A wheel meets the arena's ground, walls and buildings through the triangles gathered once for all the wheels of its
// body. It finds what a ray cast down its suspension from well above finds beyond the wheel, wherever nothing hangs
// over the wheel and the wheel does not start inside a collider (which it meets and other casts leave out); on a
// tilted body, also what the plain cast along its own ray finds. (A short ray that runs exactly straight down can
// slip past a mesh's tree, so the level wheels are checked from above only.)
TEST(ArenaCasts, AWheelFindsWhatACastAlongItsRayFinds) {
    engine::Assets assets{TREADLINE_SOURCE_DIR "/assets"};
    const auto list = assets.load<engine::SceneList>("Scenes/SceneList");
    ASSERT_NE(list, nullptr);
    constexpr int kBotLayer = 9;
    constexpr float kAbove = 10;
    for (const int scene : {3, 5}) {
        SCOPED_TRACE(list->scenes[static_cast<std::size_t>(scene)]);
        engine::World world;
        LoadArena(world, assets, *list, scene);
        engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
        const std::vector<vec3> near = ColliderPlaces(world);
        ASSERT_GT(near.size(), 10u);
        Draws random(20261231);
        // Bodies without colliders of their own, held still, each with eight wheels over a tank's footprint.
        std::vector<engine::WheelCollider*> wheels;
        for (int b = 0; b < 60; ++b) {
            engine::GameObject& body = world.createObject("probe" + std::to_string(b));
            body.setLayer(kBotLayer);
            vec3 place = near[static_cast<std::size_t>(b * 7) % near.size()] + vec3(random(-8, 8), 0, random(-8, 8));
            if (const auto ground = physics.raycast(place + vec3(0, 40, 0), {0, -1, 0}, 80, 1u << 0)) place.y = ground->point.y;
            body.transform().setPosition(place + vec3(0, random(-0.5f, 0.3f), 0));
            body.transform().setRotation(glm::angleAxis(random(0, 6.3f), vec3(0, 1, 0)) *
                                         glm::angleAxis(b % 2 ? random(-0.5f, 0.5f) : 0.0f, vec3(1, 0, 0)));
            body.addComponent<engine::Rigidbody>().setKinematic(true);
            for (int w = 0; w < 8; ++w) {
                engine::GameObject& wheel = body.createChild("wheel");
                wheel.setLayer(kBotLayer);
                wheel.transform().setLocalPosition({w % 2 ? 1.5f : -1.5f, 0.5f, 3.0f - static_cast<float>(w / 2) * 2});
                auto& collider = wheel.addComponent<engine::WheelCollider>();
                collider.setRadius(0.45f);
                collider.setSuspensionDistance(random(0.2f, 0.8f));
                wheels.push_back(&collider);
            }
        }
        world.frame(1.0 / 30);
        const auto colliders = world.findObjectsOfType<engine::Collider>();
        const std::uint32_t mask = physics.layers().row(kBotLayer);
        int compared = 0, grounded = 0, tilted = 0;
        for (engine::WheelCollider* wheel : wheels) {
            const engine::Transform& at = wheel->transform();
            const vec3 from = at.transformPoint(wheel->center());
            const vec3 down = -at.up();
            const float length = wheel->suspensionDistance() + wheel->radius();
            if (std::any_of(colliders.begin(), colliders.end(), [&](const engine::Collider* c) { return c->contains(from); }))
                continue;
            auto fromAbove = physics.raycast(from - down * kAbove, down, kAbove + length, mask, engine::QueryTriggers::Ignore);
            if (fromAbove && fromAbove->distance < kAbove) continue;  // something hangs over the wheel
            if (fromAbove) fromAbove->distance -= kAbove;
            SCOPED_TRACE(testing::Message() << "wheel at " << from.x << ", " << from.y << ", " << from.z);
            ++compared;
            engine::WheelHit hit;
            ASSERT_EQ(wheel->getGroundHit(hit), fromAbove.has_value());
            const bool level = glm::abs(down.x) + glm::abs(down.z) == 0;
            const auto plain = level ? fromAbove : physics.raycast(from, down, length, mask, engine::QueryTriggers::Ignore);
            tilted += level ? 0 : 1;
            ASSERT_EQ(plain.has_value(), fromAbove.has_value());
            if (!plain) continue;
            ++grounded;
            for (const auto& other : {*fromAbove, *plain}) {
                EXPECT_EQ(hit.collider.getOrNull(), other.collider);
                EXPECT_NEAR(glm::distance(hit.point, other.point), 0, 2e-3f);
                EXPECT_NEAR(glm::dot(hit.normal, other.normal), 1, 1e-4f);
            }
        }
        EXPECT_GT(compared, 300);
        EXPECT_GT(tilted, 100);
        EXPECT_GT(grounded, compared / 3) << "many wheels should stand on something";
        EXPECT_LT(grounded, compared) << "and some hang in the air";
    }
}

// Tanks spawn on their side's path, the n-th tank of a side on point n, and when another tank stands there, on the
// first free spot of the square 5 m round it, at the point's own height. Every point and every such spot of every
// arena's paths lies on open ground, not under a hill or inside a stack of containers, where a tank would sink
// through the ground, nor high above it.
TEST(ArenaPaths, EveryPointOfASidesPathAndTheSpotsRoundItLieOnOpenGround) {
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
                const vec3 pointAt = point->transform().position();
                for (int i = -1; i <= 1; ++i)
                    for (int j = -1; j <= 1; ++j) {
                        const vec3 at = pointAt + vec3(5.0f * static_cast<float>(i), 0, 5.0f * static_cast<float>(j));
                        SCOPED_TRACE(testing::Message() << "spot " << at.x << ", " << at.z);
                        // Everything solid that a tank could stand in: the ground, walls, buildings and cover.
                        const auto below =
                            physics.raycast(at + vec3(0, 30, 0), {0, -1, 0}, 60, 1u << 0, engine::QueryTriggers::Ignore);
                        ASSERT_TRUE(below.has_value());
                        EXPECT_EQ(below->gameObject()->name(), "Ground");
                        // A tank is placed a metre above the point: the ground may lie a little higher, or lower.
                        EXPECT_LE(below->point.y, at.y + 0.5f);
                        EXPECT_GE(below->point.y, at.y - (i == 0 && j == 0 ? 0.5f : 2.0f));
                    }
            }
        }
    }
}

}  // namespace
}  // namespace app
