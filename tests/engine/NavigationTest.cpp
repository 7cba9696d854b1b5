/*
 * Builds navigation meshes from box colliders in a small world and checks the routes found on
 * them. Each test gets a fresh world from the Routes fixture, may change its boxes, and then
 * builds, since a mesh reflects the colliders as they were when the build was asked for. Routes
 * are judged by their status, their corners, and the Length and TouchesWall helpers. The last test
 * does the same with builds in the background, where asking for the mesh brings in the finished
 * build.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

constexpr std::uint32_t kGroundAndWalls = 1u << 0;

/// Flat ground of 100 by 100 with a wall across the middle, 60 wide, and a raised block in one corner.
class Routes : public ::testing::Test {
protected:
    // The ground's top lies at y 0. The wall covers x -30 to 30 and z -1 to 1, and the block x and
    // z from 25 to 45 with its top at y 4; the numbers in the tests rest on these.
    void SetUp() override {
        box("ground", {0, -1, 0}, {100, 2, 100}, 0);
        box("wall", {0, 2, 0}, {60, 4, 2}, 0);
        box("block", {35, 2, 35}, {20, 4, 20}, 0);
    }
    GameObject& box(const std::string& name, vec3 centre, vec3 size, int layer) {
        GameObject& o = world.createObject(name);
        o.setLayer(layer);
        o.transform().setPosition(centre);
        o.addComponent<BoxCollider>().setSize(size);
        return o;
    }
    // Starting at 1 makes a route with no corner or a single one 0 long.
    static float Length(const NavPath& path) {
        float length = 0;
        for (std::size_t i = 1; i < path.corners.size(); ++i) length += glm::distance(path.corners[i - 1], path.corners[i]);
        return length;
    }
    /// Whether any stretch of the route comes within `clearance` of the wall's footprint.
    static bool TouchesWall(const NavPath& path, float clearance) {
        // Samples 101 points on each stretch, so it is an approximation: on a stretch of 40 the
        // points lie 0.4 apart.
        for (std::size_t i = 1; i < path.corners.size(); ++i)
            for (int k = 0; k <= 100; ++k) {
                const vec3 p = glm::mix(path.corners[i - 1], path.corners[i], static_cast<float>(k) / 100);
                // Distance to a rectangle seen from above, with height ignored. At x 32, z 4 the
                // parts are 2 and 3, so the point is about 3.6 away; over the footprint both are
                // 0.
                const float dx = std::max(0.0f, std::abs(p.x) - 30);
                const float dz = std::max(0.0f, std::abs(p.z) - 1);
                if (std::hypot(dx, dz) < clearance) return true;
            }
        return false;
    }

    // Declared before navigation, which is initialised from it; members are set up in the order of
    // declaration.
    World world;
    Navigation& navigation = Navigation::Of(world);
};

TEST_F(Routes, GoAroundAWallWithTheAgentsClearance) {
    ASSERT_TRUE(navigation.build(kGroundAndWalls));
    const NavPath path = navigation.mesh()->findPath({0, 0, -20}, {0, 0, 20});
    ASSERT_EQ(path.status, NavPath::Status::Complete);
    // Two corners would be a straight line through the wall; a third means the route bends.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_NEAR(glm::distance(path.corners.front(), vec3(0, 0, -20)), 0, 0.5f) << "starts at the start";
    EXPECT_NEAR(glm::distance(path.corners.back(), vec3(0, 0, 20)), 0, 0.5f) << "ends at the destination";
    EXPECT_FALSE(TouchesWall(path, 3.0f)) << "keeps about 3.5 from the wall";
    // The shortest way round passes x 33.5 at the wall's end: twice hypot(33.5, 20) is about 78,
    // less 1 for slack. The straight line would be only 40.
    EXPECT_GT(Length(path), 2 * std::hypot(30.0f + 3.5f, 20.0f) - 1);
}

TEST_F(Routes, SnapBothEndsToTheMesh) {
    ASSERT_TRUE(navigation.build(kGroundAndWalls));
    // Above the ground, and inside the eroded border next to the wall.
    const NavPath path = navigation.mesh()->findPath({-10, 2.5f, -20}, {10, 0, 1.5f});
    ASSERT_EQ(path.status, NavPath::Status::Complete);
    EXPECT_NEAR(path.corners.front().y, 0, 0.3f);
    EXPECT_NEAR(path.corners.back().x, 10, 0.5f);
    // The end asked for is 0.5 from the wall's face at z 1. It must be moved out to at least 3
    // from that face, and on the side it was asked for.
    EXPECT_GT(path.corners.back().z, 1 + 3);
    EXPECT_EQ(navigation.mesh()->findPath({500, 0, 0}, {0, 0, 0}).status, NavPath::Status::Invalid) << "far off";
}

TEST_F(Routes, StopShortOfWhatCannotBeReached) {
    ASSERT_TRUE(navigation.build(kGroundAndWalls));
    const NavPath path = navigation.mesh()->findPath({-20, 0, -20}, {35, 4, 35});
    EXPECT_EQ(path.status, NavPath::Status::Partial) << "the block's top is 4 up, past any step";
    // A partial route still has corners to follow, and its last one must lie on the ground, not on
    // the block.
    ASSERT_FALSE(path.corners.empty());
    EXPECT_LT(path.corners.back().y, 1);
}

TEST_F(Routes, AreBuiltFromTheChosenLayersAndStillGround) {
    // Layer 14 is not in the mask, so the wall is ignored although it still stands there. This has
    // to come before the build.
    world.find("wall")->setLayer(14);
    GameObject& crate = box("crate", {-20, 1, -10}, {6, 2, 6}, 0);
    crate.addComponent<Rigidbody>();  // moves, so it is no part of the mesh
    ASSERT_TRUE(navigation.build(kGroundAndWalls));
    EXPECT_EQ(navigation.mesh()->findPath({0, 0, -20}, {0, 0, 20}).corners.size(), 2u) << "the wall is left out";

    GameObject& bot = world.createObject("bot");
    bot.transform().setPosition({-20, 0, -20});
    auto& agent = bot.addComponent<NavMeshAgent>();
    NavPath route;
    // The crate covers z -13 to -7 at x -20, right across this line, so two corners show that it
    // left no hole in the mesh.
    ASSERT_TRUE(agent.calculatePath({-20, 0, 0}, route));
    EXPECT_EQ(route.corners.size(), 2u) << "straight through where the crate stands";
    agent.setEnabled(false);
    EXPECT_FALSE(agent.calculatePath({-20, 0, 0}, route));
}

TEST_F(Routes, BuiltInTheBackgroundFromTheGroundAsItStoodWhenAsked) {
    ASSERT_TRUE(navigation.build(kGroundAndWalls));
    // The route round the wall, kept as the reference for the background build.
    const NavPath direct = navigation.mesh()->findPath({0, 0, -20}, {0, 0, 20});

    navigation.buildInBackground(kGroundAndWalls);
    // The triangles were taken when asked: taking the wall away now changes nothing of this build.
    world.find("wall")->destroy();
    world.frame(0.02, false);
    const NavMesh* mesh = navigation.mesh();
    ASSERT_NE(mesh, nullptr);
    const NavPath path = mesh->findPath({0, 0, -20}, {0, 0, 20});
    ASSERT_EQ(path.corners.size(), direct.corners.size());
    // Exact equality is intended: the same triangles must give the same mesh, whichever way it was
    // built.
    for (std::size_t i = 0; i < path.corners.size(); ++i) EXPECT_EQ(path.corners[i], direct.corners[i]) << "corner " << i;

    navigation.buildInBackground(kGroundAndWalls);
    // Asked for straight after the build was started, with no frame between, so mesh() must wait
    // for the new result and not hand out the old one.
    EXPECT_EQ(navigation.mesh()->findPath({0, 0, -20}, {0, 0, 20}).corners.size(), 2u) << "a new build sees no wall";

    // Nothing walkable: the mesh is gone once the build is taken, and a world ended mid-build waits for it.
    navigation.buildInBackground(1u << 5);
    EXPECT_EQ(navigation.mesh(), nullptr);
    // Nothing reads this build: the fixture is torn down right after it, which puts the end of the
    // world in the middle of the work.
    navigation.buildInBackground(kGroundAndWalls);
}

}  // namespace
}  // namespace engine
