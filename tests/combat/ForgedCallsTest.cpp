// Remote calls on a tank from peers that have no right to make them: each must leave the tank as it was, while the
// same call from the peer that may make it takes effect.

#include "TankFixture.h"
#include "damage/DamageWorld.h"

#include "combat/aim/BaseTankAnimation.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/PathTankController.h"
#include "platform/relay/RelayClient.h"
#include "platform/relay/RelayNetworkView.h"

namespace combat::testing {
namespace {

using platform::relay::RelayNetworkView;
using platform::relay::RpcInfo;

constexpr RpcInfo kMaster{1, 0};    ///< the local player, master of the offline room
constexpr RpcInfo kStranger{7, 0};  ///< a peer that controls no tank here

/// Two bots of opposite sides in an offline room; the master controls both.
class ForgedCalls : public TankFixture {
protected:
    // The order matters: the room must exist and the shared client must be set before the bots are
    // instantiated, since their network views work through that client. The short run at the end
    // gives both tanks a few frames before a test calls them.
    void SetUp() override {
        relay.setOfflineMode(true);
        relay.createRoom({});
        RelayNetworkView::SetClient(&relay);
        BuildGround();
        target = &Bot(0, {0, 0.05f, 0});
        shooter = &Bot(1, {0, 0.05f, 30});
        Run(0.1);
    }
    // The relay and its objects belong to this class and are destroyed before the inherited world,
    // so the tanks have to go first, while the client is still set. Clearing the static pointer
    // afterwards keeps the next test from reaching a relay that has died.
    void TearDown() override {
        world.destroyAll();
        RelayNetworkView::SetClient(nullptr);
    }
    engine::GameObject& Bot(int side, engine::vec3 at) {
        engine::GameObject* made = objects.Instantiate("Tanks/BulwarkTank/BotBulwarkTank", at, engine::quat(1, 0, 0, 0), 0,
                                                       {1, side, 0, nullptr, protocol::Vector3{at.x, at.y, at.z}, side + 1});
        EXPECT_TRUE(made);
        return *made;
    }
    RelayNetworkView& View(engine::GameObject& tank) { return *RelayNetworkView::Of(tank); }
    PathTankController& Drive(engine::GameObject& tank) { return *tank.getComponent<PathTankController>(); }

    platform::relay::RelayClient relay;
    platform::relay::RelayObjects objects{world, &relay};
    engine::GameObject* target = nullptr;
    engine::GameObject* shooter = nullptr;
};

// The same four calls go out twice with equal arguments, and only the sender differs. The second
// round proves that the zeros of the first came from refusing the stranger and not from malformed
// arguments.
TEST_F(ForgedCalls, AStrangerCannotBlockBurnOrFlagATank) {
    RelayNetworkView& view = View(*target);
    // A burn names the tank it is credited to by view id, so it needs the id of a tank that exists
    // here.
    const std::int32_t fire = View(*shooter).viewId();
    view.onRpc("AddBlockControllerRPC", {5.0f, false, 0}, kStranger);
    view.onRpc("AddDamageOverTimeRPC", {5, 100, 5, fire}, kStranger);
    view.onRpc("SyncPointCapturingStateRPC", {true}, kStranger);
    view.onRpc("ChangeHideCountRPC", {1}, kStranger);
    EXPECT_EQ(target->getComponent<BaseTankAnimation>()->HideCount(), 0);
    EXPECT_EQ(Drive(*target).BlockController(), 0);
    EXPECT_EQ(Drive(*target).DamageOverTimeController(), 0);
    EXPECT_FALSE(Drive(*target).PointCapturing());

    // The controller of the shooting tank may stun and burn it, and its own controller may flag it.
    view.onRpc("AddBlockControllerRPC", {5.0f, false, 0}, kMaster);
    view.onRpc("AddDamageOverTimeRPC", {5, 100, 5, fire}, kMaster);
    view.onRpc("SyncPointCapturingStateRPC", {true}, kMaster);
    view.onRpc("ChangeHideCountRPC", {1}, kMaster);
    EXPECT_EQ(target->getComponent<BaseTankAnimation>()->HideCount(), 1);
    EXPECT_EQ(Drive(*target).BlockController(), 5);
    EXPECT_EQ(Drive(*target).DamageOverTimeController(), 5);
    EXPECT_TRUE(Drive(*target).PointCapturing());
}

// The master sends these, and it may make such calls, so only the values can be the reason for
// dropping them. The burns at the wrong length or strength still name a real shooter, which leaves
// one bad argument in each.
TEST_F(ForgedCalls, BlocksAndBurnsBeyondTheirBoundsAreDropped) {
    RelayNetworkView& view = View(*target);
    const std::int32_t fire = View(*shooter).viewId();
    struct Case {
        const char* what;
        const char* method;
        protocol::ValueList arguments;
    };
    const Case cases[] = {
        {"a block of an hour", "AddBlockControllerRPC", {3600.0f, false, 0}},
        {"a negative block", "AddBlockControllerRPC", {-1.0f, false, 0}},
        {"a burn of an hour", "AddDamageOverTimeRPC", {3600, 10, 5, fire}},
        {"a healing burn", "AddDamageOverTimeRPC", {3, -500, 5, fire}},
        {"a burn credited to a tank that is not there", "AddDamageOverTimeRPC", {3, 10, 5, 424242}},
        {"five hides at once", "ChangeHideCountRPC", {5}},
    };
    // The calls all land on one tank with no reset between them, and the readings are taken once
    // at the end.
    for (const auto& c : cases) view.onRpc(c.method, c.arguments, kMaster);
    EXPECT_EQ(Drive(*target).BlockController(), 0);
    EXPECT_EQ(Drive(*target).DamageOverTimeController(), 0);
    EXPECT_EQ(target->getComponent<BaseTankAnimation>()->HideCount(), 0);
}

// Here the stranger owns the object, yet ownership gives it no say over hit points: the local
// client made the room and decides as its master.
TEST(ForgedHitPoints, TheOwnerOfAnObjectDecidesNothingUnasked) {
    platform::relay::RelayClient relay;
    relay.setOfflineMode(true);
    relay.createRoom({});
    DamageWorld scene(relay);
    // Another player's object, which this client, the master, decides for.
    platform::relay::NetworkObject remote;
    remote.viewId = 900;
    remote.owner = kStranger.sender;
    remote.path = "Targets/Target";
    remote.rotation = {0, 0, 0, 1};
    engine::GameObject* target = scene.objects.MakeCopy(remote);
    ASSERT_TRUE(target);
    scene.Run(3);
    auto& handler = *target->getComponent<BaseDamageHandler>();
    // The later checks expect an unchanged 1000, so they mean something only if the target starts
    // there.
    ASSERT_EQ(handler.HitPoints(), 1000);
    RelayNetworkView& view = *RelayNetworkView::Of(*target);

    // The first argument is the new total and the last the change: 1000 - 999 leaves 1. In the
    // master's call further down, 1000 - 300 leaves 700, and that one is taken.
    view.onRpc("ApplyHelathRPC", {1, 0, -999}, kStranger);
    EXPECT_EQ(handler.HitPoints(), 1000) << "the owner's change";
    view.onRpc("ApplyHelathRPC", {1, 0, 1}, kStranger);
    EXPECT_EQ(handler.HitPoints(), 1000) << "an answer that nobody asked for";
    view.onRpc("ApplyHelathRPC", {700, 0, -300}, kMaster);
    EXPECT_EQ(handler.HitPoints(), 700) << "the master decides";
}

}  // namespace
}  // namespace combat::testing
