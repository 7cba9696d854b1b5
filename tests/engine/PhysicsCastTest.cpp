#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
namespace {

/// The same floats in the same order on every run, from a seed.
struct SeededFloats {
    std::uint32_t seed;
    float operator()(float low, float high) {
        seed = seed * 1664525u + 1013904223u;
        return low + (high - low) * static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    }
};

constexpr std::uint32_t Mask(std::initializer_list<int> layers) {
    std::uint32_t mask = 0;
    for (int layer : layers) mask |= 1u << layer;
    return mask;
}

class Casts : public ::testing::Test {
protected:
    BoxCollider& box(const std::string& name, vec3 position, int layer, vec3 size = vec3(1)) {
        GameObject& o = world.createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(position);
        auto& collider = o.addComponent<BoxCollider>();
        collider.setSize(size);
        return collider;
    }
    std::vector<std::string> names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> list;
        for (const auto& hit : hits) list.push_back(hit.collider->gameObject().name());
        return list;
    }

    World world;
    PhysicsWorld& physics = PhysicsWorld::Of(world);
};

TEST_F(Casts, RaysKeepToTheirMaskAndReportHitsNearestFirst) {
    box("ground", {0, 0, 5}, 0);
    box("tank", {0, 0, 10}, 8);
    box("zone", {0, 0, 15}, 15);
    struct Case {
        std::uint32_t mask;
        std::vector<std::string> expected;
    };
    for (const Case& c : {Case{kAllLayers, {"ground", "tank", "zone"}}, Case{Mask({8, 15}), {"tank", "zone"}},
                          Case{Mask({15}), {"zone"}}, Case{Mask({9}), {}}}) {
        EXPECT_EQ(names(physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100, c.mask)), c.expected) << "mask " << c.mask;
    }
    const auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, Mask({8}));
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-3f);
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 9, Mask({8}))) << "out of reach";
}

TEST_F(Casts, RaysHitTriggersOnMaskedLayersUnlessTold) {
    box("capture", {0, 0, 5}, 12).setTrigger(true);
    box("wall", {0, 0, 10}, 0);
    EXPECT_EQ(names(physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100)), (std::vector<std::string>{"capture", "wall"}));
    EXPECT_EQ(names(physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, QueryTriggers::Ignore)),
              (std::vector<std::string>{"wall"}));
    EXPECT_EQ(names(physics.raycastAll({0, 0, 0}, {0, 0, 1}, 100, Mask({0}))), (std::vector<std::string>{"wall"}));
}

TEST_F(Casts, ARayIgnoresTheColliderItStartsIn) {
    // Each shape reaches one unit ahead of its centre.
    const std::vector<std::function<Collider&(GameObject&)>> shapes = {
        [](GameObject& o) -> Collider& {
            auto& c = o.addComponent<BoxCollider>();
            c.setSize(vec3(2));
            return c;
        },
        [](GameObject& o) -> Collider& {
            auto& c = o.addComponent<SphereCollider>();
            c.setRadius(1);
            return c;
        },
        [](GameObject& o) -> Collider& {
            auto& c = o.addComponent<CapsuleCollider>();
            c.setRadius(0.5f);
            c.setHeight(2);
            c.setDirection(2);
            return c;
        },
    };
    box("target", {0, 0, 6}, 0);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        GameObject& muzzle = world.createObject("muzzle");
        shapes[i](muzzle);
        for (vec3 origin : {vec3(0, 0, 0), vec3(0.2f, -0.2f, 0.7f)}) {
            const auto hit = physics.raycast(origin, {0, 0, 1}, 100);
            ASSERT_TRUE(hit) << "shape " << i;
            EXPECT_EQ(hit->collider->gameObject().name(), "target") << "shape " << i;
        }
        const auto fromBehind = physics.raycast({0, 0, -5}, {0, 0, 1}, 100);
        ASSERT_TRUE(fromBehind);
        EXPECT_EQ(&fromBehind->collider->gameObject(), &muzzle) << "shape " << i;
        EXPECT_NEAR(fromBehind->distance, 4, 0.01f) << "shape " << i;
        muzzle.setActive(false);
    }
}

TEST_F(Casts, WhetherARayStartsInAColliderFollowsItsTurnScaleAndCentre) {
    // Turned a quarter about y and stretched twice along its own x, the box's centre one unit along that x lands at
    // z -2 and the box spans z -3 to -1: a box read without its centre, or with the centre unscaled, would hold
    // (10, 0, -0.5) and not (10, 0, -2.8).
    GameObject& posed = world.createObject("posed");
    posed.transform().setPosition({10, 0, 0});
    posed.transform().setRotation(glm::angleAxis(glm::radians(90.0f), vec3(0, 1, 0)));
    posed.transform().setLocalScale({2, 1, 1});
    posed.addComponent<BoxCollider>().setCenter({1, 0, 0});
    box("target", {10, 0, 6}, 0);
    const vec3 inside(10, 0, -2.8f), outside(10, 0, -0.5f);
    const auto nearest = [&](vec3 from, vec3 direction) {
        const auto hit = physics.raycast(from, direction, 100);
        return hit ? hit->collider->gameObject().name() : std::string("nothing");
    };
    EXPECT_EQ(nearest(inside, {0, 0, 1}), "target");
    EXPECT_EQ(names(physics.raycastAll(inside, {0, 0, 1}, 100)), (std::vector<std::string>{"target"}));
    EXPECT_EQ(nearest(inside, {0, 0, -1}), "nothing");
    EXPECT_EQ(nearest(outside, {0, 0, -1}), "posed");
    EXPECT_NEAR(physics.raycast(outside, {0, 0, -1}, 100)->distance, 0.5f, 1e-3f);
    EXPECT_EQ(names(physics.raycastAll(outside, {0, 0, 1}, 100)), (std::vector<std::string>{"target"}));
    EXPECT_EQ(names(physics.raycastAll(outside, {0, 0, -1}, 100)), (std::vector<std::string>{"posed"}));
}

TEST_F(Casts, AHitOnABodysChildNamesTheChildAndTheBody) {
    GameObject& tank = world.createObject("tank");
    tank.setLayer(8);
    tank.transform().setPosition({0, 0, 10});
    auto& body = tank.addComponent<Rigidbody>();
    body.setMass(30000);
    body.setUseGravity(false);
    GameObject& hull = tank.createChild("hull");
    hull.setLayer(8);
    hull.addComponent<BoxCollider>().setSize({3, 1, 6});
    GameObject& front = tank.createChild("front");
    front.setLayer(15);
    front.transform().setLocalPosition({0, 0, -3.2f});
    front.addComponent<BoxCollider>().setSize({3, 1, 0.2f});

    const auto first = physics.raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject(), &front);
    EXPECT_EQ(first->transform, &tank);
    EXPECT_EQ(first->rigidbody, &body);
    EXPECT_NEAR(first->distance, 6.7f, 1e-3f);
    const auto hullHit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, Mask({8}));
    ASSERT_TRUE(hullHit);
    EXPECT_EQ(&hullHit->collider->gameObject(), &hull) << "each child keeps its own layer";
    EXPECT_EQ(hullHit->transform, &tank);

    // A turret turning on the body moves its collider with it.
    front.transform().setLocalPosition({5, 0, -3.2f});
    EXPECT_EQ(&physics.raycast({0, 0, 0}, {0, 0, 1}, 100)->collider->gameObject(), &hull);

    // Taken off the body, it is a collider of its own.
    front.setParent(nullptr, true);
    const auto alone = physics.raycast({5, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->transform, &front);
    EXPECT_EQ(alone->rigidbody, nullptr);
}

