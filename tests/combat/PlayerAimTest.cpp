#include "TankFixture.h"

#include "combat/aim/PlayerPathTankGunController.h"
#include "combat/weapons/BaseWeaponController.h"
#include "combat/weapons/BaseWeaponMotor.h"
#include "framework/core/DIBehaviour.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace combat::testing {
namespace {

class PlayerAim : public TankFixture {
protected:
    void SetUp() override {
        BuildGround();
        tank = &Spawn("Tanks/BulwarkTank/PlayerBulwarkTank");
        gun = tank->getComponent<PlayerPathTankGunController>();
        Run(2.5);
    }
    float TurretHeading() const { return gun->MainGun()->transform().eulerAngles().y; }
    float HullHeading() const { return tank->transform().eulerAngles().y; }

    engine::GameObject* tank = nullptr;
    PlayerPathTankGunController* gun = nullptr;
};

TEST_F(PlayerAim, TheTurretTurnsAtItsOwnSpeedToWhereTheCameraLooks) {
    ASSERT_TRUE(gun->MainGun() && gun->Barrel() && gun->BarrelOut() && gun->LocatedTarget());
    EXPECT_NEAR(engine::DeltaAngle(TurretHeading(), 0), 0, 0.5f) << "no creep while the view stays ahead";
    camera->orbitX = 90;
    Run(1);
    // 40 degrees a second from the tank's record.
    EXPECT_NEAR(engine::DeltaAngle(0, TurretHeading()), 40, 3);
    Run(2);
    EXPECT_NEAR(engine::DeltaAngle(TurretHeading(), 90), 0, 2) << "settles on the view";
    EXPECT_NEAR(engine::DeltaAngle(HullHeading(), 0), 0, 0.5f) << "the hull stays put";
}

TEST_F(PlayerAim, TheTurretKeepsItsHeadingWhileTheHullTurnsUnderIt) {
    Hold(engine::Key::D, 1.5);
    EXPECT_GT(engine::DeltaAngle(0, HullHeading()), 60);
    EXPECT_NEAR(engine::DeltaAngle(TurretHeading(), 0), 0, 2);
}

// The turning notifications carry each frame's own turn: the spread widens while the turret swings round and
// narrows again once it holds still on the view.
TEST_F(PlayerAim, TurningTheTurretWidensTheSpreadUntilItSettles) {
    BaseWeaponMotor& motor = *tank->getComponent<BaseWeaponController>()->WeaponSlots().front().baseWeaponMotor;
    Run(motor.spreadDownDuration);
    EXPECT_NEAR(motor.CurrentSpreadAngle(), motor.spreadAngleMin, 1e-4) << "narrow while the gun holds still";
    camera->orbitX = 90;
    Run(1);
    EXPECT_GT(motor.CurrentSpreadAngle(), motor.spreadAngleMin + 0.5f) << "wide while the turret turns";
    Run(2 + motor.spreadDownDuration);
    EXPECT_NEAR(motor.CurrentSpreadAngle(), motor.spreadAngleMin, 1e-4) << "narrow again once it is on the view";
}

// The speed notice goes out every physics step with that step's speed: driving widens the spread each time the tank
// sets off, however long it stood between.
TEST_F(PlayerAim, DrivingWidensTheSpreadEachTimeTheTankSetsOff) {
    BaseWeaponMotor& motor = *tank->getComponent<BaseWeaponController>()->WeaponSlots().front().baseWeaponMotor;
    for (int run = 0; run < 2; ++run) {
        Run(3 + motor.spreadDownDuration);
        EXPECT_NEAR(motor.CurrentSpreadAngle(), motor.spreadAngleMin, 1e-4) << "narrow while the tank stands, run " << run;
        Hold(engine::Key::W, 1);
        EXPECT_GT(SpeedKmh(*tank), 5) << "run " << run;
        EXPECT_GT(motor.CurrentSpreadAngle(), motor.spreadAngleMin + 0.5f) << "wide while it drives, run " << run;
    }
}

TEST_F(PlayerAim, TheBarrelStaysWithinItsLimits) {
    camera->orbitY = 80;  // the view straight down at the ground
    Run(2);
    const float down = gun->Barrel()->transform().localEulerAngles().x;
    EXPECT_NEAR(down, gun->minimumElevationLimit, 0.01f);
    camera->orbitY = -20;  // the view up at the sky
    Run(2);
    const float up = gun->Barrel()->transform().localEulerAngles().x - 360;
    EXPECT_GE(up, -gun->maximumElevationLimit - 0.01f);
    EXPECT_LT(up, -1) << "raised";
}

/// The same proving ground started at a chosen frame rate: a slow window packs many physics steps into each frame,
/// while the gun reads its aim once a frame.
class PlayerAimAtFrameRate : public PlayerAim, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        fps = GetParam();
        PlayerAim::SetUp();
    }
    /// Degrees the barrel must still pitch (about its own right axis) to point at the aim.
    float PitchToAim() const {
        const engine::vec3 b = gun->Barrel()->transform().inverseTransformPoint(gun->LocatedTarget()->transform().position());
        return glm::degrees(std::atan2(-b.y, b.z));
    }
    /// Degrees the turret must still turn to face the aim.
    float YawToAim() const {
        const engine::vec3 g = gun->MainGun()->transform().inverseTransformPoint(gun->LocatedTarget()->transform().position());
        return glm::degrees(std::atan2(g.x, g.z));
    }
};

