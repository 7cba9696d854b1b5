/*
 * Drives shipped tank templates on flat ground and checks how guns load, fire, reload, spread and
 * hit, and how bots pick and aim at targets. CombatListener tallies the notifications that shots
 * and bullet hits send out, the Weapons fixture supplies the player's tank and makes target tanks,
 * and BotGuns runs the bot tests on the same fixture. A gun is loaded while frames run, so tests
 * step the world before they touch a motor. Those that need damage to count also wait out the
 * spawn protection.
 */
#include "../TankFixture.h"

#include "combat/aim/BotPathTankGunController.h"
#include "combat/aim/PathTankGunController.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/effects/ManagerFX.h"
#include "combat/tank/PathTankController.h"
#include "combat/weapons/BaseBulletMotor.h"
#include "combat/weapons/BaseWeaponController.h"
#include "combat/weapons/BaseWeaponMotor.h"
#include "data/gamedb/TankTables.h"
#include "engine/assets/YamlFile.h"
#include "engine/core/Log.h"
#include "framework/core/App.h"
#include "framework/core/DIBehaviour.h"
#include "match/RelaySync.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "combat/aim/Bulwark_Ammunation.h"
#include "combat/aim/Bulwark_TankGunController.h"
#include "combat/tank/Bulwark_UIDashboardButton.h"

namespace combat::testing {
namespace {

/// Keeps what the weapons report: each shot and each hit.
class CombatListener final : public framework::DIBehaviour {
public:
    // SetUp calls this right after adding the component; until then neither tally moves.
    void Listen() {
        subscribe(framework::NotificationType::PlayerFire, &CombatListener::OnFire);
        subscribe(framework::NotificationType::DamageTarget, &CombatListener::OnHit);
    }
    // Looks at no parameter, so a shot of any tank counts, and so does a PlayerFire notice that a
    // test sends by hand.
    void OnFire(framework::NotificationType, const framework::NotificationParams&) { ++shots; }
    void OnHit(framework::NotificationType, const framework::NotificationParams& params) {
        // The bullet's report; the handler sends its own, shorter one as its hit points fall.
        const auto& values = std::any_cast<const std::vector<std::any>&>(params);
        // The size test keeps one hit from being counted twice and guards the index and the cast:
        // a value of another type at place 2 would make any_cast throw.
        if (values.size() == 6) hits.push_back(std::any_cast<int>(values[2]));
    }
    int shots = 0;
    // Damage of the bullet hits in the order they were reported; a test with several rounds has to
    // clear it itself.
    std::vector<int> hits;
};

/// The player's tank on the plain, with a target tank broadside on 40 m ahead.
class Weapons : public TankFixture {
protected:
    // The ground comes first so that the tank has something to stand on. The listener subscribes
    // before any frame is run here, so it misses no shot.
    void SetUp() override {
        BuildGround();
        tank = &Spawn("Tanks/BulwarkTank/PlayerBulwarkTank");
        weapons = tank->getComponent<BaseWeaponController>();
        listener = &world.createObject("Listener").addComponent<CombatListener>();
        listener->Listen();
    }
    /// A bot's tank of `side`, broadside on, holding its fire unless `armed`. Placed by hand, a tank has its
    /// template's hit points, which a match takes from its record.
    engine::GameObject& Target(int side, engine::vec3 at = {0, 0, 40}, bool armed = false) {
        // fmt writes `armed` as true or false, which YAML reads back as a bool. Side 1 unarmed
        // gives "{pathIndex: 1}" and "{canControl: false}".
        const auto made =
            engine::Template::Parse(engine::ReadYamlText(fmt::format("use: Tanks/WardenTank/BotWardenTank\n"
                                                                     "components:\n"
                                                                     "  BotPathTankController: {{pathIndex: {}}}\n"
                                                                     "  BotTankDamageHandler: {{startHitPoints: 1000}}\n"
                                                                     "  BotPathTankGunController: {{canControl: {}}}\n",
                                                                     side, armed),
                                                         "target"),
                                    "target", assets);
        engine::GameObject& target = made->instantiate(world, at + engine::vec3(0, 0.05f, 0), engine::HeadingRotation(90));
        // Run takes seconds, so this is two frames: enough for the tank to start and load its gun
        // before the caller uses it.
        Run(2.0 / fps);
        return target;
    }
    /// Waits out the spawn protection of every tank, then fires once straight ahead.
    void FireAhead() {
        // The wait is also long enough for the gun to be ready again after an earlier round's
        // shot.
        Run(16);
        weapons->Fire(WeaponActivationTypes::Primary);
        Run(1);
    }
    // Needs a loaded gun: front() on an empty slot list is undefined, so run a frame or two after
    // SetUp before calling this. It is of no use once the player's tank is destroyed.
    BaseWeaponMotor& Motor() const { return *weapons->WeaponSlots().front().baseWeaponMotor; }