TEST_F(Casts, ARayMeetsBoxesAndSpheresExactlyAtAnyAngleAloneOrOnABody) {
    // A 2 m cube turned 45 degrees about y: the face toward -x and +z lies 1 m out along n.
    const vec3 n = glm::normalize(vec3(-1, 0, 1));
    const auto across = [&](vec3 origin, vec3 direction) {
        direction = glm::normalize(direction);
        return (1 - glm::dot(n, origin)) / glm::dot(n, direction);
    };
    GameObject& tank = world.createObject("tank");
    tank.transform().setPosition({0, 0, 40});
    auto& body = tank.addComponent<Rigidbody>();
    body.setUseGravity(false);
    tank.createChild("hull").addComponent<BoxCollider>().setSize({3, 1, 3});
    GameObject& turret = tank.createChild("turret");
    turret.transform().setLocalPosition({0, 3, 0});
    BoxCollider& onBody = turret.addComponent<BoxCollider>();
    onBody.setSize(vec3(2));
    BoxCollider& alone = box("alone", {0, 0, 0}, 0, vec3(2));
    for (GameObject* cube : {&alone.gameObject(), &turret}) cube->transform().setRotation(EulerRotation({0, 45, 0}));

    struct Case {
        vec3 origin, direction;
        bool hits;
    };
    for (const Collider* target : {static_cast<Collider*>(&alone), static_cast<Collider*>(&onBody)}) {
        const vec3 centre = target->transform().position();
        for (const Case& c : {Case{{-5, 0.5f, 0.3f}, {1, 0, 0}, true}, Case{{-5, -0.9f, 0.3f}, {1, 0.1f, 0.05f}, true},
                              Case{{-3, 4, 3}, {1, -1.5f, -1}, true}, Case{{-5, 0.999f, 0.3f}, {1, 0, 0}, true},
                              Case{{-5, 1.001f, 0.3f}, {1, 0, 0}, false}, Case{{-5, 0, 1.5f}, {1, 0, 0}, false}}) {
            SCOPED_TRACE(testing::Message() << target->gameObject().name() << " from " << c.origin.x << " " << c.origin.y << " "
                                            << c.origin.z);
            const auto hits = physics.raycastAll(centre + c.origin, c.direction, 20);
            const auto hit = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == target; });
            ASSERT_EQ(hit != hits.end(), c.hits);
            if (!c.hits) continue;
            EXPECT_NEAR(hit->distance, across(c.origin, c.direction), 1e-5f);
            EXPECT_NEAR(glm::distance(hit->normal, n), 0, 1e-5f);
            EXPECT_NEAR(glm::distance(hit->point, centre + c.origin + glm::normalize(c.direction) * hit->distance), 0, 1e-4f);
        }
    }
    EXPECT_EQ(physics.raycast(tank.transform().position() + vec3(0, 3, -5), {0, 0, 1}, 20)->transform, &tank);

    // Spheres, as the damage zones of a tank's wheels, on the body and alone.
    GameObject& zone = tank.createChild("zone");
    zone.transform().setLocalPosition({2, -1, 0});
    SphereCollider& onWheel = zone.addComponent<SphereCollider>();
    onWheel.setRadius(0.5f);
    GameObject& ball = world.createObject("ball");
    ball.transform().setPosition({0, 0, -20});
    SphereCollider& loose = ball.addComponent<SphereCollider>();
    loose.setRadius(1.5f);
    for (const SphereCollider* sphere : {&onWheel, &loose}) {
        SCOPED_TRACE(sphere->gameObject().name());
        const vec3 centre = sphere->transform().position();
        const float r = sphere->radius();
        const auto hits = physics.raycastAll(centre + vec3(-6, 0.2f, 0.1f), {1, 0, 0}, 20);
        const auto hit = std::find_if(hits.begin(), hits.end(), [&](const RaycastHit& h) { return h.collider == sphere; });
        ASSERT_NE(hit, hits.end());
        EXPECT_NEAR(hit->distance, 6 - std::sqrt(r * r - 0.05f), 1e-5f);
        EXPECT_NEAR(glm::distance(hit->normal, glm::normalize(hit->point - centre)), 0, 1e-4f);
        const auto past = physics.raycastAll(centre + vec3(-6, r + 0.01f, 0), {1, 0, 0}, 20);
        EXPECT_TRUE(std::none_of(past.begin(), past.end(), [&](const RaycastHit& h) { return h.collider == sphere; }));
    }
}

TEST_F(Casts, ALongRayMeetsAMeshWhereItCrossesItNearestFirst) {
    // A 200 m square of 2 m cells on the slope y = x / 10, wound upward as the arenas' ground is.
    std::vector<vec3> vertices;
    std::vector<std::uint32_t> indices;
    constexpr int n = 100;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const float x = -100 + 2 * static_cast<float>(i), z = -100 + 2 * static_cast<float>(j);
            vertices.push_back({x, x / 10, z});
        }
    const auto at = [](int i, int j) { return static_cast<std::uint32_t>(i * (n + 1) + j); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)});
    world.createObject("ground").addComponent<MeshCollider>().setTriangles(vertices, indices);
    box("post", {60, 6, 0}, 0, {1, 40, 1});

    // Where a ray meets the plane x - 10 y = 0.
    const auto across = [](vec3 origin, vec3 direction) {
        direction = glm::normalize(direction);
        return (10 * origin.y - origin.x) / (direction.x - 10 * direction.y);
    };
    struct Case {
        vec3 origin, direction;
        float length;
    };
    for (const Case& c : {Case{{-95, 30, -95}, {1, -0.25f, 1}, 500}, Case{{-95, 30, -95}, {1, -0.3f, 0.2f}, 500},
                          Case{{90, 40, 90}, {-1, -0.6f, -0.9f}, 300}, Case{{0, 3, 0}, {0.1f, -1, 0}, 10},
                          Case{{-99, -5, 99}, {1, 0.02f, -1}, 280}}) {
        SCOPED_TRACE(testing::Message() << "from " << c.origin.x << " " << c.origin.y << " " << c.origin.z);
        const auto hits = physics.raycastAll(c.origin, c.direction, c.length);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().collider->gameObject().name(), "ground");
        EXPECT_NEAR(hits.front().distance, across(c.origin, c.direction), 2e-3f);
        EXPECT_GT(hits.front().normal.y, 0.99f);
    }
    EXPECT_TRUE(physics.raycastAll({-95, 30, -95}, {1, 0.1f, 1}, 500).empty()) << "a ray that rises over the slope";
    // A ray along the slope passes the post before it reaches the ground.
    const auto both = physics.raycastAll({60, 20, -100}, {0, -0.1f, 1}, 500);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].collider->gameObject().name(), "post");
    EXPECT_NEAR(both[0].distance, glm::length(vec3(0, -0.1f, 1)) * 99.5f, 2e-3f);
    EXPECT_EQ(both[1].collider->gameObject().name(), "ground");
    EXPECT_NEAR(both[1].distance, across({60, 20, -100}, {0, -0.1f, 1}), 2e-3f);
}

/// Ground of 3 m cells over `size` metres, with bumps, wound upward; x and z from -size / 2.
MeshCollider& BumpyGround(GameObject& o, float size) {
    std::vector<vec3> vertices;
    std::vector<std::uint32_t> indices;
    const int n = static_cast<int>(size / 3);
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j) {
            const float x = -size / 2 + 3 * static_cast<float>(i), z = -size / 2 + 3 * static_cast<float>(j);
            vertices.push_back({x, 2 * std::sin(x / 7) * std::cos(z / 5) + std::sin(z / 3), z});
        }
    const auto at = [n](int i, int j) { return static_cast<std::uint32_t>(i * (n + 1) + j); };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            indices.insert(indices.end(), {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i, j), at(i + 1, j + 1), at(i + 1, j)});
    auto& mesh = o.addComponent<MeshCollider>();
    mesh.setTriangles(vertices, indices);
    return mesh;
}

