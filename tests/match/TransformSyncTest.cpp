/*
 * Plays both ends of a synchronised object in one process: an owner and a copy sit in the same
 * world, and a value list takes the place of the network. The owner's writeStream fills the list,
 * receive reads it into the copy under a given time, and follow then moves the copy's transforms.
 * Most tests hand in the times and frame lengths themselves, so the expected places can be worked
 * out on paper. The view test instead lets world frames do the following, because it asks whether
 * the copy follows at all.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "match/RelaySync.h"
#include "platform/relay/RelayClient.h"
#include "protocol/RelayMessages.h"

#include <glm/geometric.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace match {
namespace {

using platform::relay::ValueList;

/// A tank's root with a turret and a gun beneath it, and its synchroniser on every axis of the root.
struct SyncedTank {
    engine::GameObject* root;
    engine::GameObject* turret;
    engine::GameObject* gun;
    RelayTankSync* sync;
    // Parents the gun to the turret and the turret to the root, so turning the root carries both
    // along and their own angles are local ones. The pose is held last, once the axes, turret and
    // gun are set.
    SyncedTank(engine::World& world, const std::string& name) {
        root = &world.createObject(name);
        turret = &world.createObject("Turret");
        turret->setParent(root);
        gun = &world.createObject("Gun");
        gun->setParent(turret);
        sync = &root->addComponent<RelayTankSync>();
        for (auto* axis : {&sync->axes.transformPositionX, &sync->axes.transformPositionY, &sync->axes.transformPositionZ,
                           &sync->axes.transformRotationX, &sync->axes.transformRotationY, &sync->axes.transformRotationZ})
            *axis = root;
        sync->transformTowerRotationY = turret;
        sync->transformTowerRotationX = gun;
        sync->holdCurrentPose();
    }
};

/// One stream of the owner, read by the copy at `now`; the copy reads exactly what was written.
template <class Sync>
void Send(Sync& owner, Sync& copy, double now) {
    // `at` is the read position, which receive moves on. It has to end at the list's size, so both
    // ends need the same axes set: one axis more on either side would shift the values behind it.
    ValueList values;
    owner.writeStream(values);
    std::size_t at = 0;
    copy.receive(values, at, now);
    ASSERT_EQ(at, values.size()) << "the stream stays aligned";
}

TEST(TankSync, ACopyFollowsBodyAndTurretAndStaysAtItsLastTargetWhenTheStreamStops) {
    engine::World world;
    SyncedTank owner(world, "Owner"), copy(world, "Copy");
    ValueList values;
    owner.sync->writeStream(values);
    EXPECT_EQ(values.size(), 6u + 2 + 1 + 2) << "six axes, turret and gun, the teleport flag, two wheel speeds";

    // Fifteen packets a second with two frames of 1/30 s after each, so the frames exactly fill
    // the gap between packets. The last packet has i = 29: z 29, body yaw 3 * 29 = 87, turret yaw
    // 2 * 29 = 58.
    double now = 1;
    for (int i = 0; i < 30; ++i, now += 1.0 / 15) {
        owner.root->transform().setPosition({0, 0, 1.0f * static_cast<float>(i)});
        owner.root->transform().setEulerAngles({0, 3.0f * static_cast<float>(i), 0});
        owner.turret->transform().setLocalEulerAngles({0, 2.0f * static_cast<float>(i), 0});
        Send(*owner.sync, *copy.sync, now);
        for (int f = 0; f < 2; ++f) copy.sync->follow(1.0f / 30, now + f / 30.0);
    }
    // Well behind the owner but on its way; then, with no more packets, it closes on the last target and stops there.
    const float behind = owner.root->transform().position().z - copy.root->transform().position().z;
    // The owner covers 15 units a second, so these bounds put the copy between 1/30 s and one
    // second behind.
    EXPECT_GT(behind, 0.5f);
    EXPECT_LT(behind, 15.0f);
    // Ten seconds of frames without a packet, ample time to close the gap; overshooting the last
    // target would fail the checks below.
    for (int f = 0; f < 300; ++f, now += 1.0 / 30) copy.sync->follow(1.0f / 30, now);
    EXPECT_NEAR(copy.root->transform().position().z, 29, 0.05f);
    EXPECT_NEAR(copy.root->transform().eulerAngles().y, 87, 0.5f);
    EXPECT_NEAR(copy.turret->transform().localEulerAngles().y, 58, 0.5f);
}

TEST(TankSync, AJumpOfMoreThanTwentyUnitsIsShownAtOnceAndANumberThatIsNoneChangesNothing) {
    engine::World world;
    SyncedTank owner(world, "Owner"), copy(world, "Copy");
    // 30 units in one step, beyond the limit of twenty, so a single follow has to land exactly on
    // the place instead of partway.
    owner.root->transform().setPosition({30, 0, 0});
    Send(*owner.sync, *copy.sync, 1);
    Send(*owner.sync, *copy.sync, 1.1);
    copy.sync->follow(1.0f / 30, 1.3);
    EXPECT_EQ(copy.root->transform().position(), engine::vec3(30, 0, 0));

    ValueList bad;
    owner.sync->writeStream(bad);
    bad[0] = std::numeric_limits<float>::quiet_NaN();
    std::size_t at = 0;
    copy.sync->receive(bad, at, 1.2);
    const std::size_t kept = copy.sync->historySize();
    for (int f = 0; f < 30; ++f) copy.sync->follow(1.0f / 30, 1.3 + f / 30.0);
    EXPECT_EQ(copy.sync->historySize(), kept);
    // An exact comparison also catches a NaN that reached the transform, since NaN equals nothing.
    EXPECT_EQ(copy.root->transform().position(), engine::vec3(30, 0, 0));
}

TEST(TankSync, FollowsOnlyWhileAViewOfAnotherPeerIsOnItsObjectOrAbove) {
    platform::relay::RelayClient relay;
    relay.setOfflineMode(true);
    relay.createRoom({});
    // Views find their client through this static pointer, so it is set before the first view is
    // added.
    platform::relay::RelayNetworkView::SetClient(&relay);
    engine::World world;
    SyncedTank owner(world, "Owner"), copy(world, "Copy");
    const platform::relay::NetworkObject othersTank{2 * protocol::relay::kViewsPerActor + 1, 2, 2, "Tank"};
    // Each target lies more than twenty units on, so following shows it at once, once the shown past reaches it.
    float target = 0;
    // Each call moves the owner 30 units further and runs ten frames, a third of a second. A copy
    // left at an earlier target is at least 30 units off and reads as not following, so no call
    // can pass on the result of the one before.
    const auto follows = [&] {
        target += 30;
        owner.root->transform().setPosition({target, 0, 0});
        for (int frame = 0; frame < 10; ++frame) {
            Send(*owner.sync, *copy.sync, world.time().time());
            world.frame(1.0 / 30, false);
        }
        return std::abs(copy.root->transform().position().x - target) < 1;
    };

    EXPECT_FALSE(follows()) << "no view: this peer moves the tank";
    auto& view = copy.root->addComponent<platform::relay::RelayNetworkView>();
    view.Setup(othersTank);
    EXPECT_TRUE(follows()) << "another peer's view came onto the tank";
    view.destroy();
    world.frame(1.0 / 30, false);
    EXPECT_FALSE(follows()) << "the view went";
    // This view sits one level up, on the holder, so the synchroniser has to look along its
    // parents. It also has to notice each change of parent, as a result remembered from the start
    // would fail one of the two checks.
    auto& holder = world.createObject("Holder");
    holder.addComponent<platform::relay::RelayNetworkView>().Setup(othersTank);
    copy.root->setParent(&holder);
    EXPECT_TRUE(follows()) << "the tank moved under another peer's view";
    copy.root->setParent(nullptr);
    EXPECT_FALSE(follows()) << "and out from under it";
    // The client is a local of this test; clearing the pointer keeps later tests from reaching a
    // destroyed object.
    platform::relay::RelayNetworkView::SetClient(nullptr);
}

TEST(PlainSync, UnsetAxesTravelNotAndATeleportFillsTheWholeHistory) {
    engine::World world;
    auto& ownerObject = world.createObject("Shell");
    auto& copyObject = world.createObject("ShellCopy");
    auto& owner = ownerObject.addComponent<RelaySync>();
    auto& copy = copyObject.addComponent<RelaySync>();
    owner.axes.transformPositionX = &ownerObject;
    owner.axes.transformPositionZ = &ownerObject;
    copy.axes.transformPositionX = &copyObject;
    copy.axes.transformPositionZ = &copyObject;
    ValueList values;
    owner.writeStream(values);
    EXPECT_EQ(values.size(), 3u) << "x, z and the teleport flag";

    // The copy's height of 5 differs from the owner's 0, so the expected (100, 5, 50) shows x and
    // z coming from the stream and y staying the copy's own.
    copyObject.transform().setPosition({0, 5, 0});
    ownerObject.transform().setPosition({100, 0, 50});
    owner.TeleportActivate();
    Send(owner, copy, 10);
    // Checked before any follow: receive itself puts the object at the teleported place.
    EXPECT_EQ(copyObject.transform().position(), engine::vec3(100, 5, 50)) << "the jump keeps the unsent height";
    // Follows at the very time of the packet. History left over from the old place would pull the
    // copy back here.
    copy.follow(1.0f / 30, 10);
    EXPECT_EQ(copyObject.transform().position(), engine::vec3(100, 5, 50)) << "no blend from the old place";
    values.clear();
    owner.writeStream(values);
    // Index 2 is the flag, behind x and z. The first write after TeleportActivate carried it, and
    // that write also cleared it.
    EXPECT_EQ(values[2], protocol::Value(false)) << "the flag goes once";
}

TEST(PlainSync, ACopyWhoseOwnerFallsSilentCarriesOnForTwoSecondsThenStops) {
    engine::World world;
    auto& ownerObject = world.createObject("Shell");
    auto& copyObject = world.createObject("ShellCopy");
    auto& owner = ownerObject.addComponent<RelaySync>();
    auto& copy = copyObject.addComponent<RelaySync>();
    owner.axes.transformPositionZ = &ownerObject;
    copy.axes.transformPositionZ = &copyObject;
    // 15 packets a second of a shell flying at 15 units a second along z.
    double now = 1;
    for (int i = 0; i < 10; ++i, now += 1.0 / 15) {
        ownerObject.transform().setPosition({0, 0, static_cast<float>(i)});
        Send(owner, copy, now);
        copy.follow(1.0f / 15, now);
    }
    const float lastSent = 9;
    // As `now` no longer moves, the time spent carrying on has to be counted from the frame
    // lengths. 90 frames are three seconds, of which about two count: 9 + 15 * 2 = 39.
    for (int f = 0; f < 90; ++f) copy.follow(1.0f / 30, now);  // three seconds of frames; the relay clock stands still
    const float reached = copyObject.transform().position().z;
    EXPECT_NEAR(reached, lastSent + 15 * 2.0f, 2.0f) << "about two seconds further along its velocity";
    for (int f = 0; f < 60; ++f) copy.follow(1.0f / 30, now);
    EXPECT_NEAR(copyObject.transform().position().z, reached, 0.01f) << "then it stops";
}

}  // namespace
}  // namespace match