    engine::GameObject* tank = nullptr;
    BaseWeaponController* weapons = nullptr;
    CombatListener* listener = nullptr;
};

TEST_F(Weapons, EveryTankLoadsItsGunAndTheGunTakesOverTheBarrel) {
    for (const std::string& model : AllModels()) {
        // Placed 30 m to the side, clear of the player's tank. The next model takes the same spot,
        // which is why the loop destroys this one and runs a frame.
        engine::GameObject& other = Spawn("Tanks/" + model + "/Bot" + model, {30, 0, 0});
        Run(2.0 / fps);
        const auto* controller = other.getComponent<BaseWeaponController>();
        ASSERT_TRUE(controller) << model;
        EXPECT_TRUE(controller->CanControl()) << model;
        // With getOrNull a gun that failed to load ends in the assert, which names the model,
        // instead of being dereferenced.
        const BaseWeaponMotor* motor = controller->WeaponSlots().front().baseWeaponMotor.getOrNull();
        ASSERT_TRUE(motor) << model;
        EXPECT_EQ(motor->gameObject().name(), model + "Gun");
        const auto* gun = other.getComponent<Bulwark_TankGunController>();
        EXPECT_EQ(gun->Barrel(), &motor->gameObject()) << model << ": the barrel pitches with the weapon";
        EXPECT_EQ(gun->BarrelOut(), motor->GetMuzzle(true)) << model;
        EXPECT_GT(motor->GetMuzzle(true)->transform().localPosition().z, 1) << model << " fires from the model's muzzle";
        const auto* sync = other.getComponent<match::RelayTankSync>();
        ASSERT_TRUE(sync) << model;
        EXPECT_EQ(sync->axes.transformPositionX, &other) << model << " streams its body";
        EXPECT_EQ(sync->axes.transformRotationY, &other) << model;
        // The two synced rotations have different sources: pitch comes from the loaded weapon, the
        // same object Barrel() gives above, and heading from the turret.
        EXPECT_EQ(sync->transformTowerRotationX, &motor->gameObject()) << model << " streams its gun's pitch";
        EXPECT_EQ(sync->transformTowerRotationY, gun->MainGun()) << model << " and its turret's heading";
        other.destroy();
        Run(1.0 / fps);
    }
}

TEST_F(Weapons, AWeaponListOfWrongShapeOrNamesIsRefusedAndTheFirstGoodOneWins) {
    // No frame is run after this spawn, so the tank's own list has not arrived yet and the lists
    // below are the first the controller gets.
    engine::GameObject& fresh = Spawn("Tanks/HornetTank/BotHornetTank", {20, 0, 0});
    auto& controller = *fresh.getComponent<BaseWeaponController>();
    using protocol::ValueList;
    // A good list is made of whole groups of three: slot index, weapon name, activation type. An
    // entry here breaks one of these rules, except the empty one, which has no group at all.
    const std::vector<std::pair<std::string, ValueList>> refused = {
        {"empty", {}},
        {"not whole slots", {0, "HornetTankGun"}},
        {"slot out of range", {1, "HornetTankGun", 0}},
        {"negative slot", {-1, "HornetTankGun", 0}},
        {"a path", {0, "../../Tanks/HornetTank", 0}},
        {"a folder", {0, "HornetTankGun/HornetTankGun", 0}},
        {"no such activation", {0, "HornetTankGun", 7}},
        {"a number for a name", {0, 5, 0}},
    };
    for (const auto& [what, list] : refused) {
        // A refused list must leave the controller unloaded, so the next entry starts from the
        // same state.
        controller.LoadWeaponRPC(list);
        EXPECT_FALSE(controller.WeaponLoadComplete()) << what;
    }
    // A Lancer gun on a Hornet tank tells this list apart from the later ones, which name the
    // Hornet's own gun.
    controller.LoadWeaponRPC({0, "LancerTankGun", 0});
    EXPECT_TRUE(controller.CanControl());
    controller.LoadWeaponRPC({0, "HornetTankGun", 0});
    Run(2.0 / fps);  // the tank's own list at its start is a second one
    EXPECT_EQ(controller.WeaponSlots().front().baseWeaponMotor->gameObject().name(), "LancerTankGun");
}

TEST_F(Weapons, TheMotorTakesItsFiguresFromTheRecordWithinTheirFloors) {
    Run(2.0 / fps);
    data::WeaponRecord record;
    record.bulletPrefab = "ShellBullet";
    record.damage = 25;
    record.criticalChance = 0.25f;
    record.criticalMod = 2;
    record.maxCapacity = 2;
    record.reloadTime = 3;
    record.timeBetweenShots = 0.5f;
    record.bulletSpeed = 150;
    // Both angles and the down duration lie below what the motor accepts, while damage and speed
    // lie within it and must come through unchanged.
    record.spreadAngleMin = 0.001f;
    record.spreadAngleMax = 0.002f;
    record.spreadDownDuration = 0;
    record.spreadUpDuration = 1;
    record.spreadAngleShootFactor = 0.5f;
    record.accuracyZoomSpreadFactor = 0.5f;
    BaseWeaponMotor& motor = Motor();
    // The floor of the maximum builds on the raised minimum: 0.001 becomes 0.01, and 0.01 + 0.01 =
    // 0.02 beats the record's 0.002. Built on the raw minimum it would be 0.011.
    motor.ApplySettings(*weapons, &record);
    EXPECT_EQ(motor.damage, 25);
    EXPECT_EQ(motor.speed, 150);
    EXPECT_FLOAT_EQ(motor.spreadAngleMin, 0.01f) << "never below a hundredth of a degree";
    EXPECT_FLOAT_EQ(motor.spreadAngleMax, 0.02f) << "always a hundredth above the minimum";
    EXPECT_FLOAT_EQ(motor.spreadDownDuration, 0.01f);
}

TEST_F(Weapons, AShellOfAOneRoundMagazineStartsTheFullReload) {
    Run(16);
    BaseWeaponMotor& motor = Motor();
    // The figures below hold only if one shot empties the magazine.
    ASSERT_EQ(motor.maxCapacity, 1);
    EXPECT_FALSE(weapons->IsReloading(WeaponActivationTypes::Primary));
    // A missing slot reads as reloading with no rounds, so a caller that asks whether it can fire
    // gets a plain no without a check of its own.
    EXPECT_TRUE(weapons->IsReloading(WeaponActivationTypes::Ability)) << "a tank without an ability slot";
    EXPECT_EQ(weapons->GetAmmoCount(WeaponActivationTypes::Ability), 0);
    // No frame is run up to the second Fire, so the shot, the empty magazine and the start of the
    // reload must all happen inside this call.
    weapons->Fire(WeaponActivationTypes::Primary);
    EXPECT_EQ(listener->shots, 1);
    EXPECT_EQ(motor.Capacity(), 0);
    EXPECT_NEAR(weapons->GetReloadingProgress(WeaponActivationTypes::Primary), 1, 1e-4);
    weapons->Fire(WeaponActivationTypes::Primary);
    EXPECT_EQ(listener->shots, 1) << "no second shot while reloading";
    // Progress counts down from 1 to 0. With a reload of 3 s, for example, this stops at 1.5 s,
    // with progress 0.5 and 1.5 s left.
    Run(motor.reloadTime / 2);
    EXPECT_NEAR(weapons->GetReloadingProgress(WeaponActivationTypes::Primary), 0.5, 0.02);
    EXPECT_NEAR(weapons->GetRemainedTime(WeaponActivationTypes::Primary), motor.reloadTime / 2, 0.05);
    // The extra 0.05 s carries the clock over the end of the reload in spite of rounding to whole
    // frames.
    Run(motor.reloadTime / 2 + 0.05);
    EXPECT_EQ(motor.Capacity(), 1);
    EXPECT_FALSE(weapons->IsReloading(WeaponActivationTypes::Primary));
}

TEST_F(Weapons, ASpecialShellOffTheMainReloadFiresWhileTheGunReloads) {
    Run(16);
    BaseWeaponMotor& motor = Motor();
    weapons->Fire(WeaponActivationTypes::Primary);
    ASSERT_TRUE(weapons->IsReloading(WeaponActivationTypes::Primary));
    SpecialBulletParams smoke;
    smoke.bulletPrefab = "SmokeBullet";
    smoke.count = 1;
    smoke.useMainReload = false;
    // The special shell has a count of its own, which goes from 1 to 0, while the magazine stays
    // at the 0 left by the main shot.
    EXPECT_TRUE(weapons->FireSpecialBullet(smoke));
    EXPECT_EQ(listener->shots, 2);
    EXPECT_EQ(motor.SpecialBullet().count, 0) << "spent";
    EXPECT_EQ(motor.Capacity(), 0) << "the magazine is untouched";
    smoke.count = 1;
    smoke.useMainReload = true;
    // Still no frame since the main shot, so the gun is certainly reloading and only the flag
    // decides.
    weapons->FireSpecialBullet(smoke);
    EXPECT_EQ(listener->shots, 2) << "one that uses the main reload waits for it";
}

TEST_F(Weapons, AShotThatLeavesTheGunWidensTheSpreadAndStillnessNarrowsIt) {
    Run(16);
    BaseWeaponMotor& motor = Motor();
    EXPECT_NEAR(motor.CurrentSpreadAngle(), motor.spreadAngleMin, 1e-4) << "narrowed while it stood";
    weapons->Fire(WeaponActivationTypes::Primary);
    // The factor is the part of the range that one shot adds. With a minimum of 0.1, a maximum of
    // 1.1 and a factor of 0.5 the angle jumps to 0.6. This holds only from the minimum, hence the
    // check before the shot.
    const float jump = motor.spreadAngleMin + (motor.spreadAngleMax - motor.spreadAngleMin) * motor.spreadAngleShootFactor;
    EXPECT_NEAR(motor.CurrentSpreadAngle(), jump, 1e-4);
    Run(motor.spreadDownDuration);
    EXPECT_NEAR(motor.CurrentSpreadAngle(), motor.spreadAngleMin, 1e-4);
}

TEST_F(Weapons, AMovementNoticeWidensTheSpreadOfTheTankItIsAboutAloneEvenAfterTheFirstTankHasGone) {
    engine::GameObject& other = Target(1);
    BaseWeaponMotor& theirs = *other.getComponent<BaseWeaponController>()->WeaponSlots().front().baseWeaponMotor;
    // Sends the notice without a shot, so only the reaction to it is measured. The first value
    // names the tank concerned; std::any keeps its exact type, a GameObject pointer, and a
    // receiver has to cast to just that.
    const auto fired = [&other] {
        framework::App::SharedNotificationDispatcher().dispatch(framework::NotificationType::PlayerFire,
                                                                std::vector<std::any>{&other, std::any()});
    };
    Run(16);
    ASSERT_NEAR(theirs.CurrentSpreadAngle(), theirs.spreadAngleMin, 1e-4);
    fired();
    const float jump = theirs.spreadAngleMin + (theirs.spreadAngleMax - theirs.spreadAngleMin) * theirs.spreadAngleShootFactor;
    EXPECT_NEAR(theirs.CurrentSpreadAngle(), jump, 1e-4) << "the tank the notice is about";
    EXPECT_NEAR(Motor().CurrentSpreadAngle(), Motor().spreadAngleMin, 1e-4) << "another tank";

    // The player's tank came first; the notices still reach the others once it has gone.
    tank->destroy();
    // Lets the destroyed tank go and the spread narrow again, so the second notice starts from the
    // minimum and the same `jump` applies. From here on Motor() and `weapons` must not be used.
    Run(theirs.spreadDownDuration);
    ASSERT_NEAR(theirs.CurrentSpreadAngle(), theirs.spreadAngleMin, 1e-4);
    fired();
    EXPECT_NEAR(theirs.CurrentSpreadAngle(), jump, 1e-4) << "after the first tank has gone";
}

TEST_F(Weapons, AShellHurtsAnEnemyAndSparesATeammate) {
    // The enemy and the teammate stand in turn on the same spot, so the side is the only
    // difference between the rounds.
    for (const auto& [side, hurt] : {std::pair{1, true}, {0, false}}) {
        listener->hits.clear();
        engine::GameObject& target = Target(side);
        const auto& handler = *target.getComponent<TankDamageHandler>();
        const int before = handler.HitPoints();
        FireAhead();
        if (hurt) {
            ASSERT_EQ(listener->hits.size(), 1u) << "side " << side;
            EXPECT_GT(listener->hits.front(), 0);
            EXPECT_EQ(handler.HitPoints(), before - listener->hits.front()) << "the reported damage is what it took";
        } else {
            EXPECT_TRUE(listener->hits.empty()) << "a teammate takes nothing";
            EXPECT_EQ(handler.HitPoints(), before);
        }
        target.destroy();
        // Clears the spot before the next target is placed there.
        Run(1);
    }
}

TEST_F(Weapons, AShellFiredAgainstAWallBurstsAtOnce) {
    engine::GameObject& wall = world.createObject("Wall");
    // Half a metre thick, so the face towards the tank is at z = 6.25.
    wall.transform().setPosition({0, 2, 6.5f});
    wall.addComponent<engine::BoxCollider>().setSize({6, 4, 0.5f});
    Run(16);
    std::size_t before = 0;
    for (auto* bullet : world.findObjectsOfType<BaseBulletMotor>()) before += bullet ? 1 : 0;
    weapons->Fire(WeaponActivationTypes::Primary);
    // Three frames are far too short for a shell to end by its life time, so it must have ended on
    // the wall.
    Run(3.0 / fps);
    EXPECT_TRUE(world.findObjectsOfType<BaseBulletMotor>().empty()) << "no shell flies on through its life";
    EXPECT_EQ(before, 0u);
}

// The muzzle passes through its own tank, but a wall across the barrel holds it on the near side; once the wall goes
// it returns to its place on the barrel.
TEST_F(Weapons, AWallAcrossTheBarrelHoldsTheMuzzleBackUntilItGoes) {
    Run(1);
    engine::Transform& muzzle = Motor().GetMuzzle(true)->transform();
    const engine::vec3 rest = muzzle.localPosition();
    const engine::vec3 out = muzzle.position();
    const engine::vec3 pivot = Motor().transform().position();
    ASSERT_GT(out.z - pivot.z, 1) << "the barrel looks ahead";
    // Halfway along the barrel, so the wall really cuts it. With the pivot at z = 1 and the muzzle
    // at 5 the face is at 3, the wall's centre at 3.25, and the muzzle should be held at 2.9.
    const float face = (pivot.z + out.z) / 2;
    engine::GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({out.x, out.y, face + 0.25f});
    wall.addComponent<engine::BoxCollider>().setSize({4, 4, 0.5f});
    Run(2.0 / fps);
    EXPECT_NEAR(muzzle.position().z, face - 0.1f, 0.02f) << "held just short of the wall";
    wall.destroy();
    Run(2.0 / fps);
    // Compared exactly: being held back must not shift the muzzle's place on the barrel, not even
    // slightly.
    EXPECT_EQ(muzzle.localPosition(), rest) << "back on the barrel";
}

// Hung on another tank, a weapon passes through that tank as through its own, and is held back by it no more.
TEST_F(Weapons, AWeaponHungOnAnotherTankPassesThroughThatTank) {
    engine::GameObject& other = Target(1);
    Run(1);
    engine::Transform& muzzle = Motor().GetMuzzle(true)->transform();
    const engine::vec3 rest = muzzle.localPosition();
    // Just behind the other tank's hull, looking through it.
    Motor().gameObject().setParent(&other);
    // Has to follow setParent, as the place is local to the new parent.
    Motor().transform().setLocalPosition({0, 1, -3.75f});
    // Gives the motor frames in which to work with its new owner. Were the hull still foreign to
    // it, the muzzle would be held back as by the wall in the test above.
    Run(2.0 / fps);
    EXPECT_EQ(muzzle.localPosition(), rest) << "not held short of the hull it now belongs to";
}

}  // namespace
}  // namespace combat::testing