/// A closed box of triangles, as a building's mesh, wound outward.
MeshCollider& BoxMesh(GameObject& o, vec3 half) {
    std::vector<vec3> vertices;
    for (int k = 0; k < 8; ++k)
        vertices.push_back({k & 1 ? half.x : -half.x, k & 2 ? half.y : -half.y, k & 4 ? half.z : -half.z});
    // Each face as two triangles, clockwise seen from outside.
    const std::vector<std::uint32_t> indices = {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                                2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    auto& mesh = o.addComponent<MeshCollider>();
    mesh.setTriangles(vertices, indices);
    return mesh;
}

TEST_F(Casts, ALongRayMeetsStillMeshesWhereItsShortPiecesMeetThem) {
    // Rays meet the meshes that stand still square by square of the ground, and a long ray must find the same first
    // hit as its short pieces do, and as Bullet's own cast at each mesh does (which meets the same meshes carried by
    // bodies held still): on ground turned, scaled and lifted, on buildings and on a cover whose layer the cast may
    // leave out.
    const auto build = [](World& into, bool carried) {
        const auto carry = [carried](GameObject& o) {
            if (!carried) return;
            auto& body = o.addComponent<Rigidbody>();
            body.setKinematic(true);
            body.setUseGravity(false);
        };
        GameObject& land = into.createObject("land");
        land.transform().setPosition({7, -3, 11});
        land.transform().setRotation(glm::angleAxis(glm::radians(30.0f), vec3(0, 1, 0)));
        land.transform().setLocalScale({1.5f, 1, 1.5f});
        carry(land);
        BumpyGround(land.createChild("ground"), 240);
        for (int k = 0; k < 12; ++k) {
            GameObject& building = into.createObject("building" + std::to_string(k));
            building.transform().setPosition({static_cast<float>(k * 23 % 200) - 100, 4, static_cast<float>(k * 37 % 180) - 90});
            building.transform().setRotation(glm::angleAxis(glm::radians(17.0f * static_cast<float>(k)), vec3(0, 1, 0)));
            carry(building);
            BoxMesh(building, {4, 6, 3 + static_cast<float>(k % 3)});
        }
        GameObject& cover = into.createObject("cover");
        cover.setLayer(14);
        cover.transform().setPosition({20, 1, -30});
        carry(cover);
        BoxMesh(cover, {10, 3, 1});
    };
    build(world, false);
    World carriedWorld;
    build(carriedWorld, true);
    PhysicsWorld& carriedPhysics = PhysicsWorld::Of(carriedWorld);

    constexpr float kPiece = 7.5f;
    SeededFloats random{12345};
    int hits = 0;
    for (int ray = 0; ray < 400; ++ray) {
        const vec3 origin{random(-150, 150), random(1, 25), random(-150, 150)};
        const vec3 direction = glm::normalize(vec3(random(-1, 1), random(-0.3f, 0.05f), random(-1, 1)));
        const float length = random(20, 300);
        const std::uint32_t mask = ray % 4 == 0 ? Mask({0}) : kAllLayers;
        SCOPED_TRACE(testing::Message() << "ray " << ray);
        const auto whole = physics.raycast(origin, direction, length, mask);
        std::optional<RaycastHit> pieced;
        for (float from = 0; from < length && !pieced; from += kPiece)
            if (auto hit = physics.raycast(origin + direction * from, direction, std::min(kPiece, length - from), mask)) {
                pieced = hit;
                pieced->distance += from;
            }
        const auto bullet = carriedPhysics.raycast(origin, direction, length, mask);
        ASSERT_EQ(whole.has_value(), pieced.has_value());
        ASSERT_EQ(whole.has_value(), bullet.has_value());
        if (!whole) continue;
        ++hits;
        EXPECT_EQ(whole->collider, pieced->collider);
        EXPECT_NEAR(whole->distance, pieced->distance, 2e-3f);
        EXPECT_NEAR(glm::distance(whole->point, pieced->point), 0, 2e-3f);
        EXPECT_NEAR(glm::dot(whole->normal, pieced->normal), 1, 1e-4f);
        EXPECT_EQ(whole->collider->gameObject().name(), bullet->collider->gameObject().name());
        EXPECT_NEAR(whole->distance, bullet->distance, 2e-3f);
        EXPECT_NEAR(glm::dot(whole->normal, bullet->normal), 1, 1e-4f);
        // Every hit, too, as the ray sees each collider once.
        EXPECT_EQ(physics.raycastAll(origin, direction, length, mask).front().collider, whole->collider);
    }
    EXPECT_GT(hits, 200) << "most rays should come down on something";
}

TEST_F(Casts, ALongRayMeetsAWideStillTriangleInTheSquareWhereItComesDownOntoIt) {
    // One triangle, 80 m across and barely rising, lies under many squares of the still meshes, and a roof over them
    // all. A ray that comes down slowly between the two passes above the triangle's bounds in the squares before the
    // one where it reaches it, and must still meet it there, whichever way it runs and though the ray before it met
    // the triangle too.
    const vec3 a{-40, 0, -40}, b{-40, 1, 40}, c{40, 1, 40};
    world.createObject("ramp").addComponent<MeshCollider>().setTriangles({a, b, c}, {0, 1, 2});
    GameObject& roof = world.createObject("roof");
    roof.transform().setPosition({0, 12, 0});
    BoxMesh(roof, {45, 0.5f, 45});
    const auto heightAt = [](float z) { return (z + 40) / 80; };  // the plane through the three corners
    struct Case {
        vec3 origin, direction;
    };
    for (const Case& ray : {Case{{-35, 6, 35}, {1, -0.1f, 0}}, Case{{38, 7, 36}, {-1, -0.12f, 0}},
                            Case{{-38, 6, -30}, {0.05f, -0.08f, 1}}, Case{{-30, 5, 30}, {0.7f, -0.09f, 0.2f}}}) {
        SCOPED_TRACE(testing::Message() << "from " << ray.origin.x << " " << ray.origin.y << " " << ray.origin.z);
        const vec3 direction = glm::normalize(ray.direction);
        // Where the ray comes down to the plane, which it meets at a small angle: z changes as it goes down.
        const float distance = (ray.origin.y - heightAt(ray.origin.z)) / (direction.z / 80 - direction.y);
        ASSERT_TRUE(physics.raycast({-20, 10, 20}, {0, -1, 0}, 11)) << "straight down onto it";
        const auto hit = physics.raycast(ray.origin, direction, 200);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->collider->gameObject().name(), "ramp");
        EXPECT_NEAR(hit->distance, distance, 2e-2f);
        const auto all = physics.raycastAll(ray.origin, direction, 200);
        ASSERT_EQ(all.size(), 1u);
        EXPECT_EQ(all.front().distance, hit->distance);
    }
}

TEST_F(Casts, ALongRayMeetsAPostThatRisesAloneOverFlatGroundInAnySquare) {
    // Flat ground 98 m across, and thin posts each in a square of the still meshes of its own, one in the last
    // column and one in the last row: a ray at their height passes above the ground everywhere else, and must meet
    // the posts wherever they stand, as Bullet's own cast at the same meshes carried by bodies held still does.
    constexpr int kPosts = 25;
    const auto postAt = [](int k) {
        const auto place = [](int square) { return -49 + 4 * static_cast<float>(square) + 2; };
        return vec3(place(k), 2.5f, place(k * 7 % kPosts));
    };
    const auto build = [&postAt](World& into, bool carried) {
        const auto carry = [carried](GameObject& o) {
            if (!carried) return;
            auto& body = o.addComponent<Rigidbody>();
            body.setKinematic(true);
            body.setUseGravity(false);
        };
        GameObject& ground = into.createObject("ground");
        carry(ground);
        ground.addComponent<MeshCollider>().setTriangles({{-49, 0, -49}, {-49, 0, 49}, {49, 0, 49}, {49, 0, -49}},
                                                         {0, 1, 2, 0, 2, 3});
        for (int k = 0; k < kPosts; ++k) {
            GameObject& post = into.createObject("post" + std::to_string(k));
            post.transform().setPosition(postAt(k));
            carry(post);
            BoxMesh(post, {0.3f, 2.5f, 0.3f});
        }
    };
    build(world, false);
    World carriedWorld;
    build(carriedWorld, true);
    PhysicsWorld& carriedPhysics = PhysicsWorld::Of(carriedWorld);

    SeededFloats random{777};
    int hits = 0;
    for (int ray = 0; ray < 300; ++ray) {
        const vec3 origin{random(-47, 47), random(0.5f, 4.5f), random(-47, 47)};
        const vec3 aim = postAt(ray % kPosts) + vec3(random(-0.5f, 0.5f), 0, random(-0.5f, 0.5f));
        const vec3 direction = glm::normalize(vec3(aim.x, origin.y, aim.z) - origin);
        SCOPED_TRACE(testing::Message() << "ray " << ray);
        const auto hit = physics.raycast(origin, direction, 150);
        const auto bullet = carriedPhysics.raycast(origin, direction, 150);
        ASSERT_EQ(hit.has_value(), bullet.has_value());
        if (!hit) continue;
        ++hits;
        EXPECT_EQ(hit->collider->gameObject().name(), bullet->collider->gameObject().name());
        EXPECT_NEAR(hit->distance, bullet->distance, 2e-3f);
    }
    EXPECT_GT(hits, 200) << "most rays should meet the post they are aimed at";
}

