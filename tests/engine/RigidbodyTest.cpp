/*
 * Compares three views of one moving body: its own simulated pose, the transform that is drawn,
 * and the colliders that rays hit. Tests put a boxed crate ten units up, advance it with whole
 * frames or single physics steps, and then read these views back. Frames of 1/60 s fall between
 * steps of 0.02 s, so the drawn pose and the body's pose may differ; frames of 0.02 s keep pace
 * with the steps.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

class Bodies : public ::testing::Test {
protected:
    // The position is set before the components go on, so the collider and the body start out at
    // the final place.
    Rigidbody& crate(vec3 position) {
        GameObject& o = world.createObject("crate");
        o.transform().setPosition(position);
        o.addComponent<BoxCollider>();
        auto& body = o.addComponent<Rigidbody>();
        body.setMass(100);
        return body;
    }

    World world;
    // Declared after world because its initializer uses world, and members are built in
    // declaration order.
    PhysicsWorld& physics = PhysicsWorld::Of(world);
};

TEST_F(Bodies, DrawnPosesGlideBetweenStepsWhileTheBodyKeepsItsOwn) {
    Rigidbody& body = crate({0, 10, 0});
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});  // pushed before its first step
    std::vector<float> drawn;
    for (int i = 0; i < 60; ++i) {
        world.frame(1.0 / 60, false);
        drawn.push_back(body.transform().position().x);
        // At speed 1 a step of 0.02 s moves the body 0.02, so this is a step count: x = 0.04 gives
        // 2. A pose taken between steps would give a fraction.
        const float steps = body.position().x / 0.02f;
        EXPECT_NEAR(steps, std::round(steps), 1e-2f) << "the body itself moves a whole step at a time";
    }
    // Each frame should move the drawn pose by about 0.0167. If the raw body pose were drawn, a
    // frame without a step would move it by 0 and fail.
    for (std::size_t i = 10; i < drawn.size(); ++i) EXPECT_NEAR(drawn[i] - drawn[i - 1], 1.0f / 60, 0.004f) << "frame " << i;
    EXPECT_NEAR(drawn.back(), 1, 0.03f);
}

TEST_F(Bodies, AWrittenTransformWinsOverTheInterpolatedPose) {
    Rigidbody& body = crate({0, 10, 0});
    body.setUseGravity(false);
    body.setVelocity({1, 0, 0});
    for (int i = 0; i < 10; ++i) world.frame(1.0 / 60, false);
    body.transform().setPosition({50, 10, 0});
    EXPECT_EQ(body.position(), vec3(50, 10, 0)) << "at once";
    world.frame(1.0 / 60, false);
    // The tolerance leaves room for one frame's travel after the move, about 0.017 at speed 1.
    EXPECT_NEAR(body.position().x, 50, 0.05f);
    EXPECT_NEAR(body.velocity().x, 1, 1e-3f) << "moving it keeps its speed";
}

TEST_F(Bodies, ChildCollidersStayInPlaceOnAFastBodyBetweenSteps) {
    Rigidbody& body = crate({0, 10, 0});
    body.setUseGravity(false);
    GameObject& turret = body.gameObject().createChild("turret");
    turret.setLayer(15);
    turret.transform().setLocalPosition({2, 0, 0});
    turret.addComponent<BoxCollider>().setSize(vec3(0.2f));
    body.setVelocity({0, 0, 20});
    for (int i = 0; i < 30; ++i) {
        world.frame(1.0 / 60, false);
        // A cast while the drawn pose trails the body, as the camera's or a gun's would be.
        const vec3 expected = body.position() + vec3(2, 0, 0);
        // The mask admits only layer 15, and the top of the 0.2 cube is 0.1 above its centre. At
        // speed 20 a step covers 0.4, so a collider left at a trailing pose could be missed by
        // this ray altogether.
        const auto hit = physics.raycast(expected + vec3(0, 5, 0), {0, -1, 0}, 10, 1u << 15);
        ASSERT_TRUE(hit) << "frame " << i;
        EXPECT_NEAR(hit->point.y, expected.y + 0.1f, 1e-3f);
    }
}

TEST_F(Bodies, AZoneThatTouchesNothingIsWhereItsBodyIsAtEveryCast) {
    // Only casts meet a trigger zone on a layer that touches nothing, so the steps leave placing it to them.
    physics.layers().ignoreLayer(15);
    Rigidbody& body = crate({0, 10, 0});
    body.setUseGravity(false);
    GameObject& zone = body.gameObject().createChild("zone");
    zone.setLayer(15);
    zone.transform().setLocalPosition({2, 0, 0});
    auto& box = zone.addComponent<BoxCollider>();
    box.setSize(vec3(0.2f));
    box.setTrigger(true);
    body.setVelocity({0, 0, 20});
    // Expects the zone where the transform puts it, not where the body's own pose does.
    // ASSERT_TRUE returns from this lambda only, so the loops go on after a miss.
    const auto check = [&](const char* after, int i) {
        const vec3 expected = body.transform().transformPoint({2, 0, 0});
        const auto hit = physics.raycast(expected + vec3(0, 5, 0), {0, -1, 0}, 10, 1u << 15);
        ASSERT_TRUE(hit) << after << " " << i;
        EXPECT_EQ(hit->collider, &box);
        EXPECT_NEAR(hit->point.y, expected.y + 0.1f, 1e-3f) << after << " " << i;
        // A ray 0.3 behind would meet a zone centred 0.2 to 0.4 back, which takes in the previous
        // frame's place at 20 / 60 = 0.33.
        EXPECT_FALSE(physics.raycast(expected + vec3(0, 5, -0.3f), {0, -1, 0}, 10, 1u << 15)) << after << " " << i;
    };
    for (int i = 0; i < 10; ++i) {
        physics.simulate(0.02f);
        check("a step", i);
    }
    for (int i = 0; i < 20; ++i) {
        world.frame(1.0 / 60, false);
        check("a frame", i);
    }
}

TEST_F(Bodies, AKinematicBodyFollowsItsTransformAndStillTakesHits) {
    Rigidbody& body = crate({0, 10, 0});
    body.setKinematic(true);
    for (int i = 0; i < 20; ++i) world.frame(0.02, false);
    EXPECT_EQ(body.transform().position(), vec3(0, 10, 0)) << "gravity leaves it be";
    body.transform().setPosition({0, 0, 10});
    // No frame runs between the move and this cast, so the collider must already be at z = 10.
    const auto hit = physics.raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->rigidbody, &body);
    body.setKinematic(false);
    for (int i = 0; i < 20; ++i) world.frame(0.02, false);
    EXPECT_LT(body.position().y, -0.5f) << "falls once it is dynamic again";
}

TEST_F(Bodies, SpinIsCappedAndTheCentreOfMassSettable) {
    Rigidbody& body = crate({0, 10, 0});
    body.setUseGravity(false);
    body.setMaxAngularVelocity(6);
    body.setAngularVelocity({0, 20, 0});
    EXPECT_NEAR(glm::length(body.angularVelocity()), 6, 1e-3f);
    // Far more than the cap allows, so the limit has to hold in the step as well as in the setter.
    body.addTorque({0, 1e6f, 0}, ForceMode::Impulse);
    world.frame(0.02, false);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 6, 0.01f) << "less a little angular drag";

    body.setAngularVelocity(vec3(0));
    body.setCenterOfMass({0, -0.4f, 0});
    world.frame(0.02, false);
    // The earlier spin was about y alone, so the local offset of 0.4 down still points straight
    // down in the world.
    EXPECT_NEAR(body.worldCenterOfMass().y, body.position().y - 0.4f, 1e-3f);
    EXPECT_NEAR(body.position().y, 10, 1e-3f) << "moving the centre of mass leaves the object where it is";
}

}  // namespace
}  // namespace engine