namespace combat::testing {
namespace {

// The player's tank from the base SetUp stands in these tests too, and its pathIndex decides
// whether a bot counts it as an enemy.
class BotGuns : public Weapons {};

TEST_F(BotGuns, ABotKeepsToTheNearestEnemyAndFiresAtIt) {
    engine::GameObject& near = Target(1, {0, 0, 30});
    Target(1, {40, 0, 71});
    engine::GameObject& bot = Target(1, {40, 0, 30}, true);
    // The bot is of the other side than the two targets: turn it.
    bot.getComponent<PathTankController>()->pathIndex = 0;
    // Makes the player's tank an enemy of the bot as well; at the origin it is 50 m away, so it is
    // not the nearest.
    tank->getComponent<PathTankController>()->pathIndex = 1;
    auto* gun = bot.getComponent<BotPathTankGunController>();
    ASSERT_TRUE(gun);
    Run(1);
    EXPECT_EQ(gun->Target(), &near) << "of enemies at 40 and 41 m the nearer";
    // Spawn protection runs on the relay's real clock; the test's frames may outrun it on a loaded machine.
    near.getComponent<TankDamageHandler>()->SetInvulnerabilty(0, 0);
    // A Ref turns null when its object is destroyed, while `near` would dangle. That is why the
    // last check asks for `!target` before it reads hit points.
    const engine::Ref<engine::GameObject> target(&near);
    Run(25);
    EXPECT_FALSE(listener->hits.empty()) << "standing, it fires whenever its gun is on the target and loaded";
    // Enough hits destroy the target, which then has no hit points to read.
    EXPECT_TRUE(!target || target->getComponent<TankDamageHandler>()->HitPoints() < 1000);
}

TEST_F(BotGuns, ABotsListOfTanksFollowsSpawnsDeathsAndHiddenTanksAsTheScenesDoes) {
    const auto same = [this](const char* when) {
        // The full search of the world is the reference that the list from InScene has to match.
        EXPECT_EQ(PathTankController::InScene(world), world.findObjectsOfType<PathTankController>()) << when;
    };
    engine::GameObject& near = Target(1, {0, 0, 30});
    engine::GameObject& far = Target(1, {40, 0, 71});
    engine::GameObject& bot = Target(0, {40, 0, 30}, true);
    // Puts the player's tank on the bot's side, which leaves `near` at 40 m and `far` at 41 m as
    // the only enemies.
    tank->getComponent<PathTankController>()->pathIndex = 0;
    auto* gun = bot.getComponent<BotPathTankGunController>();
    ASSERT_TRUE(gun);
    same("spawned");
    EXPECT_EQ(gun->FindNewTarget(), &near);

    // No frame is run between hiding or showing the tank and the checks, so the list has to follow
    // at once.
    near.setActive(false);
    same("the nearer one hidden");
    EXPECT_EQ(gun->FindNewTarget(), &far) << "a hidden tank is no target";
    near.setActive(true);
    EXPECT_EQ(gun->FindNewTarget(), &near) << "shown again";

    near.destroy();
    Run(2.0 / fps);
    same("the nearer one destroyed");
    // Reads Target() and does not call FindNewTarget, so the bot must have made the change in its
    // own update.
    EXPECT_EQ(gun->Target(), &far) << "a destroyed target is replaced on the next frame";

    // Only 10 m from the bot against 41 m for `far`, so it must win as soon as it is listed.
    engine::GameObject& respawned = Target(1, {40, 0, 40});
    same("another spawned");
    EXPECT_EQ(gun->FindNewTarget(), &respawned) << "a new tank is a target at once";

    // `gun` goes with the bot, so only the lists are compared after this.
    bot.destroy();
    Run(2.0 / fps);
    same("the bot itself destroyed");
}

TEST_F(BotGuns, ABotsAimSwaysOverTheHullOfItsTargetAndNeverUnderIt) {
    engine::GameObject& target = Target(1, {10, 0, 40});
    const float hullBottom = 0.45f;  // over the origin, on every tank
    const double pi = std::acos(-1.0);
    // The sway has a period of 4 pi seconds: middle, top, middle, bottom.
    for (auto [now, height] : {std::pair{0.0, 1.0f}, {pi, 1.5f}, {2 * pi, 1.0f}, {3 * pi, 0.5f}}) {
        // The time is passed in, so no frames are needed. The heights follow 1 + 0.5 sin(now / 2):
        // at pi that is 1.5, and at 3 pi it is 0.5, which clears the hull's bottom by 5 cm.
        const engine::vec3 aim = BotPathTankGunController::AimPoint(target.transform(), now, false, 0);
        EXPECT_NEAR(aim.y - target.transform().position().y, height, 1e-4f) << now << " s";
        EXPECT_GT(aim.y - target.transform().position().y, hullBottom) << now << " s";
    }
}

TEST_F(BotGuns, InTheTutorialABotAimsLowThenInFrontThenBehindItsTarget) {
    engine::GameObject& target = Target(1, {10, 0, 40});
    // Forward is now the x axis, so in front and behind show up as plus and minus 3 in x alone.
    target.transform().setEulerAngles({0, 90, 0});  // facing +x
    const double now = 0;                           // the sway is at its middle: 1 m over the origin
    const engine::vec3 over = target.transform().position() + engine::vec3(0, 1, 0);
    // With the tutorial flag off, the miss number 1 must change nothing.
    EXPECT_EQ(BotPathTankGunController::AimPoint(target.transform(), now, false, 1), over) << "outside the tutorial";
    for (auto [miss, expected] :
         {std::pair{0, over - engine::vec3(0, 1, 0)}, {1, over + engine::vec3(3, 0, 0)}, {2, over - engine::vec3(3, 0, 0)}}) {
        // The target stands at x = 10: miss 0 aims at its origin, 1 m lower, miss 1 at x = 13 and
        // miss 2 at x = 7. The turn leaves rounding errors, so the distance is compared and not
        // the exact point.
        const engine::vec3 aim = BotPathTankGunController::AimPoint(target.transform(), now, true, miss);
        EXPECT_NEAR(glm::distance(aim, expected), 0, 1e-4f) << "miss " << miss;
    }
}

TEST_F(Weapons, TheBattleScreensFireButtonFiresWhileHeldAndItsZoomButtonZooms) {
    Run(16);
    engine::GameObject& controls = world.createObject("Controls");
    auto& fire = controls.createChild("Fire").addComponent<Bulwark_UIDashboardButton>();
    fire.IsContinuousFire = true;
    fire.OnClicked();
    EXPECT_EQ(listener->shots, 0) << "a held button does not fire on the click";
    fire.onPointerDown({});
    Run(0.1);
    EXPECT_EQ(listener->shots, 1) << "the reload holds the next shot";
    // Together with the 0.1 s before, the button has been held for just over one reload, enough
    // for a second shot but not a third.
    Run(Motor().reloadTime);
    EXPECT_EQ(listener->shots, 2) << "still held, it fires again once the gun is ready";
    fire.onPointerUp({});
    // Longer than a reload, so a button that still counted as held would fire a third shot here.
    Run(Motor().reloadTime + 0.5f);
    EXPECT_EQ(listener->shots, 2) << "let go, it stops";

    // The zoom button as the battle screen's template makes it.
    engine::GameObject& zoomObject =
        engine::Template::Parse(
            engine::ReadYamlText("name: Zoom\ncomponents:\n  Bulwark_UIDashboardButton: {_buttonType: ChangeCamera}\n", "zoom"),
            "zoom", assets)
            ->instantiate(world);
    auto* zoom = zoomObject.getComponent<Bulwark_UIDashboardButton>();
    ASSERT_EQ(zoom->buttonType(), ButtonType::ChangeCamera);
    // A click switches the zoom over, so the second one has to bring the camera back.
    zoom->OnClicked();
    EXPECT_TRUE(camera->ZoomState());
    zoom->OnClicked();
    EXPECT_FALSE(camera->ZoomState());
}

TEST_F(Weapons, TheAmmunitionStepGoesRoundItsKinds) {
    auto kinds = Bulwark_Ammunation::Instance();
    // The kinds are shared through Instance(), so the shipped list is kept and put back before the
    // check; otherwise later tests in the same process would see three blank kinds.
    const auto shipped = kinds->ammunations;
    kinds->ammunations.assign(3, AmmunationEntry{});
    auto& gun = *tank->getComponent<Bulwark_TankGunController>();
    std::vector<int> seen;
    // Four presses with three kinds go once past the end: from 0 to 1, 2, back to 0, then 1.
    for (int press = 0; press < 4; ++press) {
        gun.ChangeAmmunation();
        seen.push_back(gun.SelectedAmmunation());
    }
    kinds->ammunations = shipped;
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

}  // namespace
}  // namespace combat::testing