TEST_F(Casts, TheNearestHitAmongManyCollidersIsTheFirstOfEveryHit) {
    // A crowd of still boxes and spheres, triggers among them, and bodies with parts and trigger zones, some of them
    // moved since they came: the nearest hit of a ray, which leaves out whatever lies beyond the nearest found so
    // far, is the first of all the hits along it.
    SeededFloats random{777};
    for (int k = 0; k < 150; ++k) {
        GameObject& o = world.createObject("still" + std::to_string(k));
        o.setLayer(k % 3);
        o.transform().setPosition({random(-45, 45), random(0, 6), random(-45, 45)});
        o.transform().setRotation(EulerRotation({0, random(0, 90), 0}));
        if (k % 2)
            o.addComponent<BoxCollider>().setSize({random(0.5f, 6), random(0.5f, 4), random(0.5f, 6)});
        else
            o.addComponent<SphereCollider>().setRadius(random(0.3f, 3));
        if (k % 7 == 0) o.getComponent<Collider>()->setTrigger(true);
    }
    std::vector<GameObject*> tanks;
    for (int k = 0; k < 8; ++k) {
        GameObject& tank = world.createObject("tank" + std::to_string(k));
        tank.setLayer(1);
        tank.transform().setPosition({random(-50, 50), 1, random(-50, 50)});
        tank.addComponent<Rigidbody>().setUseGravity(false);
        GameObject& hull = tank.createChild("hull");
        hull.setLayer(1);
        hull.addComponent<BoxCollider>().setSize({3, 1.2f, 6});
        GameObject& zone = tank.createChild("zone");
        zone.setLayer(2);
        zone.transform().setLocalPosition({0, 0, 3.2f});
        auto& front = zone.addComponent<BoxCollider>();
        front.setSize({3.2f, 1.4f, 0.4f});
        front.setTrigger(true);
        tanks.push_back(&tank);
    }
    int hits = 0;
    for (int ray = 0; ray < 600; ++ray) {
        if (ray % 50 == 0)
            for (GameObject* tank : tanks) tank->transform().translate({random(-3, 3), 0, random(-3, 3)});
        const vec3 origin{random(-50, 50), random(0.5f, 6), random(-50, 50)};
        const vec3 direction = glm::normalize(vec3(random(-1, 1), random(-0.2f, 0.2f), random(-1, 1)));
        const float length = random(2, 150);
        const std::uint32_t mask = ray % 3 == 0 ? Mask({0, 1}) : kAllLayers;
        const auto triggers = ray % 4 == 0 ? QueryTriggers::Ignore : QueryTriggers::Collide;
        SCOPED_TRACE(testing::Message() << "ray " << ray);
        const auto nearest = physics.raycast(origin, direction, length, mask, triggers);
        const auto all = physics.raycastAll(origin, direction, length, mask, triggers);
        ASSERT_EQ(nearest.has_value(), !all.empty());
        if (!nearest) continue;
        ++hits;
        EXPECT_EQ(nearest->collider, all.front().collider);
        EXPECT_NEAR(nearest->distance, all.front().distance, 1e-4f);
    }
    EXPECT_GT(hits, 150) << "many rays should meet something";
}

TEST_F(Casts, ALongRaySeesAStillMeshMovedAddedOrTakenAway) {
    GameObject& ground = world.createObject("ground");
    BumpyGround(ground, 120);
    const auto down = [&](float x) {
        const auto hit = physics.raycast({x, 50, -60}, glm::normalize(vec3(0, -1, 1)), 200);
        return hit ? hit->collider->gameObject().name() : std::string("nothing");
    };
    ASSERT_EQ(down(0), "ground");
    GameObject& wall = world.createObject("wall");
    wall.transform().setPosition({0, 20, -35});
    BoxMesh(wall, {5, 20, 1});
    EXPECT_EQ(down(0), "wall") << "added";
    wall.transform().setPosition({40, 20, -35});
    EXPECT_EQ(down(0), "ground") << "moved away";
    EXPECT_EQ(down(40), "wall") << "moved there";
    wall.setLayer(3);
    EXPECT_EQ(physics.raycast({40, 50, -60}, glm::normalize(vec3(0, -1, 1)), 200, Mask({0}))->collider->gameObject().name(),
              "ground")
        << "on a layer the cast leaves out";
    wall.getComponent<MeshCollider>()->setEnabled(false);
    EXPECT_EQ(down(40), "ground") << "switched off";
    ground.destroy();
    world.frame(0.02);
    EXPECT_EQ(down(0), "nothing") << "destroyed";
}

TEST_F(Casts, RaysMeetWhatStandsStillOnceStepsHaveLeftItAtRestAndWhereverItIsMovedThen) {
    // Bullet sets apart what has not moved for a few steps: the still boxes and triggers beside the meshes must be
    // met all the same, short rays and long, and at once where they are moved to, as must a body among them.
    GameObject& ground = world.createObject("ground");
    BumpyGround(ground, 120);
    BoxCollider& crate = box("crate", {0, 8, 10}, 0, vec3(2));
    GameObject& zone = world.createObject("zone");
    zone.transform().setPosition({10, 8, 10});
    auto& sphere = zone.addComponent<SphereCollider>();
    sphere.setRadius(1);
    sphere.setTrigger(true);
    GameObject& tank = world.createObject("tank");
    tank.transform().setPosition({-10, 8, 10});
    tank.addComponent<Rigidbody>().setUseGravity(false);
    tank.addComponent<BoxCollider>().setSize(vec3(2));
    const auto first = [&](float x, float length) {
        const auto hit = physics.raycast({x, 8, 10 - length / 2}, {0, 0, 1}, length);
        return hit ? hit->collider->gameObject().name() : std::string("nothing");
    };
    const auto expect = [&](const std::vector<std::pair<float, std::string>>& cases, const char* when) {
        for (const auto& [x, name] : cases)
            for (float length : {6.0f, 60.0f}) EXPECT_EQ(first(x, length), name) << when << ", x " << x << ", " << length << " m";
    };
    for (int i = 0; i < 5; ++i) physics.simulate(0.02f);
    expect({{0, "crate"}, {10, "zone"}, {-10, "tank"}, {20, "nothing"}}, "at rest");
    EXPECT_EQ(names(physics.raycastAll({10, 8, 0}, {0, 0, 1}, 60)), (std::vector<std::string>{"zone"}));
    crate.transform().setPosition({20, 8, 10});
    expect({{0, "nothing"}, {20, "crate"}}, "moved");
    for (int i = 0; i < 5; ++i) physics.simulate(0.02f);
    expect({{0, "nothing"}, {20, "crate"}, {10, "zone"}}, "at rest again");
    EXPECT_EQ(physics.raycast({20, 30, 10}, {0, -1, 0}, 40)->collider, &crate) << "from above";
}