TEST_P(PlayerAimAtFrameRate, TheGunSettlesOnTheAim) {
    ASSERT_TRUE(gun->Barrel() && gun->LocatedTarget());
    EXPECT_NEAR(PitchToAim(), 0, 0.5f) << "at the start of the battle";
    EXPECT_NEAR(YawToAim(), 0, 0.5f);
    // A view a little down at the ground, then up over the horizon and round to the side: each within the barrel's
    // limits, so the barrel reaches it.
    for (const auto& [across, up] : {std::pair{0.0f, 15.0f}, std::pair{60.0f, -2.0f}, std::pair{-30.0f, 5.0f}}) {
        camera->orbitX = across;
        camera->orbitY = up;
        Run(4);
        EXPECT_NEAR(PitchToAim(), 0, 0.5f) << "view " << across << ", " << up;
        EXPECT_NEAR(YawToAim(), 0, 0.5f) << "view " << across << ", " << up;
        // Held there, it stays there rather than swinging about the aim.
        float worst = 0;
        for (int frame = 0; frame < 10; ++frame) {
            Run(1 / fps);
            worst = std::max({worst, std::abs(PitchToAim()), std::abs(YawToAim())});
        }
        EXPECT_LT(worst, 0.5f) << "view " << across << ", " << up;
    }
}

// From a smooth window down to the slowest frame the engine steps (a third of a second, many physics steps).
INSTANTIATE_TEST_SUITE_P(FrameRates, PlayerAimAtFrameRate, ::testing::Values(60.0, 25.0, 8.0, 3.0));

TEST_F(PlayerAim, DraggingTheMouseTurnsTheView) {
    const float before = camera->orbitX;
    engine::Input::feedMouseButton(engine::MouseButton::Left, true, {640, 360});
    Run(0.1);
    for (int i = 1; i <= 30; ++i) {
        engine::Input::feedMouseMove({640 + 20.0f * static_cast<float>(i), 360});
        Run(1.0 / fps);
    }
    engine::Input::feedMouseButton(engine::MouseButton::Left, false, {1240, 360});
    Run(0.5);
    EXPECT_GT(camera->orbitX - before, 5) << "dragged right, the view turns right";
}

}  // namespace
}  // namespace combat::testing

namespace combat::testing {
namespace {

/// Keeps the aim rotation that the gun hands to the weapons for each shot.
class AimListener final : public framework::DIBehaviour {
public:
    void Listen() {
        subscribe(framework::NotificationType::SetTargetSpreadRandomRotation, &AimListener::OnAim);
        subscribe(framework::NotificationType::PlayerFire, &AimListener::OnFire);
    }
    void OnAim(framework::NotificationType, const framework::NotificationParams& params) {
        aims.push_back(std::any_cast<engine::quat>(params));
    }
    void OnFire(framework::NotificationType, const framework::NotificationParams&) { ++shots; }
    std::vector<engine::quat> aims;
    int shots = 0;
};

TEST_F(PlayerAim, SpaceFiresWhileTheTankDrivesAndTurns) {
    auto& listener = world.createObject("Listener").addComponent<AimListener>();
    listener.Listen();
    engine::Input::feedKey(engine::Key::W, true);
    engine::Input::feedKey(engine::Key::D, true);
    engine::Input::feedKey(engine::Key::Space, true);
    // The gun holds one shell and reloads in 4 s.
    Run(8.5);
    engine::Input::feedKey(engine::Key::Space, false);
    engine::Input::feedKey(engine::Key::D, false);
    engine::Input::feedKey(engine::Key::W, false);
    EXPECT_EQ(listener.shots, 3) << "held down it fires as soon as the gun has reloaded";
    EXPECT_GT(SpeedKmh(*tank), 5) << "while driving";
    ASSERT_EQ(listener.aims.size(), 3u);
    // Each shot is aimed within the spread around where the barrel points.
    const engine::vec3 barrel = gun->BarrelOut()->transform().forward();
    EXPECT_LT(glm::degrees(std::acos(std::clamp(glm::dot(listener.aims.back() * engine::kForward, barrel), -1.0f, 1.0f))), 5.0f);
}

}  // namespace
}  // namespace combat::testing
