/*
 * Lets special shells loose among hand-placed tanks and checks who loses hit points, what outlasts
 * the hit and which way a homing shell turns. A test places its tanks, runs 16 s so that their
 * spawn protection is over, makes one shell from a value list and steps the world before it reads
 * the results. The shooter is of side 0, so tanks of side 1 are enemies and further tanks of side
 * 0 are teammates. Tanks have to be placed before the long run, or their protection would swallow
 * the damage.
 */
#include "../TankFixture.h"

#include "combat/aim/PlayerPathTankGunController.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/weapons/AutoAimBulletMotor.h"
#include "combat/weapons/BaseBulletMotor.h"
#include "engine/assets/YamlFile.h"
#include "platform/relay/RelayNetworkView.h"

#include <fmt/format.h>

#include <string>

namespace combat::testing {
namespace {

/// Tanks of both sides on the plain, past their spawn protection, and shells made as a weapon makes them.
class SpecialBullets : public TankFixture {
protected:
    void SetUp() override {
        BuildGround();
        // Shells carry this tank's view id, so it has to exist before the first one is made. It
        // stands about 72 m from the bursts at (0, 0, 20), far outside their 10 m.
        shooter = &Tank(0, {40, 0, -40});
    }

    /// A bot's tank of `side` at `at`, turned to `heading`, with 1000 hit points and holding its fire.
    engine::GameObject& Tank(int side, engine::vec3 at, float heading = 90) {
        // Doubled braces are fmt's escape for single ones: side 1 gives "{pathIndex: 1}", and that
        // index is what puts the tank on a side.
        const auto made =
            engine::Template::Parse(engine::ReadYamlText(fmt::format("use: Tanks/WardenTank/BotWardenTank\n"
                                                                     "components:\n"
                                                                     "  BotPathTankController: {{pathIndex: {}}}\n"
                                                                     "  BotTankDamageHandler: {{startHitPoints: 1000}}\n"
                                                                     "  BotPathTankGunController: {{canControl: false}}\n",
                                                                     side),
                                                         "target"),
                                    "target", assets);
        return made->instantiate(world, at + engine::vec3(0, 0.05f, 0), engine::HeadingRotation(heading));
    }
    static int HitPoints(const engine::GameObject& tank) { return tank.getComponent<TankDamageHandler>()->HitPoints(); }

    /// A shell of side 0 from the shooter, flying along `direction`.
    engine::GameObject* Shell(const std::string& kind, engine::vec3 at, engine::vec3 direction, float speed,
                              const protocol::ValueList& special, int damage = 200, float lifeTime = 10) {
        const engine::quat q = LookRotation(direction);
        // The values go by position, so none may be dropped or moved. An empty `special` is sent
        // as null, not as an empty array.
        const protocol::ValueList data{
            damage,
            0,
            1.0f,
            speed,
            platform::relay::RelayNetworkView::Of(*shooter)->viewId(),
            protocol::Quaternion{q.x, q.y, q.z, q.w},
            lifeTime,
            1,
            special.empty() ? protocol::Value(nullptr) : protocol::Value(protocol::ObjectArray{special}),
            false,
            0,
            nullptr};
        return objects.Instantiate("Bullets/" + kind + "/" + kind, at, q, 0, data);
    }