TEST_F(Casts, ARaySeesPastWhatItIsToldToAndSaysWhetherItDid) {
    box("own", {0, 0, 3}, 8);
    box("ally", {0, 0, 6}, 8);
    box("wall", {0, 0, 20}, 0, {1, 1, 1});
    box("inside", {0, 0, 0}, 0, {3, 3, 3});  // the ray starts in it
    const PhysicsWorld::SeeThrough passOurs = [](const Collider& c) { return c.gameObject().layer() == 8; };
    bool passed = true;
    const auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100, kAllLayers, QueryTriggers::Collide, passOurs, &passed);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject().name(), "wall");
    EXPECT_NEAR(hit->distance, 19.5f, 1e-3f);
    EXPECT_FALSE(passed) << "told only when nothing stopped the ray";
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 15, kAllLayers, QueryTriggers::Collide, passOurs, &passed));
    EXPECT_TRUE(passed) << "it went past its own and an ally";
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, 0, 1}, 100, kAllLayers, QueryTriggers::Collide, passOurs, &passed));
    EXPECT_FALSE(passed) << "it met nothing";
    EXPECT_EQ(physics.raycast({0, 0, 0}, {0, 0, 1}, 100)->collider->gameObject().name(), "own") << "told nothing";
}

TEST_F(Casts, ARayThatIsToldNotToSeeABodyMeetsWhatItWouldHaveMetPastItsColliders) {
    // A tank with a hull, a part that touches nothing and a turret on a body of its own, an enemy tank and a wall.
    physics.layers().ignoreLayer(15);
    GameObject& tank = world.createObject("tank");
    auto& body = tank.addComponent<Rigidbody>();
    body.setUseGravity(false);
    tank.createChild("hull").addComponent<BoxCollider>().setSize({3, 1, 6});
    GameObject& wheel = tank.createChild("wheel");
    wheel.setLayer(15);
    wheel.transform().setLocalPosition({2, 0, 0});
    wheel.addComponent<SphereCollider>().setRadius(0.5f);
    GameObject& turret = tank.createChild("turret");
    turret.transform().setLocalPosition({0, 1, 0});
    turret.addComponent<Rigidbody>().setUseGravity(false);
    turret.addComponent<BoxCollider>().setSize({2, 1, 2});
    GameObject& enemy = world.createObject("enemy");
    enemy.transform().setPosition({0, 0, 12});
    enemy.addComponent<Rigidbody>().setUseGravity(false);
    enemy.addComponent<BoxCollider>().setSize({3, 1, 6});
    box("wall", {0, 0, 30}, 0, {20, 20, 1});
    for (int i = 0; i < 5; ++i) physics.simulate(0.02f);

    const PhysicsWorld::SeeThrough ours = [&tank](const Collider& c) { return &c.gameObject().root() == &tank; };
    const PhysicsWorld::SeeThrough none = [](const Collider&) { return false; };
    const auto first = [&](vec3 origin, vec3 direction, float length, const PhysicsWorld::SeeThrough& past,
                           const Rigidbody* unseen, bool* passed = nullptr) {
        const auto hit = physics.raycast(origin, direction, length, kAllLayers, QueryTriggers::Collide, past, passed, unseen);
        if (!hit) return std::string("nothing");
        return hit->collider->gameObject().name() + " " + std::to_string(std::lround(hit->distance * 100));
    };
    struct Ray {
        vec3 origin, direction;
        float length;
        const char* nearest;  // past the tank, whether or not it is seen
    };
    const std::vector<Ray> rays = {
        {{0, 0, 0}, {0, 0, 1}, 100, "enemy 900"},     // from inside the hull
        {{0, 0, -10}, {0, 0, 1}, 100, "enemy 1900"},  // through the hull from behind
        {{2, 0, -10}, {0, 0, 1}, 100, "wall 3950"},   // through the wheel, past the enemy
        {{0, 1, -10}, {0, 0, 1}, 100, "wall 3950"},   // through the turret, which the body does not hold
        {{0, 0, -10}, {0, 0, 1}, 12, "nothing"},      // it ends in the tank
        {{10, 0, 12}, {-1, 0, 0}, 100, "enemy 850"},  // the tank is not on its way
    };
    for (const Ray& ray : rays) {
        EXPECT_EQ(first(ray.origin, ray.direction, ray.length, ours, nullptr), ray.nearest)
            << ray.origin.x << " " << ray.origin.y;
        EXPECT_EQ(first(ray.origin, ray.direction, ray.length, ours, &body), ray.nearest) << ray.origin.x << " " << ray.origin.y;
    }
    EXPECT_EQ(first({0, 0, -10}, {0, 0, 1}, 100, none, nullptr), "hull 700");
    EXPECT_EQ(first({0, 0, -10}, {0, 0, 1}, 100, none, &body), "enemy 1900") << "the body is not seen even if not passed";
    EXPECT_EQ(first({0, 1, -10}, {0, 0, 1}, 100, none, &body), "turret 900") << "a body of its own under the tank is";

    bool passed = false;
    EXPECT_EQ(first({0, 0, -10}, {0, 0, 1}, 12, ours, nullptr, &passed), "nothing");
    EXPECT_TRUE(passed);
    EXPECT_EQ(first({0, 0, -10}, {0, 0, 1}, 12, ours, &body, &passed), "nothing");
    EXPECT_FALSE(passed) << "a body that is not seen is not passed either";
}

TEST_F(Casts, WritingATransformMovesTheColliderAtOnce) {
    BoxCollider& wall = box("wall", {0, 0, 5}, 0);
    ASSERT_TRUE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100));
    wall.transform().setPosition({20, 0, 5});
    EXPECT_FALSE(physics.raycast({0, 0, 0}, {0, 0, 1}, 100));
    EXPECT_TRUE(physics.raycast({20, 0, 0}, {0, 0, 1}, 100));
}

TEST_F(Casts, ACastSeesEveryWayACollidersPoseChangesSinceTheLastCast) {
    GameObject& holder = world.createObject("holder");
    GameObject& other = world.createObject("other");
    other.transform().setPosition({40, 0, 0});
    GameObject& wall = holder.createChild("wall");
    wall.transform().setLocalPosition({0, 0, 5});
    BoxCollider& collider = wall.addComponent<BoxCollider>();
    const auto at = [&](float x) { return physics.raycast({x, 0, 0}, {0, 0, 1}, 100).has_value(); };
    struct Step {
        const char* change;
        std::function<void()> make;
        float x;
    };
    const std::vector<Step> steps = {
        {"the parent moves", [&] { holder.transform().setPosition({20, 0, 0}); }, 20},
        {"it goes under another parent", [&] { wall.setParent(&other); }, 40},
        {"its centre moves", [&] { collider.setCenter({10, 0, 0}); }, 50},
        {"its parent goes under another", [&] { other.setParent(&holder); }, 70},
        {"its grandparent moves", [&] { holder.transform().setPosition({30, 0, 0}); }, 80},
    };
    float was = 0;
    for (const Step& step : steps) {
        ASSERT_TRUE(at(was)) << "before " << step.change;
        ASSERT_TRUE(at(was)) << "cast again before " << step.change;
        step.make();
        EXPECT_FALSE(at(was)) << step.change;
        EXPECT_TRUE(at(step.x)) << step.change;
        was = step.x;
    }
    ASSERT_TRUE(physics.raycast({80, 0, 0}, {0, 0, 1}, 100, Mask({0})));
    wall.setLayer(3);
    EXPECT_FALSE(physics.raycast({80, 0, 0}, {0, 0, 1}, 100, Mask({0}))) << "it went to a layer the cast leaves out";
    EXPECT_TRUE(physics.raycast({80, 0, 0}, {0, 0, 1}, 100, Mask({3})));
}

