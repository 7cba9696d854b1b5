/*
 * Builds small physics worlds, steps them in fixed frames and checks which touches reach the
 * listeners and where casts find objects that have moved. The fixture owns the world and one
 * shared log, and the ContactLog components that a test attaches append their lines to it. A test
 * attaches its listeners before it runs the frames, then compares the log and clears it before the
 * next phase. Logs with several entries are sorted first, so the tests fix what is heard but not
 * the order in which the listeners hear it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

/// Writes every touch it hears as "object:event:other".
class ContactLog final : public Component, public ContactListener {
public:
    // Borrowed from the fixture and used by write without a null check, so it must be set before
    // the first frame that can report a touch; listen does both in one statement.
    std::vector<std::string>* log = nullptr;

    void onTriggerEnter(Collider& other) override { write("trigger+", other); }
    void onTriggerExit(Collider& other) override { write("trigger-", other); }
    void onCollisionEnter(const Collision& c) override {
        write("collision+", *c.collider);
        EXPECT_EQ(c.gameObject(), &c.collider->gameObject());
        // The collision names the other side twice: gameObject() is the object that holds the
        // collider, while transform() is the body's object when there is a body. When the ground
        // hears the tank, these are the hull and the tank; when the tank hears the ground, which
        // has no body, both are the ground.
        EXPECT_EQ(c.transform(), c.rigidbody ? &c.rigidbody->gameObject() : c.gameObject());
    }
    void onCollisionExit(const Collision& c) override { write("collision-", *c.collider); }

private:
    void write(const char* what, Collider& other) { log->push_back(name() + ":" + what + ":" + other.name()); }
};

/// Moves another object away when something first enters its trigger.
class MoveOnEntry final : public Component, public ContactListener {
public:
    GameObject* target = nullptr;
    vec3 to{0};

    void onTriggerEnter(Collider&) override {
        if (target) target->transform().setPosition(to);
        // Clearing the target limits the move to one and tells the test's loop that the entry has
        // happened.
        target = nullptr;
    }
};

class Contacts : public ::testing::Test {
protected:
    void listen(GameObject& o) { o.addComponent<ContactLog>().log = &log; }
    void run(double seconds) {
        // Adding a half rounds to the nearest frame count, so a quotient just below a whole number
        // loses no frame: 0.1 seconds gives 5 frames and 2 seconds give 100.
        for (int i = 0; i < static_cast<int>(seconds / 0.02 + 0.5); ++i) world.frame(0.02, false);
    }
    GameObject& ground() {
        GameObject& g = world.createObject("ground");
        // The box is 2 high and centred at -1, so its top lies at height 0 and a hull 1 high comes
        // to rest with its centre at 0.5.
        g.transform().setPosition({0, -1, 0});
        g.addComponent<BoxCollider>().setSize({50, 2, 50});
        return g;
    }
    /// A body at the root with its solid hull on a child, as tanks are built.
    GameObject& tank(vec3 position) {
        GameObject& t = world.createObject("tank");
        t.transform().setPosition(position);
        t.addComponent<Rigidbody>().setMass(1000);
        GameObject& hull = t.createChild("hull");
        hull.addComponent<BoxCollider>().setSize({2, 1, 3});
        return t;
    }

    World world;
    // Initialised from world, so it has to stay declared after it.
    PhysicsWorld& physics = PhysicsWorld::Of(world);
    std::vector<std::string> log;
};

TEST_F(Contacts, ALandingIsHeardOnceByTheColliderTheBodyAndTheGround) {
    listen(ground());
    GameObject& t = tank({0, 2, 0});
    listen(t);
    listen(*t.find("hull"));
    // The hull lands early in these 100 frames and then stays in contact, so a listener that was
    // told again in later frames would leave extra entries.
    run(2);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"ground:collision+:hull", "hull:collision+:ground", "tank:collision+:ground"}));
    log.clear();
    t.transform().setPosition({0, 10, 0});
    // Drops the speed left from the landing. The five frames that follow are too short for the
    // hull to fall back from height 10, so just the exits are logged.
    t.getComponent<Rigidbody>()->setVelocity(vec3(0));
    run(0.1);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"ground:collision-:hull", "hull:collision-:ground", "tank:collision-:ground"}));
}

TEST_F(Contacts, ATriggerHearsTheChildColliderThatEnters) {
    GameObject& point = world.createObject("point");
    point.setLayer(12);
    point.transform().setPosition({10, 1, 0});
    auto& sphere = point.addComponent<SphereCollider>();
    // The trigger spans 7 to 13 along x. The hull at 0 reaches only to 1, so the first half second
    // must stay silent.
    sphere.setRadius(3);
    sphere.setTrigger(true);
    listen(point);
    GameObject& t = tank({0, 0.5f, 0});
    // There is no ground here, so without this the tank would drop away from the trigger's height
    // during the run.
    t.getComponent<Rigidbody>()->setUseGravity(false);
    listen(t);
    run(0.5);
    EXPECT_TRUE(log.empty());

    t.transform().setPosition({10, 0.5f, 0});
    run(0.1);
    std::sort(log.begin(), log.end());
    // The point hears the hull, which holds the collider, and not the tank. The tank hears the
    // touch too, through its body, though its own object has no collider.
    EXPECT_EQ(log, (std::vector<std::string>{"point:trigger+:hull", "tank:trigger+:point"}));

    // Switching the body to kinematic and back, as a turn on the spot does, is no exit.
    log.clear();
    t.getComponent<Rigidbody>()->setKinematic(true);
    run(0.1);
    t.getComponent<Rigidbody>()->setKinematic(false);
    run(0.1);
    EXPECT_TRUE(log.empty());

    t.transform().setPosition({-10, 0.5f, 0});
    run(0.1);
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"point:trigger-:hull", "tank:trigger-:point"}));
}

TEST_F(Contacts, TheLayerMatrixDecidesWhatTouches) {
    ground();
    physics.layers().ignoreLayer(15);
    GameObject& t = tank({0, 2, 0});
    GameObject& zone = t.createChild("zone");
    zone.setLayer(15);
    // The zone reaches from 0.8 to 0.4 below the tank's centre, and the hull ends at 0.5 below it.
    // If the zone touched the ground, the tank would rest near 0.8 instead of 0.5, well outside
    // the tolerance.
    zone.transform().setLocalPosition({0, -0.6f, 0});
    zone.addComponent<BoxCollider>().setSize({2.2f, 0.4f, 3.2f});  // stands proud below the hull
    run(2);
    const float restingHeight = t.getComponent<Rigidbody>()->position().y;
    EXPECT_NEAR(restingHeight, 0.5f, 0.05f) << "the hull rests on the ground; the zone below it touches nothing";
    // The ray runs through the middle of the zone, slightly below the ground's surface. The mask
    // admits layer 15 alone, so the ground cannot answer in its place.
    EXPECT_TRUE(physics.raycast({0, restingHeight - 0.6f, -5}, {0, 0, 1}, 10, 1u << 15)) << "casts still find the zone";
}

TEST_F(Contacts, ALayerMatrixChangedLaterStillHolds) {
    GameObject& point = world.createObject("point");
    point.setLayer(12);
    auto& sphere = point.addComponent<SphereCollider>();
    sphere.setRadius(3);
    sphere.setTrigger(true);
    listen(point);
    GameObject& t = tank({20, 0, 0});
    t.getComponent<Rigidbody>()->setUseGravity(false);
    GameObject& smoke = t.createChild("smoke");
    smoke.setLayer(14);
    auto& cloud = smoke.addComponent<SphereCollider>();
    cloud.setTrigger(true);
    // These frames simulate the colliders under the old matrix, so the change below has to reach
    // objects that are already in the world.
    run(0.1);
    physics.layers().ignoreLayer(14);
    t.transform().setPosition({0, 0, 0});
    run(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"point:trigger+:hull"})) << "the smoke on layer 14 touches nothing";

    log.clear();
    t.transform().setPosition({20, 0, 0});
    run(0.1);
    // Discards the exit caused by moving away, so that whatever is logged later comes from the
    // second approach.
    log.clear();
    t.find("hull")->setLayer(14);
    t.transform().setPosition({0, 0, 0});
    run(0.1);
    EXPECT_TRUE(log.empty()) << "nor does the hull once it is moved to that layer";
}

TEST_F(Contacts, WhatMovesDuringAStepOrRightAfterItIsWhereTheNextCastLooks) {
    ground();
    GameObject& wall = world.createObject("wall");
    wall.transform().setPosition({0, 0.5f, 10});
    wall.addComponent<BoxCollider>();
    GameObject& gate = world.createObject("gate");
    gate.transform().setPosition({0, 1, 0});
    gate.addComponent<BoxCollider>().setTrigger(true);
    gate.getComponent<BoxCollider>()->setSize(vec3(4));
    auto& mover = gate.addComponent<MoveOnEntry>();
    mover.target = &wall;
    mover.to = {20, 0.5f, 10};
    tank({0, 4, 0});
    // True only when the nearest thing hit is the wall itself. At x 0 the ray starts inside the
    // gate, so the cast also has to look past that trigger.
    const auto wallAt = [&](float x) {
        const auto hit = physics.raycast({x, 0.5f, 0}, {0, 0, 1}, 100);
        return hit && &hit->collider->gameObject() == &wall;
    };
    ASSERT_TRUE(wallAt(0));
    // Stops right after the frame in which the gate was entered, with 50 frames as the limit. The
    // casts that follow run without another frame, so they have to see the listener's move at
    // once.
    for (int i = 0; i < 50 && mover.target; ++i) world.frame(0.02, false);
    ASSERT_FALSE(mover.target) << "the tank never fell into the gate";
    EXPECT_TRUE(wallAt(20)) << "moved by a listener while the step reported its touches";
    EXPECT_FALSE(wallAt(0));
    world.frame(0.02, false);
    wall.transform().setPosition({-20, 0.5f, 10});
    EXPECT_TRUE(wallAt(-20)) << "moved by hand right after a step";
}

}  // namespace
}  // namespace engine
