/*
 * Checks how a player's tank drives when bound to a path: steering round a bend, stopping at the
 * end, measuring progress and turning round on the spot. The fixture lays out the points, lets the
 * tank settle for 2.5 s and only then takes away free steering and binds the path. The tests then
 * feed keys or call the drive directly, run the world and compare the tank's pose with the path.
 */
#include "TankFixture.h"

#include "combat/aim/Bulwark_TankGunController.h"
#include "match/PathController.h"

namespace combat::testing {
namespace {

/// A tank bound to a path that runs ahead for 30 m, bends right and ends 30 m further on.
class PathDriving : public TankFixture {
protected:
    void SetUp() override {
        BuildGround();
        engine::GameObject& pathObject = world.createObject("Path");
        path = &pathObject.addComponent<match::PathController>();
        for (engine::vec3 at : {engine::vec3(0, 0.5f, 0), {0, 0.5f, 15}, {0, 0.5f, 30}, {15, 0.5f, 45}, {30, 0.5f, 50}}) {
            engine::GameObject& point = pathObject.createChild("Point");
            point.transform().setPosition(at);
            path->pathPoints.emplace_back(&point);
        }
        tank = &Spawn("Tanks/BulwarkTank/PlayerBulwarkTank");
        drive = tank->getComponent<PlayerPathTankController>();
        Run(2.5);
        drive->freeDirectionControl = false;
        drive->SetPathController(path);
    }

    // Samples the path every 0.25 and keeps the smallest distance. Height is left out, because the
    // points float at 0.5 and would add an offset that has nothing to do with steering.
    float DistanceToPath() const {
        float best = 1e9f;
        for (float progress = 0; progress <= path->length; progress += 0.25f)
            best = std::min(best,
                            glm::distance(engine::vec2(path->GetPositionByPath(progress).x, path->GetPositionByPath(progress).z),
                                          engine::vec2(tank->transform().position().x, tank->transform().position().z)));
        return best;
    }

    match::PathController* path = nullptr;
    engine::GameObject* tank = nullptr;
    PlayerPathTankController* drive = nullptr;
};

TEST_F(PathDriving, ABoundTankSteersAlongItsPathAndStopsAtTheEnd) {
    float furthest = 0;
    engine::Input::feedKey(engine::Key::W, true);
    for (int second = 0; second < 20; ++second) {
        Run(1);
        furthest = std::max(furthest, DistanceToPath());
    }
    // No Run follows the release, so the checks below still read the state reached with the key
    // held.
    engine::Input::feedKey(engine::Key::W, false);
    EXPECT_LT(furthest, 3) << "keeps to the path round the bend";
    const engine::vec3 end = path->pathPoints.back()->transform().position();
    EXPECT_LT(glm::distance(tank->transform().position(), end), 6) << "reached the end";
    EXPECT_EQ(drive->NextPathPoint(), path->pathPoints.back().get());
    EXPECT_FALSE(drive->CanMoveForward());
    EXPECT_LT(SpeedKmh(*tank), 1) << "and stopped there with the stick still forward";
}

// Progress to the next point counts from the point behind: it is near 0 at the first point,
// although 15 m remain. A null point gives 0.
TEST_F(PathDriving, ProgressIsMeasuredAlongThePath) {
    engine::GameObject* second = path->pathPoints[1].get();
    // The tank stands at the first point, 15 m before the second.
    EXPECT_NEAR(drive->CalcProgressToNextPoint(second), 0, 0.6f);
    EXPECT_NEAR(drive->CalcProgressToPrevPoint(second), path->SegmentLength[1] + 15, 0.6f);
    EXPECT_EQ(drive->CalcProgressToNextPoint(nullptr), 0);
}

}  // namespace
}  // namespace combat::testing

namespace combat::testing {
namespace {

TEST_F(PathDriving, TurningRoundTakesFourSecondsOnTheSpotAndWaitsASecondBeforeTheNext) {
    auto* gun = tank->getComponent<Bulwark_TankGunController>();
    const float turret = gun->MainGun()->transform().eulerAngles().y;
    const engine::vec3 place = tank->transform().position();
    const float heading = Yaw(*tank);
    drive->ChangeDirection();
    EXPECT_TRUE(drive->ChangingDirection());
    Run(2);
    // Either side may be chosen for the turn, so only its size is checked.
    EXPECT_NEAR(std::abs(engine::DeltaAngle(heading, Yaw(*tank))), 90, 6) << "half way after 2 s at 45 degrees a second";
    Run(2.2);
    EXPECT_FALSE(drive->ChangingDirection());
    EXPECT_NEAR(std::abs(engine::DeltaAngle(heading, Yaw(*tank))), 180, 2) << "turned right round";
    EXPECT_LT(glm::distance(tank->transform().position(), place), 0.3f) << "on the spot";
    EXPECT_TRUE(drive->InvertDirection());
    EXPECT_NEAR(engine::DeltaAngle(turret, gun->MainGun()->transform().eulerAngles().y), 0, 2) << "the turret kept its heading";
    // This comes 4.2 s after the start. The turn itself takes 180 / 45 = 4 s, so only about 0.2 s
    // of the wait has passed; one more second makes it enough.
    drive->ChangeDirection();
    EXPECT_FALSE(drive->ChangingDirection()) << "too soon after the last";
    Run(1);
    drive->ChangeDirection();
    EXPECT_TRUE(drive->ChangingDirection());
}

}  // namespace
}  // namespace combat::testing