TEST_F(Casts, AmongManyStillCollidersStepsAndCastsPlaceEveryOneThatMovedAndOnlyWhereItWent) {
    // A row of still boxes, a few under a holder; each change moves some of them, between steps or casts, and every
    // box must then be met where it stands now, by a short ray down at its x, and nothing where it stood.
    GameObject& holder = world.createObject("holder");
    GameObject& other = world.createObject("other");
    std::vector<BoxCollider*> boxes;
    for (int k = 0; k < 12; ++k) {
        GameObject& o = k < 4 ? holder.createChild("box" + std::to_string(k)) : world.createObject("box" + std::to_string(k));
        o.transform().setLocalPosition({3.0f * k, 0, 0});
        boxes.push_back(&o.addComponent<BoxCollider>());
    }
    BoxCollider& trigger = *boxes[11];
    trigger.setTrigger(true);
    const auto expectAt = [&](const std::vector<float>& xs, const char* after) {
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            if (!boxes[k]) continue;
            const auto hit = physics.raycast({xs[k], 5, 0}, {0, -1, 0}, 10);
            EXPECT_TRUE(hit && hit->collider == boxes[k]) << "box " << k << " at " << xs[k] << " after " << after;
        }
    };
    std::vector<float> xs;
    for (int k = 0; k < 12; ++k) xs.push_back(3.0f * k);
    physics.simulate(0.02f);
    expectAt(xs, "the first step");

    boxes[6]->transform().setPosition({100, 0, 0});
    (void)boxes[6]->transform().position();  // read between the move and the step: its pose is fresh again
    boxes[6]->transform().setPosition({103, 0, 0});
    trigger.transform().setPosition({106, 0, 0});
    physics.simulate(0.02f);
    xs[6] = 103;
    xs[11] = 106;
    EXPECT_FALSE(physics.raycast({18, 5, 0}, {0, -1, 0}, 10)) << "where box 6 stood";
    expectAt(xs, "a script moved two of them before a step");

    holder.transform().setPosition({0, 0, 50});
    EXPECT_FALSE(physics.raycast({0, 5, 0}, {0, -1, 0}, 10)) << "where the holder's boxes stood";
    for (std::size_t k = 0; k < boxes.size(); ++k) {
        const auto hit = physics.raycast({xs[k], 5, k < 4 ? 50.0f : 0.0f}, {0, -1, 0}, 10);
        EXPECT_TRUE(hit && hit->collider == boxes[k]) << "box " << k << " after the holder moved";
    }
    holder.transform().setPosition({0, 0, 0});
    holder.setParent(&other);
    other.transform().setPosition({0, 0, -20});
    physics.simulate(0.02f);
    EXPECT_TRUE(physics.raycast({0, 5, -20}, {0, -1, 0}, 10)) << "the holder's boxes follow its new parent";
    other.transform().setPosition({0, 0, 0});
    expectAt(xs, "the new parent moved back");

    holder.setLayerRecursively(5);
    EXPECT_FALSE(physics.raycast({3, 5, 0}, {0, -1, 0}, 10, Mask({0}))) << "a box went to a layer the ray leaves out";
    EXPECT_TRUE(physics.raycast({3, 5, 0}, {0, -1, 0}, 10, Mask({5})));

    boxes[8]->transform().setPosition({200, 0, 0});
    boxes[8]->destroy();
    boxes[8] = nullptr;
    world.frame(0.02, false);
    EXPECT_FALSE(physics.raycast({200, 5, 0}, {0, -1, 0}, 10)) << "a box destroyed after its move";
    EXPECT_FALSE(physics.raycast({24, 5, 0}, {0, -1, 0}, 10)) << "where the destroyed box stood";
    holder.setLayerRecursively(0);
    expectAt(xs, "a box went away");
}

TEST_F(Casts, ACastSeesEveryWayAPartsPlaceOnItsBodyChanges) {
    // A part of a body's compound sits on it through a turret; each change below moves it to another x, where a ray
    // straight down must meet it, and only there.
    GameObject& tank = world.createObject("tank");
    auto& body = tank.addComponent<Rigidbody>();
    body.setUseGravity(false);
    GameObject& turret = tank.createChild("turret");
    GameObject& mount = tank.createChild("mount");
    mount.transform().setLocalPosition({3, 0, 0});
    GameObject& barrel = turret.createChild("barrel");
    barrel.transform().setLocalPosition({1, 0, 0});
    BoxCollider& part = barrel.addComponent<BoxCollider>();
    part.setSize(vec3(0.5f));
    const auto at = [&](float x) {
        const auto hit = physics.raycast({x, 20, 0}, {0, -1, 0}, 40);
        return hit && hit->collider == &part;
    };
    struct Step {
        const char* change;
        std::function<void()> make;
        float x;
    };
    const std::vector<Step> steps = {
        {"the part moves on its own", [&] { barrel.transform().setLocalPosition({2, 0, 0}); }, 2},
        {"the turret under it moves", [&] { turret.transform().setLocalPosition({4, 0, 0}); }, 6},
        {"the turret turns", [&] { turret.transform().setLocalEulerAngles({0, 180, 0}); }, 2},
        {"the body moves", [&] { tank.transform().setPosition({10, 0, 0}); }, 12},
        {"the body turns", [&] { tank.transform().setEulerAngles({0, 180, 0}); }, 8},
        {"the body grows", [&] { tank.transform().setLocalScale(vec3(2)); }, 6},
        {"its centre moves", [&] { part.setCenter({-1, 0, 0}); }, 4},
        {"it goes under the mount", [&] { barrel.setParent(&mount, false); }, 2},
        {"the mount moves", [&] { mount.transform().setLocalPosition({2, 0, 0}); }, 4},
    };
    float was = 1;
    for (const Step& step : steps) {
        ASSERT_TRUE(at(was)) << "cast again before " << step.change;
        step.make();
        EXPECT_FALSE(at(was)) << step.change;
        EXPECT_TRUE(at(step.x)) << step.change;
        was = step.x;
    }
}

TEST_F(Casts, ARayMeetsEachZoneOfABodyWhereverItsTurretHasTurnedIt) {
    // Six zones that touch nothing, as a tank's are, three of them on a turret: after every turn of the turret or
    // the body, a ray straight up at the centre of a zone on the hull meets that zone first, at its bottom, and one
    // straight down at the centre of a zone on the turret, which stands above the hull's, meets it at its top.
    physics.layers().ignoreLayer(15);
    GameObject& tank = world.createObject("tank");
    tank.transform().setPosition({2, 0, -3});
    auto& body = tank.addComponent<Rigidbody>();
    body.setUseGravity(false);
    tank.createChild("hull").addComponent<BoxCollider>().setSize({3, 1, 5});
    GameObject& turret = tank.createChild("turret");
    turret.transform().setLocalPosition({0, 1, 0});
    // Each zone with the height, from its centre, of the face that its ray meets: the top on the turret, else the bottom.
    std::vector<std::pair<GameObject*, float>> zones;
    const auto zone = [&](GameObject& on, const std::string& name, vec3 at, vec3 size) {
        GameObject& o = on.createChild(name);
        o.setLayer(15);
        o.transform().setLocalPosition(at);
        auto& collider = o.addComponent<BoxCollider>();
        collider.setSize(size);
        collider.setTrigger(true);
        zones.emplace_back(&o, &on == &turret ? size.y / 2 : -size.y / 2);
    };
    zone(tank, "front", {0, 0.5f, 2.6f}, {3.2f, 0.8f, 0.4f});
    zone(tank, "rear", {0, 0.5f, -2.6f}, {3.2f, 0.8f, 0.4f});
    zone(tank, "side", {1.7f, 0.5f, 0}, {0.4f, 0.8f, 4});
    zone(turret, "tower", {0, 0.5f, 0}, {2, 1, 2});
    zone(turret, "mantlet", {0, 0.3f, 1.5f}, {0.8f, 0.6f, 0.4f});
    zone(turret, "barrel", {0, 0.5f, 3}, {0.3f, 0.3f, 2});
    world.frame(0.02, false);

    const auto expectEachZoneMet = [&](const std::string& after) {
        for (const auto& [o, face] : zones) {
            const vec3 centre = o->transform().position();
            const float down = face > 0 ? -1.0f : 1.0f;  // the ray's way along y
            const auto hit = physics.raycast({centre.x, -10 * down, centre.z}, {0, down, 0}, 20, Mask({15}));
            ASSERT_TRUE(hit) << o->name() << " after " << after;
            EXPECT_EQ(hit->collider->gameObject().name(), o->name()) << after;
            EXPECT_NEAR(hit->distance, 10 + down * (centre.y + face), 1e-4f) << o->name() << " after " << after;
        }
    };
    expectEachZoneMet("nothing");
    for (float angle : {35.0f, 90.0f, 180.0f, 290.0f}) {
        turret.transform().setLocalEulerAngles({0, angle, 0});
        expectEachZoneMet("the turret turned to " + std::to_string(angle));
        world.frame(0.02, false);
        expectEachZoneMet("a step with the turret at " + std::to_string(angle));
    }
    tank.transform().setEulerAngles({0, 20, 0});
    turret.transform().setLocalEulerAngles({0, -60, 0});
    expectEachZoneMet("the body and the turret turned");
}

