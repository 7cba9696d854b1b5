/*
 * Sets a ten-wheeled rigid body on a box of ground, flat or sloping, and checks that it rests,
 * climbs, brakes, turns and notices what lies under its wheels. The rig has to be built before
 * anything else is called on it; after that, set writes the same torques to all wheels and run
 * advances the world in frames of 0.02 s. Torques stay as written until the next set, whereas a
 * hook's function is run again in each physics step and so overrides what a test wrote by hand.
 * The rig's pointers refer to objects inside its own world.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kSlope = 20;
constexpr float kTorque = 15000;  // newton metres per wheel, as the tanks' engines give

/// Runs a function in every physics step before the bodies move, as a drive does.
class StepHook final : public Component {
public:
    std::function<void()> step;

protected:
    void fixedUpdate() override {
        // An empty function is skipped, so assigning nullptr to step is how a test lets go of the
        // controls.
        if (step) step();
    }
};

/// A 30 t body on ten wheels, five a side, on a long slope of 20 degrees rising along +z, or on flat ground.
struct WheeledRig {
    void build(float slopeDegrees, float heading = 0) {
        slope = EulerRotation({-slopeDegrees, 0, 0});
        GameObject& ground = world.createObject("ground");
        ground.transform().setRotation(slope);
        // The box is 2 thick, so sinking its centre by 1 along the slope's normal puts its top
        // surface through the origin.
        ground.transform().setPosition(slope * vec3(0, -1, 0));
        auto& surface = ground.addComponent<BoxCollider>();
        surface.setSize({80, 2, 400});
        surface.setMaterial(PhysicMaterial::Named("Gravel"));

        tank = &world.createObject("tank");
        tank->setLayer(9);
        // The heading is applied first and the slope after it, so the body lies flat on the
        // surface whichever way it faces.
        tank->transform().setRotation(slope * HeadingRotation(heading));
        // Wheel centres sit 0.8 above the tank's origin and so start 0.65 above the surface. That
        // is less than the radius of 0.45 plus the travel of 0.3, and the body begins with the
        // ground in reach of its wheels instead of falling onto it.
        tank->transform().setPosition(slope * vec3(0, -0.15f, 0));
        body = &tank->addComponent<Rigidbody>();
        body->setMass(30000);
        body->setCenterOfMass({0, 0.6f, 0});
        body->setMaxAngularVelocity(6);
        GameObject& hull = tank->createChild("hull");
        hull.setLayer(9);
        hull.transform().setLocalPosition({0, 1.4f, 0});
        hull.addComponent<BoxCollider>().setSize({3.4f, 1.2f, 7});
        for (int side : {-1, 1})
            for (int i = 0; i < 5; ++i) {
                GameObject& w = tank->createChild("wheel");
                w.setLayer(9);
                // The order matters to the tests: wheels[0] is the front wheel at x -1.4, z 2.6,
                // and wheels.back() the rear one at x 1.4, z -2.6.
                w.transform().setLocalPosition({1.4f * static_cast<float>(side), 0.8f, 2.6f - 1.3f * static_cast<float>(i)});
                auto& wheel = w.addComponent<WheelCollider>();
                wheel.setRadius(0.45f);
                // Each wheel carries a tenth of the body, 3000 kg, and weighs a tenth of that, 300
                // kg.
                wheel.setMass(30000.0f / 10 / 10);
                wheel.setSuspensionDistance(0.3f);
                wheel.setSpring(200000);
                wheel.setDamper(30000);
                wheels.push_back(&wheel);
            }
        hook = &tank->addComponent<StepHook>();
    }

    void set(float motor, float brake) {
        for (WheelCollider* w : wheels) {
            w->setMotorTorque(motor);
            w->setBrakeTorque(brake);
        }
    }
    void run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient that comes out just under 5
        // for 0.1 s still gives five frames.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) world.frame(0.02, false);
    }
    /// Distance up the slope from the start.
    float upSlope() const { return glm::dot(body->position(), slope * kForward); }
    float speed() const { return glm::length(body->velocity()); }
    int grounded() const {
        int n = 0;
        for (WheelCollider* w : wheels) n += w->isGrounded();
        return n;
    }

    World world;
    quat slope{1, 0, 0, 0};
    GameObject* tank = nullptr;
    Rigidbody* body = nullptr;
    StepHook* hook = nullptr;
    std::vector<WheelCollider*> wheels;
};

// The rig is a base class so that tests can use its members directly. Tests that go through
// several cases make a WheeledRig for each one instead, to start from a fresh world.
class WheeledBody : public ::testing::Test, public WheeledRig {};

TEST_F(WheeledBody, RestsOnTheSlopeWithItsBrakesOn) {
    build(kSlope);
    set(0, kTorque);
    run(2);
    EXPECT_EQ(grounded(), 10);
    const vec3 settled = body->position();
    const float heading = EulerAngles(body->rotation()).y;
    run(3);
    EXPECT_LT(glm::length(body->position() - settled), 0.02f) << "no creeping";
    EXPECT_LT(speed(), 0.01f) << "no jitter";
    EXPECT_NEAR(DeltaAngle(heading, EulerAngles(body->rotation()).y), 0, 0.1f);
    WheelHit hit;
    ASSERT_TRUE(wheels[0]->getGroundHit(hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "ground");
    EXPECT_EQ(hit.material, PhysicMaterial::Named("Gravel")) << "the ground tells its material";
    // An even share is 30000 * 9.81 * cos 20° / 10, about 27650 N. The tolerance of 3000 leaves
    // room for the uphill wheels, this one among them, to carry less than the downhill ones.
    EXPECT_NEAR(hit.force, 30000 * 9.81f * std::cos(glm::radians(kSlope)) / 10, 3000);
}

TEST(WheeledBodyAtRest, ShowsNoJitterAtThirtyOrSixtyFramesASecond) {
    for (double fps : {30.0, 60.0}) {
        WheeledRig rig;
        rig.build(kSlope);
        rig.set(0, kTorque);
        rig.run(2);
        vec3 low(1e9f), high(-1e9f);
        for (int i = 0; i < static_cast<int>(2 * fps); ++i) {
            rig.world.frame(1 / fps, false);
            // This reads the transform, not the body's position as the test above does, because
            // the transform is what gets drawn.
            low = glm::min(low, rig.tank->transform().position());
            high = glm::max(high, rig.tank->transform().position());
        }
        EXPECT_LT(glm::length(high - low), 0.0005f) << fps << " frames a second: the drawn pose stands still";
    }
}

TEST_F(WheeledBody, StandsAcrossTheSlopeWithoutSlidingDown) {
    // Turned by 90 degrees, the body is pulled sideways by gravity. No torque or brake is ever set
    // here, so the brakes have no part in holding it.
    build(kSlope, 90);
    run(2);
    const vec3 settled = body->position();
    run(3);
    EXPECT_LT(glm::length(body->position() - settled), 0.02f) << "the side grip holds it";
}

TEST_F(WheeledBody, ClimbsTheSlopeThenBrakesAndHolds) {
    build(kSlope);
    // Full torque up to 30 km/h, as a drive cuts the torque at its top speed.
    hook->step = [&] { set(speed() < 8 ? kTorque : 0, 0); };
    run(6);
    EXPECT_GT(upSlope(), 8) << "climbed";
    EXPECT_GT(wheels[0]->rpm(), 0) << "rolling forward";
    // The hook has to go before the brake is set, or it would write a brake of 0 again in the next
    // step.
    hook->step = nullptr;
    set(0, kTorque);
    run(2);
    const float stoppedAt = upSlope();
    EXPECT_LT(speed(), 0.02f);
    run(2);
    EXPECT_NEAR(upSlope(), stoppedAt, 0.02f) << "the brake holds and does not roll it back";
}

TEST_F(WheeledBody, ATenthOfTheGasMovesItFromRest) {
    build(0);
    run(1);
    set(kTorque * 0.1f, 0);
    run(2);
    // A tenth is 1500 Nm on each of ten wheels; over a radius of 0.45 m that pushes 30 t at about
    // 1.1 m/s², or some 8 km/h after two seconds without losses. The test asks for far less, only
    // that the body gets going.
    EXPECT_GT(speed() * 3.6f, 0.5f);
    EXPECT_GT(glm::dot(body->velocity(), kForward), 0);
}

// What stands still under the wheels is found as it comes, moves and goes, and as the body drives onto it from afar.
TEST_F(WheeledBody, FindsTheStillGroundUnderItsWheelsAsItComesMovesAndGoesAndAsItDrivesOn) {
    build(0);
    run(1);
    const auto groundUnder = [&](const WheelCollider& wheel) {
        WheelHit hit;
        return wheel.getGroundHit(hit) ? hit.collider->gameObject().name() : std::string("air");
    };
    const auto slab = [&](const char* name, vec3 centre, vec3 size) -> GameObject& {
        GameObject& object = world.createObject(name);
        object.transform().setPosition(centre);
        object.addComponent<BoxCollider>().setSize(size);
        return object;
    };
    ASSERT_EQ(groundUnder(*wheels[0]), "ground");
    // The plate's top is 0.1 above the ground, and its 10 by 10 covers wheels that stand within
    // 1.4 and 2.6 of the middle.
    GameObject& plate = slab("plate", {0, 0.05f, 0}, {10, 0.1f, 10});
    run(0.5);
    EXPECT_EQ(groundUnder(*wheels[0]), "plate") << "a slab laid under the resting body";
    plate.transform().setPosition({50, 0.05f, 0});
    run(0.5);
    EXPECT_EQ(groundUnder(*wheels[0]), "ground") << "the slab moved away";

    // A road that begins well ahead of the wheels, beyond where the body looked when it stood still.
    GameObject& road = slab("road", {0, 0, 45}, {10, 0.2f, 40});
    hook->step = [&] { set(speed() < 8 ? kTorque : 0, 0); };
    // The road runs from z 25 to 65. At z 35 the rear wheels are at about 32 and the front ones
    // near 38, so all stand on it. The loop gives up after 400 frames, 8 s, and the assertion
    // below catches that.
    for (int i = 0; i < 400 && body->position().z < 35; ++i) run(0.02);
    ASSERT_GT(body->position().z, 35);
    EXPECT_EQ(groundUnder(*wheels[0]), "road");
    EXPECT_EQ(groundUnder(*wheels.back()), "road");
    road.destroy();
    run(0.1);
    EXPECT_EQ(groundUnder(*wheels[0]), "ground") << "the road went";
}

TEST(WheeledBodyTurning, TurnsOnTheSpotWhenItsYawIsWrittenOnFlatGroundAndBrakedOnTheSlope) {
    struct Case {
        float slope;
        float brake;
    };
    for (const Case c : {Case{0, 0}, Case{kSlope, kTorque}}) {
        WheeledRig t;
        t.build(c.slope);
        t.set(0, c.brake);
        t.run(1);
        const vec3 start = t.body->position();
        const vec3 facing = t.body->rotation() * kForward;
        // What a drive does with full steer at a turning rate of 60: 1.2 rad/s, that is 69 degrees a second.
        t.hook->step = [&] { t.body->setAngularVelocity(t.tank->transform().up() * 1.2f); };
        t.run(1);
        // The angle between the old and new facing has no sign and cannot exceed 180 degrees,
        // which is enough for a turn of about 69.
        const float turned = glm::degrees(std::acos(glm::dot(facing, t.body->rotation() * kForward)));
        EXPECT_GT(turned, 0.8f * 69) << "slope " << c.slope << ": the side grip slips and keeps most of the yaw";
        EXPECT_LT(turned, 70.0f);
        EXPECT_LT(glm::length(t.body->position() - start), 0.3f) << "slope " << c.slope << ": on the spot";
        // With the hook gone nothing writes the yaw any more, and the wheels alone have to stop
        // the turn.
        t.hook->step = nullptr;
        t.run(1);
        EXPECT_LT(glm::length(t.body->angularVelocity()), 0.05f) << "slope " << c.slope << ": stops when let go";
    }
}

}  // namespace
}  // namespace engine
