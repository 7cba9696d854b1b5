/*
 * Checks that a spawned tank takes its values from the spawn data, keeps its template's when that
 * data is unusable, and stays or goes with its scene. The tests spawn under a numeric id and find
 * the copy again through the network view by that id. They read its controller straight after the
 * spawn, before any frame has run.
 */
#include "TankFixture.h"

#include "combat/tank/PathTankController.h"
#include "combat/tank/TankSpawner.h"
#include "combat/weapons/BaseWeaponController.h"
#include "platform/relay/RelayNetworkView.h"

namespace combat::testing {
namespace {

/// The tanks' spawner as a match uses it, with no relay: the copy it makes reads its spawn data.
class TankSpawn : public TankFixture {
protected:
    void SetUp() override {
        BuildGround();
        spawner = &world.createObject("Services").addComponent<TankSpawner>();
        // This is the spawner's own Run, not the fixture's, which steps frames.
        spawner->Run();
    }
    // Puts the side in slot 1, the start in slot 2 and the roster id in slot 5: Data(0, 2, 7)
    // gives 0, 0, 2, null, a position, 7. The arguments are loose values, so a test can pass a
    // text where a number belongs.
    static protocol::ValueList Data(protocol::Value side, protocol::Value start, protocol::Value roster) {
        return {0, std::move(side), std::move(start), nullptr, protocol::Vector3{0, 0.05f, 0}, std::move(roster)};
    }
    TankSpawner* spawner = nullptr;
};

TEST_F(TankSpawn, TheCopyOfATankTakesItsSideStartAndRosterIdFromItsSpawnData) {
    spawner->SpawnTank(51, "Tanks/BulwarkTank/BotBulwarkTank", {3, 0.05f, 4}, 90, Data(0, 2, 7));
    auto* view = platform::relay::RelayNetworkView::Find(51);
    ASSERT_TRUE(view);
    engine::GameObject& tank = view->gameObject();
    const auto& drive = *tank.getComponent<PathTankController>();
    EXPECT_EQ(drive.pathIndex, 0) << "the template's side 1 gives way to the data's";
    EXPECT_EQ(drive.startPosition, 2);
    EXPECT_EQ(drive.playerGameInfoId, 7);
    EXPECT_NEAR(Yaw(tank), 90, 0.01f);
    // The tank stands where the call put it, not at the (0, 0.05, 0) inside the data.
    EXPECT_EQ(tank.transform().position(), engine::vec3(3, 0.05f, 4));
    Run(2.0 / fps);
    EXPECT_TRUE(tank.getComponent<BaseWeaponController>()->CanControl()) << "its weapons load as it starts";

    spawner->DestroyTank(51);
    // The view is looked up only after a frame has passed since the destruction.
    Run(1.0 / fps);
    EXPECT_FALSE(platform::relay::RelayNetworkView::Find(51));
}

// One bad slot discards the whole list, not just that slot. A side of 5 comes with a good roster
// id of 1, yet the id must stay 0. With the negative start the side is 1, the same as the
// template's, so there the roster id tells the cases apart; in the short list, which has no roster
// id, the side does.
TEST_F(TankSpawn, SpawnDataOfTheWrongKindsIsDroppedAndTheTemplateStands) {
    for (const auto& [what, data] : {std::pair{"a side that is no side", Data(5, 0, 1)},
                                     {"a text for the start", Data(0, "first", 1)},
                                     {"a negative start", Data(1, -3, 1)},
                                     {"too short", protocol::ValueList{0, 0}}}) {
        spawner->SpawnTank(60, "Tanks/BulwarkTank/BotBulwarkTank", {0, 0.05f, 0}, 0, data);
        auto* view = platform::relay::RelayNetworkView::Find(60);
        ASSERT_TRUE(view) << what;
        const auto& drive = *view->gameObject().getComponent<PathTankController>();
        EXPECT_EQ(drive.pathIndex, 1) << what << ": the bot template's side";
        EXPECT_EQ(drive.playerGameInfoId, 0) << what;
        spawner->DestroyTank(60);
        // Id 60 is used again in the next round, so the old tank gets a frame to go.
        Run(1.0 / fps);
    }
}

TEST_F(TankSpawn, ATankMadeOutsideTheBattleScenesOutlivesItsScene) {
    for (const auto& [scene, survives] : {std::pair{1, true}, {4, false}}) {
        world.setActiveScene(scene);
        spawner->SpawnTank(70 + scene, "Tanks/BulwarkTank/BotBulwarkTank", {0, 0.05f, 0}, 0, Data(0, 0, 1));
        auto* view = platform::relay::RelayNetworkView::Find(70 + scene);
        ASSERT_TRUE(view);
        // The reference turns false once the tank is destroyed, so it can be tested after the
        // unload, where a plain pointer could not.
        engine::Ref<engine::GameObject> tank(&view->gameObject());
        world.unloadScene(scene);
        Run(1.0 / fps);
        EXPECT_EQ(static_cast<bool>(tank), survives) << "made in scene " << scene;
        if (tank) spawner->DestroyTank(70 + scene);
        Run(1.0 / fps);
    }
}

}  // namespace
}  // namespace combat::testing
