#include "combat/aim/PathTankGunController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace combat::testing {
namespace {

/// A path gun that aims nowhere: only its turn against the hull's is at work.
class HeldGun final : public PathTankGunController {
public:
    void UpdateTargets() override {}
    void GetRandomTargetPoint() override {}
};

// The turret keeps its heading in the scene while the hull turns under it, from the second reading of the hull on.
// A hull whose angles were all zero at the last reading counts as not yet read, and its turn carries the turret.
TEST(TurretHeading, TheTurretHoldsItsHeadingWhileTheHullTurnsUnlessTheHullStartedAtZero) {
    struct Case {
        engine::vec3 hullFrom;  // Euler angles in degrees
        float turretHeading;    // after the hull turned 30 degrees more
    };
    for (const Case& c :
         {Case{{0, 0, 0}, 30}, Case{{5, 0, 0}, 0}, Case{{0, 0, 3}, 0}, Case{{0, 10, 0}, 10}, Case{{-4, 350, 2}, 350}}) {
        engine::World world;
        engine::GameObject& tank = world.createObject("Tank");
        engine::GameObject& turret = tank.createChild("Turret");
        tank.transform().setLocalEulerAngles(c.hullFrom);
        HeldGun& gun = tank.addComponent<HeldGun>();
        ASSERT_EQ(gun.MainGun(), &turret);
        gun.UpdateTowerAfterTankRotation();
        tank.transform().setLocalRotation(engine::HeadingRotation(30) * tank.transform().localRotation());
        gun.UpdateTowerAfterTankRotation();
        EXPECT_NEAR(engine::DeltaAngle(turret.transform().eulerAngles().y, c.turretHeading), 0, 0.5f)
            << "hull from " << c.hullFrom.x << ", " << c.hullFrom.y << ", " << c.hullFrom.z;
    }
}

}  // namespace
}  // namespace combat::testing