TEST_F(Casts, ASphereCastReturnsWhatItStartsInFirstNearestFirst) {
    box("far", {0, 0, 1.6f}, 0);       // overlaps the start sphere, its surface 1.1 away
    box("near", {0.9f, 0, 0}, 0);      // overlaps, its surface 0.4 away
    box("ahead", {0, 0, 8}, 0);        // met on the way
    box("beyond", {0, 0, 14}, 0);      // out of reach
    box("filtered", {0, 0.5f, 0}, 9);  // overlaps, on a layer outside the mask
    const auto hits = physics.sphereCastAll({0, 0, 0}, 1.5f, {0, 0, 1}, 10, Mask({0}));
    ASSERT_EQ(names(hits), (std::vector<std::string>{"near", "far", "ahead"}));
    EXPECT_EQ(hits[0].distance, 0);
    EXPECT_EQ(hits[1].distance, 0);
    EXPECT_NEAR(hits[2].distance, 6, 0.05f);
    EXPECT_NEAR(hits[2].point.z, 7.5f, 0.05f);

    const auto overlaps = physics.overlapSphere({0, 0, 0}, 1.5f, Mask({0, 9}));
    ASSERT_EQ(overlaps.size(), 3u);
    EXPECT_EQ(overlaps[0]->gameObject().name(), "filtered");
}

TEST_F(Casts, EveryKindOfCastMeetsABodysPartsThatTouchNothingWhereTheBodyNowStands) {
    physics.layers().ignoreLayer(15);
    GameObject& tank = world.createObject("tank");
    tank.setLayer(8);
    auto& body = tank.addComponent<Rigidbody>();
    body.setUseGravity(false);
    GameObject& hull = tank.createChild("hull");
    hull.setLayer(8);
    hull.addComponent<BoxCollider>().setSize({3, 1, 6});
    GameObject& front = tank.createChild("front");
    front.setLayer(15);
    front.transform().setLocalPosition({0, 0, 3.2f});
    auto& zone = front.addComponent<BoxCollider>();
    zone.setSize({3, 1, 0.2f});
    zone.setTrigger(true);
    // A part that is no trigger, as a wheel's armour is.
    GameObject& wheel = tank.createChild("wheel");
    wheel.setLayer(15);
    wheel.transform().setLocalPosition({2, 0, 0});
    wheel.addComponent<SphereCollider>().setRadius(0.5f);

    for (const vec3 at : {vec3(0, 0, 0), vec3(20, 0, -5)}) {
        tank.transform().setPosition(at);
        world.frame(0.02, false);
        const auto ray = physics.raycastAll(at + vec3(0, 0, 10), {0, 0, -1}, 20, Mask({15}));
        ASSERT_EQ(names(ray), (std::vector<std::string>{"front"})) << at.x;
        EXPECT_EQ(ray[0].rigidbody, &body);
        EXPECT_EQ(ray[0].transform, &tank);
        const auto swept = physics.sphereCastAll(at + vec3(2, 5, 0), 0.2f, {0, -1, 0}, 10, Mask({15}));
        EXPECT_EQ(names(swept), (std::vector<std::string>{"wheel"})) << at.x;
        EXPECT_EQ(names(physics.sphereCastAll(at + vec3(0, 0, 3.2f), 0.3f, {0, 1, 0}, 1, Mask({15}))),
                  (std::vector<std::string>{"front"}))
            << at.x;
        const auto near = physics.overlapSphere(at + vec3(2.2f, 0, 1), 0.8f, Mask({8, 15}));
        ASSERT_EQ(near.size(), 2u) << at.x;
        EXPECT_EQ(near[0]->gameObject().name(), "wheel") << at.x;
        EXPECT_EQ(near[1]->gameObject().name(), "hull") << at.x;
    }
}

TEST_F(Casts, ARayMeetsEveryPartOfABodyWithManyPartsThatTouchNothingAndNoneThatWentAway) {
    // Armour in a ring of twelve plates and a lid, as a tank's zones are: rays from every side, and straight down,
    // meet what lies on their way, nearest first, and nothing else; a plate taken away is met no more.
    physics.layers().ignoreLayer(15);
    GameObject& tank = world.createObject("tank");
    tank.transform().setPosition({3, 0, -2});
    tank.transform().setEulerAngles({0, 30, 0});
    auto& body = tank.addComponent<Rigidbody>();
    body.setUseGravity(false);
    GameObject& hull = tank.createChild("hull");
    hull.addComponent<BoxCollider>().setSize({2, 1, 2});
    constexpr int kPlates = 12;
    constexpr float kRing = 3;
    std::vector<GameObject*> plates;
    for (int i = 0; i < kPlates; ++i) {
        GameObject& plate = tank.createChild("plate" + std::to_string(i));
        plate.setLayer(15);
        const float angle = glm::radians(360.0f * static_cast<float>(i) / kPlates);
        plate.transform().setLocalPosition({kRing * std::sin(angle), 0, kRing * std::cos(angle)});
        plate.transform().setLocalEulerAngles({0, glm::degrees(angle), 0});
        auto& collider = plate.addComponent<BoxCollider>();
        collider.setSize({1, 1, 0.2f});
        collider.setTrigger(i % 2 == 0);
        plates.push_back(&plate);
    }
    GameObject& lid = tank.createChild("lid");
    lid.setLayer(15);
    lid.transform().setLocalPosition({0, 1, 0});
    lid.addComponent<BoxCollider>().setSize({1, 0.2f, 1});
    world.frame(0.02, false);

    const auto crossing = [&](int i) {
        // From far outside the plate, through it and the hull, to the plate across from it.
        const float angle = glm::radians(360.0f * static_cast<float>(i) / kPlates);
        const vec3 out = tank.transform().rotation() * vec3(std::sin(angle), 0, std::cos(angle));
        return physics.raycastAll(tank.transform().position() + out * 10.0f, -out, 20, Mask({15}));
    };
    for (int i = 0; i < kPlates; ++i)
        EXPECT_EQ(names(crossing(i)),
                  (std::vector<std::string>{"plate" + std::to_string(i), "plate" + std::to_string((i + kPlates / 2) % kPlates)}))
            << i;
    EXPECT_EQ(names(physics.raycastAll(tank.transform().position() + vec3(0, 10, 0), {0, -1, 0}, 20, Mask({15}))),
              (std::vector<std::string>{"lid"}));
    const auto first = physics.raycast(tank.transform().position() + vec3(0, 10, 0), {0, -1, 0}, 20);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->gameObject(), &lid);
    EXPECT_EQ(first->rigidbody, &body);

    // A plate shot away: the ray through its place goes on to the one across, and the body still moves on; its mass
    // may be worked out again before the next step lays its parts out anew.
    for (int gone : {3, 4}) {
        plates[static_cast<std::size_t>(gone)]->destroy();
        world.frame(0.02, false);
        body.setDrag(0.1f * static_cast<float>(gone));
        EXPECT_EQ(names(crossing(gone)), (std::vector<std::string>{"plate" + std::to_string(gone + kPlates / 2)})) << gone;
        EXPECT_EQ(names(crossing(gone - 2)), (std::vector<std::string>{"plate" + std::to_string(gone - 2),
                                                                       "plate" + std::to_string(gone - 2 + kPlates / 2)}))
            << gone;
    }
    tank.transform().setPosition({-4, 0, 6});
    world.frame(0.02, false);
    EXPECT_EQ(names(crossing(0)), (std::vector<std::string>{"plate0", "plate6"}));
    EXPECT_EQ(names(crossing(3)), (std::vector<std::string>{"plate9"}));
}

