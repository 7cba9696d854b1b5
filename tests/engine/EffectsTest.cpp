/*
 * Steps particles, trails, level-of-detail groups and static batching through a world and checks
 * the state they leave behind, not pictures. The fixture adds the render system first, and its
 * frames have a fixed length with drawing off, so expected counts and positions follow from
 * frames, rates and speeds. Level choice and most of the merging are called directly; one batching
 * test lets a component do the merging during a frame. Those tests then read the flags that hide
 * renderers and the index ranges of the merged mesh.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/StaticBatchRoot.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class Effects : public ::testing::Test {
protected:
    void SetUp() override { world.addSystem<RenderSystem>(world); }
    /// Frames of 1/30 s; nothing is drawn, as in the driver.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) world.frame(1.0 / 30, false);
    }
    // Leaves the system stopped so that a test can set its fields before calling play(). The fixed
    // lifetime of 10 s outlasts the runs here, so particles die only in a test that shortens it.
    ParticleSystem& emitter(float rate, int burst = 0) {
        GameObject& o = world.createObject("Emitter");
        auto& p = o.addComponent<ParticleSystem>();
        p.playOnAwake = false;
        p.rateOverTime = rate;
        p.burst = burst;
        p.startLifetime = {10, 10};
        return p;
    }
    World world;
};

TEST_F(Effects, ParticlesWaitForTheStartDelayAndEmitAtTheirRateWithoutBeingDrawn) {
    auto& p = emitter(30, 5);
    p.startDelay = 0.5f;
    p.looping = true;
    p.play();
    // 14 frames are 0.47 s, just short of the 0.5 s delay.
    run(14);
    EXPECT_TRUE(p.particles().empty()) << "still in the start delay";
    run(31);  // a second past the delay
    // 45 frames are 1.5 s, one second past the delay: the burst of 5 and 30 from the rate. The
    // tolerance allows for rounding at the frame edges.
    EXPECT_NEAR(static_cast<int>(p.particles().size()), 5 + 30, 2);
    p.setEmissionEnabled(false);
    const auto count = p.particles().size();
    run(10);
    // Equality holds only because no particle is old enough to die in these frames.
    EXPECT_EQ(p.particles().size(), count) << "emission off";
    EXPECT_TRUE(p.isPlaying());
}

TEST_F(Effects, AOneShotStopsEmittingAndLivesOnUntilItsParticlesDie) {
    auto& p = emitter(0, 12);
    p.startLifetime = {0.5f, 0.5f};
    p.duration = 0.2f;
    p.play();
    run(1);
    EXPECT_EQ(p.particles().size(), 12u);
    // Ten frames in all, 0.33 s: past the duration of 0.2 s but short of the lifetime of 0.5 s, so
    // the system has stopped playing and is still alive. Ten more make 0.67 s, when the last
    // particle is gone.
    run(9);
    EXPECT_FALSE(p.isPlaying());
    EXPECT_TRUE(p.isAlive()) << "particles still in flight";
    run(10);
    EXPECT_FALSE(p.isAlive());
    // Restarting from a pool shows it again; stop with clear empties it at once.
    p.play();
    run(1);
    EXPECT_EQ(p.particles().size(), 12u);
    p.stop(true);
    EXPECT_TRUE(p.particles().empty());
}

// At 10000 a second the first frame alone asks for about 333 particles, far over the limit of 50.
// The limit is set before play(), and the store's address is taken after it, so the storage must
// have its full size by then.
TEST_F(Effects, TheParticleStoreNeverGrowsPastItsSize) {
    auto& p = emitter(10000);
    p.looping = true;
    p.maxParticles = 50;
    p.play();
    const auto* store = p.particles().data();
    run(30);
    EXPECT_EQ(p.particles().size(), 50u);
    EXPECT_EQ(p.particles().data(), store) << "made once, never reallocated";
}

TEST_F(Effects, ParticlesFlyAlongTheEmittersForwardAndFall) {
    auto& p = emitter(0, 20);
    p.coneAngle = 0;
    p.startSpeed = {10, 10};
    p.gravity = 1;
    // A yaw of 90 degrees turns forward from +z to +x. The particles are expected along x, so
    // their positions are in world space and not relative to the emitter.
    p.gameObject().transform().setEulerAngles({0, 90, 0});  // facing +x
    p.play();
    run(15);
    for (const auto& particle : p.particles()) {
        // With no cone and one fixed speed, distance is 10 times age. The tolerance of 0.5 is
        // wider than one frame's travel, 10 / 30 = 0.33.
        EXPECT_NEAR(particle.position.x, 10 * particle.age, 0.5f);
        EXPECT_LT(particle.position.y, 0) << "gravity pulls down";
        EXPECT_NEAR(particle.position.z, 0, 1e-3f);
    }
}

TEST_F(Effects, ATrailFadesItsPointsAndAParkedTrailLaysNone) {
    GameObject& o = world.createObject("Shell");
    auto& trail = o.addComponent<TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    for (int i = 0; i < 30; ++i) {
        o.transform().translate({1, 0, 0});
        run(1);
    }
    // Each frame moves the object 1 unit, well over the minimum distance, and so lays a point. 0.5
    // s spans 15 frames, which makes 16 points with both ends counted.
    EXPECT_NEAR(static_cast<int>(trail.points().size()), 16, 1) << "half a second of points at 30 a second";
    // The newest point is at the back: 30 moves of 1 unit put it at x = 30.
    EXPECT_NEAR(trail.points().back().position.x, 30, 1e-4f);
    // Parking as the pools do: a negative time, no points; positive again lays them anew.
    trail.time = -trail.time;
    // The negative time stops new points from being laid; clear() removes those already there.
    trail.clear();
    for (int i = 0; i < 5; ++i) {
        o.transform().translate({1, 0, 0});
        run(1);
    }
    EXPECT_TRUE(trail.points().empty());
    trail.time = -trail.time;
    run(1);
    // The object did not move in this frame, so the first point after parking does not wait for
    // the minimum distance.
    EXPECT_EQ(trail.points().size(), 1u);
    trail.material().setColor("_TintColor", Color(1, 1, 1, 0.25f));
    EXPECT_EQ(trail.material().color("_TintColor").a, 0.25f);
}

TEST_F(Effects, LevelsOfDetailFollowTheHeightOnScreen) {
    GameObject& tank = world.createObject("Tank");
    auto& lod = tank.addComponent<LodGroup>();
    std::vector<MeshRenderer*> renderers;
    for (int i = 0; i < 3; ++i) {
        GameObject& level = tank.createChild("Hull_LOD" + std::to_string(i));
        auto& r = level.addComponent<MeshRenderer>();
        r.mesh = Primitives::Box({4, 4, 4});
        renderers.push_back(&r);
        lod.levels.push_back({});
        lod.levels.back().objects.emplace_back(&level);
    }
    lod.setThreshold(0, 0.1f);
    lod.setThreshold(1, 0.05f);
    lod.setThreshold(2, 0);
    // Thresholds are inclusive lower bounds, tried from the finest level down: 0.1 still gives
    // level 0 and 0.05 level 1. A last threshold of 0 catches everything else, even a height of 0.
    for (auto [height, level] : {std::pair{0.5f, 0u}, {0.1f, 0u}, {0.07f, 1u}, {0.05f, 1u}, {0.01f, 2u}, {0.0f, 2u}})
        EXPECT_EQ(lod.levelFor(height), level) << height;
    lod.setThreshold(2, 0.02f);
    // 3 is the number of levels, one past the last index, and stands for no level at all.
    EXPECT_EQ(lod.levelFor(0.01f), 3u) << "below the last threshold nothing shows";

    Screen::setSize(1280, 720);
    GameObject& eye = world.createObject("Camera");
    auto& camera = eye.addComponent<Camera>();
    camera.fieldOfView = 60;
    // 4 units tall seen from 20 away: 4 / (2 * 20 * tan 30) = 0.17 of the screen.
    eye.transform().setPosition({0, 0, -20});
    // apply() works out the height for this camera and sets hiddenByLod on the levels' renderers,
    // so it must run again after the camera moves.
    lod.apply(camera);
    EXPECT_NEAR(lod.screenRelativeHeight(camera), 0.173f, 0.01f);
    EXPECT_FALSE(renderers[0]->hiddenByLod);
    EXPECT_TRUE(renderers[1]->hiddenByLod);
    // 4 / (2 * 50 * tan 30) = 0.069, between the thresholds 0.05 and 0.1.
    eye.transform().setPosition({0, 0, -50});  // 0.069: the middle level
    lod.apply(camera);
    EXPECT_TRUE(renderers[0]->hiddenByLod);
    EXPECT_FALSE(renderers[1]->hiddenByLod);
}

TEST_F(Effects, StaticBatchingMergesByMaterialAndGroundSquare) {
    GameObject& arena = world.createObject("Arena");
    // The root is moved while the crates are placed in world space, so a merge that ignored the
    // root's transform would show up in the box check at the end.
    arena.transform().setPosition({0, 0, 5});
    auto stone = std::make_shared<Material>(Color(0.5f, 0.5f, 0.5f));
    auto wood = std::make_shared<Material>(Color(0.6f, 0.4f, 0.2f));
    wood->texture = Texture::White();  // drawn otherwise than the stone, not only in another tint
    auto crate = [&](vec3 at, const MaterialPtr& material, bool isStatic) {
        GameObject& o = arena.createChild("Crate");
        o.transform().setPosition(at);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = Primitives::Box({1, 1, 1});
        r.sharedMaterials = {material};
        r.isStatic = isStatic;
        return &r;
    };
    auto* a = crate({1, 0, 1}, stone, true);
    crate({3, 0, 1}, stone, true);
    crate({5, 0, 1}, wood, true);
    crate({200, 0, 1}, stone, true);  // another square of the ground
    auto* moving = crate({7, 0, 1}, stone, false);
    // One batch for the three static stone crates and one for the wooden one. The far crate does
    // not make a third: it becomes a separate part of the stone batch.
    EXPECT_EQ(StaticBatching::Combine(arena), 2);
    EXPECT_TRUE(a->hiddenByBatch);
    EXPECT_FALSE(moving->hiddenByBatch) << "only static renderers";
    MeshRenderer* merged = nullptr;
    for (MeshRenderer* r : arena.getComponentsInChildren<MeshRenderer>())
        if (r->staticBatch && !r->sharedMaterials.at(0)->texture) merged = r;
    ASSERT_NE(merged, nullptr);
    // Three boxes of 12 triangles each; the crate that is not static adds none.
    EXPECT_EQ(merged->mesh->triangleCount(), 36u);
    // The batch draws in white, its vertices carrying the stone's tint.
    EXPECT_EQ(merged->sharedMaterials.at(0)->tint().toVec4(), vec4(1));
    EXPECT_EQ(merged->mesh->vertices.at(0).color, stone->tint().toVec4() * a->mesh->vertices.at(0).color);
    // Two squares of the ground, one after the other in the mesh: the two crates near the root, then the far one.
    ASSERT_EQ(merged->parts.size(), 2u);
    const auto& near = merged->parts[0];
    EXPECT_EQ(near.firstIndex, 0u);
    // Two boxes of 12 triangles, three indices each: 72. The far crate's 36 follow directly and
    // complete the 108 indices of the mesh.
    EXPECT_EQ(near.indexCount, 24u * 3);
    EXPECT_EQ(merged->parts[1].firstIndex, near.indexCount);
    EXPECT_EQ(merged->parts[1].indexCount, 12u * 3);
    const Bounds box = near.box.transformed(merged->transform().localToWorld());
    // Crates one unit wide, centred at x = 1 and x = 3, reach from 0.5 to 3.5. The part's box is
    // in the batch's local space, hence the transform first.
    EXPECT_NEAR(box.min.x, 0.5f, 1e-4f);
    EXPECT_NEAR(box.max.x, 3.5f, 1e-4f);
    EXPECT_NEAR(box.center().z, 1, 1e-4f) << "in place, under a moved root";
    EXPECT_EQ(StaticBatching::Combine(arena), 0) << "nothing is batched twice";
}

// Ground that takes shadows but casts none stays out of the shadow map when it is merged: it batches apart from
// the crate of the same material standing on it, which still casts.
TEST_F(Effects, StaticBatchingKeepsWhatCastsNoShadowApartFromWhatDoes) {
    GameObject& arena = world.createObject("Arena");
    auto sand = std::make_shared<Material>(Color(0.8f, 0.7f, 0.5f));
    auto add = [&](const char* name, MeshPtr mesh, bool castShadows) {
        GameObject& o = arena.createChild(name);
        // Ground and crate share the square as well as the material, so only the shadow setting
        // can keep them apart.
        o.transform().setPosition({16, 0, 16});  // in the middle of one square of the ground
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.sharedMaterials = {sand};
        r.isStatic = true;
        r.castShadows = castShadows;
    };
    add("Ground", Primitives::Plane(8, 2), false);
    add("Crate", Primitives::Box({1, 1, 1}), true);
    ASSERT_EQ(StaticBatching::Combine(arena), 2);
    for (MeshRenderer* r : arena.getComponentsInChildren<MeshRenderer>()) {
        if (!r->gameObject().name().starts_with("Static Batch")) continue;
        // The plane has 2 by 2 cells of two triangles, so 8, while the box has 12; the count tells
        // which batch this is.
        const bool ground = r->mesh->triangleCount() == 8;
        EXPECT_EQ(r->castShadows, !ground) << r->gameObject().name() << " of " << r->mesh->triangleCount() << " triangles";
    }
}

TEST_F(Effects, ABatchRootCutsTheGroundIntoSquaresAndLeavesSwitchedLevelsAlone) {
    GameObject& arena = world.createObject("Arena");
    GameObject& ground = arena.createChild("Ground");
    auto& plane = ground.addComponent<MeshRenderer>();
    // 128 m a side over 16 cells: four squares of the batching grid a side.
    plane.mesh = Primitives::Plane(4 * StaticBatching::kCellSize, 16);
    plane.sharedMaterials = {std::make_shared<Material>(Color(0.4f, 0.5f, 0.3f))};
    GameObject& tank = arena.createChild("Tank");
    // The group lists no levels, yet the hull below it must stay out of the batch: being under
    // such a group is enough.
    tank.addComponent<LodGroup>();
    auto& hull = tank.createChild("Hull_LOD0").addComponent<MeshRenderer>();
    hull.mesh = Primitives::Box({1, 1, 1});
    auto& root = arena.addComponent<StaticBatchRoot>();
    // The merge is done by the end of this one frame, and the ground and the tank are in place
    // before the root is added.
    world.frame(1.0 / 30, false);
    EXPECT_EQ(root.batches(), 1);
    EXPECT_TRUE(plane.hiddenByBatch);
    EXPECT_FALSE(hull.hiddenByBatch) << "a level-of-detail group switches its renderers itself";
    MeshRenderer* batch = nullptr;
    for (MeshRenderer* r : arena.getComponentsInChildren<MeshRenderer>())
        if (r->staticBatch) batch = r;
    ASSERT_NE(batch, nullptr);
    ASSERT_EQ(batch->parts.size(), 16u);
    // Every triangle in exactly one square, the squares one after another in the mesh, row by row.
    std::uint32_t next = 0;
    // next holds the end of the previous part. Each part must start there and the last must end at
    // the mesh's index count, so the parts leave no gap and do not overlap.
    for (std::size_t i = 0; i < batch->parts.size(); ++i) {
        const auto& part = batch->parts[i];
        EXPECT_EQ(part.firstIndex, next) << "square " << i;
        next = part.firstIndex + part.indexCount;
        EXPECT_LE(part.box.size().x, StaticBatching::kCellSize + 1e-3f) << "square " << i;
        EXPECT_LE(part.box.size().z, StaticBatching::kCellSize + 1e-3f) << "square " << i;
        // Four squares make a row along x and the rows follow one another along z. Square 5, for
        // example, is compared with square 4 in x and with square 1 in z; the first of a row and
        // the first row have no such neighbour.
        if (i % 4 != 0) {
            EXPECT_GT(part.box.min.x, batch->parts[i - 1].box.min.x) << "square " << i << " along its row";
        }
        if (i >= 4) {
            EXPECT_GT(part.box.min.z, batch->parts[i - 4].box.min.z) << "square " << i << " after the row before";
        }
    }
    EXPECT_EQ(next, batch->mesh->indices.size());
    // The ground's 8 m cells fit four to a square, so no triangle has to be split and the count
    // stays at 16 * 16 * 2 = 512.
    EXPECT_EQ(batch->mesh->triangleCount(), plane.mesh->triangleCount());
}

}  // namespace
}  // namespace engine