    engine::GameObject* shooter = nullptr;
};

TEST_F(SpecialBullets, AnAreaBurstHurtsEnemiesLessWithDistanceAndNoTeammate) {
    engine::GameObject& near = Tank(1, {5, 0, 20});
    engine::GameObject& far = Tank(1, {-12.5f, 0, 20});  // its hull reaches to within 9.3 m of the burst
    // Only 6 m from the burst, so its side alone can spare it.
    engine::GameObject& friendly = Tank(0, {0, 0, 26}, 0);
    Run(16);
    // Falls 1 m at 20 m/s and bursts after about 0.05 s. The share drops from 1 at the centre to
    // 0.5 at 10 m: 5 m off it is 0.75, or 150 of 200. The far tank's origin is 12.5 m off, so it
    // gets the floor, 100.
    Shell("AreaBullet", {0, 1, 20}, {0, -1, 0}, 20, {10.0f, 0.5f});
    Run(0.5);
    EXPECT_EQ(HitPoints(near), 1000 - 150) << "5 m off: three quarters of 200, once for all its colliders";
    EXPECT_EQ(HitPoints(far), 1000 - 100) << "at the edge: the minimum half";
    EXPECT_EQ(HitPoints(friendly), 1000) << "a teammate takes nothing";
    EXPECT_TRUE(world.findObjectsOfType<BaseBulletMotor>().empty()) << "gone after its one burst";
}

TEST_F(SpecialBullets, NapalmBurnsEveryoneInItOnceASecondThenGoes) {
    engine::GameObject& enemy = Tank(1, {4, 0, 20});
    engine::GameObject& friendly = Tank(0, {-4, 0, 20});
    Run(16);
    Shell("NapalmBullet", {0, 1, 20}, {0, -1, 0}, 20, {10.0f, 3, -1, -1}, 10);
    Run(2.5);
    EXPECT_EQ(HitPoints(enemy), 1000 - 30) << "ticks at 0, 1 and 2 s";
    EXPECT_EQ(HitPoints(friendly), 1000 - 30) << "napalm burns allies too";
    EXPECT_FALSE(world.findObjectsOfType<BaseBulletMotor>().empty()) << "the pool burns on";
    // Brings the time to 4.5 s, past the pool's end, and shows that no fourth tick fell meanwhile.
    Run(2);
    EXPECT_EQ(HitPoints(enemy), 1000 - 30);
    EXPECT_TRUE(world.findObjectsOfType<BaseBulletMotor>().empty()) << "gone 4 s after it landed";
}

TEST_F(SpecialBullets, AThroughShotPassesAWallAndHurtsEachEnemyOnItsWayOnce) {
    engine::GameObject& first = Tank(1, {0, 0, 20});
    engine::GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 2, 30});
    // Reaches from the ground to 4 m, across the shell's path at 1.2 m.
    wall.addComponent<engine::BoxCollider>().setSize({8, 4, 0.5f});
    engine::GameObject& second = Tank(1, {0, 0, 40});
    Run(16);
    // At 100 m/s for 1 s the shell can reach 100 m, well past both tanks. A second collider
    // counted on either tank would show as a loss of 240.
    Shell("ThroughShotBullet", {0, 1.2f, 0}, {0, 0, 1}, 100, {}, 120, 1);
    Run(1.2);
    EXPECT_EQ(HitPoints(first), 1000 - 120);
    EXPECT_EQ(HitPoints(second), 1000 - 120) << "through the wall";
}

TEST_F(SpecialBullets, AnIncendiaryHitBurnsForItsWholeSecondsAtLeastOneAHit) {
    engine::GameObject& enemy = Tank(1, {0, 0, 20});
    Run(16);
    // A tenth of 7 is 0.7, less than a point, so the burn takes the least it can, 1 a second.
    Shell("IncendiaryBullet", {0, 1.2f, 0}, {0, 0, 1}, 100, {3.9f, 0.1f, -1, static_cast<int>(EffectTypes::TankBurn)}, 7);
    Run(0.5);
    EXPECT_EQ(HitPoints(enemy), 1000 - 7);
    Run(4);
    EXPECT_EQ(HitPoints(enemy), 1000 - 7 - 3) << "3.9 s burns for 3 whole seconds, 1 a second";
}

TEST_F(SpecialBullets, AStunHitTakesTheControlsAway) {
    engine::GameObject& enemy = Tank(1, {0, 0, 20});
    Run(16);
    // The shell needs about 0.2 s for the 20 m, so at 0.5 s some 0.3 s of the 3 s block have run
    // off.
    Shell("StunBullet", {0, 1.2f, 0}, {0, 0, 1}, 100, {3.0f, -1, static_cast<int>(EffectTypes::StunShot)});
    Run(0.5);
    EXPECT_NEAR(enemy.getComponent<PathTankController>()->BlockController(), 2.7f, 0.1f);
}

TEST_F(SpecialBullets, AHomingShellTurnsToTheEnemyNearestItsHeadingNotTheNearest) {
    // About 39 degrees off the heading at 32 m; the enemy below is 45 degrees off at only 11 m, so
    // angle and distance favour different tanks.
    engine::GameObject& ahead = Tank(1, {20, 0, 25});
    Tank(1, {-8, 0, 8});
    Tank(0, {2, 0, 20});  // a teammate right ahead is no target
    Run(16);
    // At 1 m/s it moves just 0.2 m before the check, so the angles stay as placed.
    engine::GameObject* shell = Shell("AutoAimBullet", {0, 1.2f, 0}, {0, 0, 1}, 1, {0.0f, 40.0f, 90.0f});
    Run(0.2);
    auto* motor = shell->getComponent<AutoAimBulletMotor>();
    EXPECT_EQ(motor->State(), AutoAimStates::MovingToTarget);
    EXPECT_EQ(motor->Target(), &ahead);
}

}  // namespace
}  // namespace combat::testing