TEST_F(Casts, EveryKindOfCastMeetsThePartsThatTouchNothingOfManyBodiesWhereverEachHasGone) {
    // Three tanks with a zone each above the hull; they roll on by steps, are moved by hand, and one goes away, the
    // others staying. Each time every kind of cast meets each zone where its tank now stands, and nothing where it
    // stood.
    physics.layers().ignoreLayer(15);
    constexpr float kHalf = 0.5f;
    const vec3 zoneOnTank(0, 2, 0);
    std::vector<GameObject*> tanks;
    for (int i = 0; i < 3; ++i) {
        GameObject& tank = world.createObject("tank" + std::to_string(i));
        tank.transform().setPosition({10.0f * static_cast<float>(i), 0, 0});
        auto& body = tank.addComponent<Rigidbody>();
        body.setUseGravity(false);
        tank.createChild("hull").addComponent<BoxCollider>().setSize({2, 1, 3});
        GameObject& zone = tank.createChild("zone" + std::to_string(i));
        zone.setLayer(15);
        zone.transform().setLocalPosition(zoneOnTank);
        zone.addComponent<BoxCollider>().setSize(vec3(2 * kHalf));
        tanks.push_back(&tank);
    }
    world.frame(1.0 / 30, false);

    std::vector<vec3> before;
    const auto expectEachZoneWhereItsTankIs = [&](const std::string& when) {
        SCOPED_TRACE(when);
        std::vector<vec3> now;
        for (GameObject* tank : tanks) now.push_back(tank->transform().transformPoint(zoneOnTank));
        for (const vec3 place : before)
            if (std::none_of(now.begin(), now.end(), [&](vec3 zone) { return glm::distance(zone, place) < 3; })) {
                EXPECT_FALSE(physics.raycast(place + vec3(0, 10, 0), {0, -1, 0}, 20, Mask({15}))) << "nothing is left behind";
            }
        before = now;
        for (GameObject* tank : tanks) {
            const vec3 zone = tank->transform().transformPoint(zoneOnTank);
            const std::string name = "zone" + tank->name().substr(4);
            const auto down = physics.raycast(zone + vec3(0, 10, 0), {0, -1, 0}, 20, Mask({15}));
            ASSERT_TRUE(down) << name;
            EXPECT_EQ(down->collider->gameObject().name(), name);
            EXPECT_NEAR(down->distance, 10 - kHalf, 1e-3f) << name;
            const auto across = physics.raycastAll(zone + vec3(-8, 0, 0.2f), {1, 0, 0}, 16, Mask({15}));
            ASSERT_FALSE(across.empty()) << name;
            EXPECT_EQ(across.front().collider->gameObject().name(), name);
            EXPECT_NEAR(across.front().distance, 8 - kHalf, 1e-3f) << name;
            EXPECT_EQ(names(physics.sphereCastAll(zone + vec3(0, 5, 0), 0.2f, {0, -1, 0}, 10, Mask({15}))),
                      (std::vector<std::string>{name}));
            const auto near = physics.overlapSphere(zone + vec3(0, kHalf + 0.1f, 0), 0.3f, Mask({15}));
            ASSERT_EQ(near.size(), 1u) << name;
            EXPECT_EQ(near[0]->gameObject().name(), name);
        }
    };
    expectEachZoneWhereItsTankIs("as placed");
    for (std::size_t i = 0; i < tanks.size(); ++i)
        tanks[i]->getComponent<Rigidbody>()->setVelocity({0, 0, 6.0f * static_cast<float>(i + 1)});
    for (int frame = 0; frame < 4; ++frame) world.frame(1.0 / 30, false);
    expectEachZoneWhereItsTankIs("rolled on by steps, drawn between them");
    tanks[1]->transform().setPosition({-7, 1, 4});
    expectEachZoneWhereItsTankIs("one moved by hand");
    tanks.front()->destroy();
    tanks.erase(tanks.begin());
    world.frame(1.0 / 30, false);
    expectEachZoneWhereItsTankIs("one gone");
    tanks.back()->transform().setPosition({4, 0, -9});
    tanks.back()->transform().setEulerAngles({0, 90, 0});
    expectEachZoneWhereItsTankIs("the last turned and moved by hand after one went");
}

TEST_F(Casts, RaysMeetThePartsThatTouchNothingOfARowOfBodiesNearestFirstWhicheverComeOrGo) {
    // Seven tanks in a row, each with a zone above its hull that touches nothing, more than rays test at once: a ray
    // along the row meets every zone in the order it passes them and its nearest hit is the first of those from either
    // end, a ray down meets each zone, and so again once a tank far down the row is moved by hand and one near its
    // start has gone.
    physics.layers().ignoreLayer(15);
    constexpr int kTanks = 7;
    const vec3 zoneOnTank(0, 2, 0);
    std::vector<GameObject*> tanks;
    for (int i = 0; i < kTanks; ++i) {
        GameObject& tank = world.createObject("tank" + std::to_string(i));
        tank.transform().setPosition({5.0f * static_cast<float>(i), 0, 0});
        tank.addComponent<Rigidbody>().setUseGravity(false);
        tank.createChild("hull").addComponent<BoxCollider>().setSize({2, 1, 3});
        GameObject& zone = tank.createChild("zone" + std::to_string(i));
        zone.setLayer(15);
        zone.transform().setLocalPosition(zoneOnTank);
        zone.addComponent<BoxCollider>().setSize(vec3(1));
        tanks.push_back(&tank);
    }
    world.frame(1.0 / 30, false);

    const auto expectTheRow = [&](const std::string& when) {
        SCOPED_TRACE(when);
        std::vector<GameObject*> alongX = tanks;
        std::sort(alongX.begin(), alongX.end(),
                  [](GameObject* a, GameObject* b) { return a->transform().position().x < b->transform().position().x; });
        std::vector<std::string> inOrder;
        for (GameObject* tank : alongX) inOrder.push_back("zone" + tank->name().substr(4));
        const vec3 west(-10, zoneOnTank.y, 0), east(50, zoneOnTank.y, 0);
        EXPECT_EQ(names(physics.raycastAll(west, {1, 0, 0}, 60, Mask({15}))), inOrder);
        const auto fromWest = physics.raycast(west, {1, 0, 0}, 60, Mask({15}));
        const auto fromEast = physics.raycast(east, {-1, 0, 0}, 60, Mask({15}));
        ASSERT_TRUE(fromWest && fromEast);
        EXPECT_EQ(fromWest->collider->gameObject().name(), inOrder.front());
        EXPECT_EQ(fromEast->collider->gameObject().name(), inOrder.back());
        EXPECT_NEAR(fromEast->distance, east.x - alongX.back()->transform().position().x - 0.5f, 1e-3f);
        for (GameObject* tank : tanks) {
            const vec3 zone = tank->transform().transformPoint(zoneOnTank);
            const auto down = physics.raycast(zone + vec3(0, 10, 0), {0, -1, 0}, 20, Mask({15}));
            ASSERT_TRUE(down) << tank->name();
            EXPECT_EQ(down->collider->gameObject().name(), "zone" + tank->name().substr(4));
            EXPECT_NEAR(down->distance, 9.5f, 1e-3f) << tank->name();
        }
    };
    expectTheRow("as placed");
    tanks[5]->transform().setPosition({-4, 0, 0});
    expectTheRow("one far down the row moved to its start by hand");
    EXPECT_FALSE(physics.raycast(vec3(25, 12, 0), {0, -1, 0}, 20, Mask({15}))) << "nothing is left where it stood";
    tanks[1]->destroy();
    tanks.erase(tanks.begin() + 1);
    world.frame(1.0 / 30, false);
    expectTheRow("one near the start gone");
}

}  // namespace
}  // namespace engine
