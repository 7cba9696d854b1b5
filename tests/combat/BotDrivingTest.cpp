#include "TankFixture.h"

#include "combat/tank/BotNavPathController.h"
#include "combat/tank/BotPathTankController.h"
#include "engine/navigation/Navigation.h"

namespace combat::testing {
namespace {

/// A bot on the plain with the scene's destinations, its navigation built from the ground.
class BotDriving : public TankFixture {
protected:
    void BuildDestinations(std::vector<engine::vec3> places) {
        BuildGround();
        ASSERT_TRUE(engine::Navigation::Of(world).build(1u << 0));
        engine::GameObject& holder = world.createObject("BotDestinations");
        destinations = &holder.addComponent<BotNavPathController>();
        for (engine::vec3 at : places) {
            engine::GameObject& point = holder.createChild("Destination");
            point.transform().setPosition(at);
            destinations->pathPoints.emplace_back(&point);
        }
    }
    engine::GameObject& SpawnBot() {
        engine::GameObject& tank = Spawn("Tanks/WardenTank/BotWardenTank");
        bot = tank.getComponent<BotPathTankController>();
        return tank;
    }

    BotNavPathController* destinations = nullptr;
    BotPathTankController* bot = nullptr;
};

TEST_F(BotDriving, DrivesItsRouteToADestinationFacingItFromTheStart) {
    BuildDestinations({{40, 0, 40}});
    engine::GameObject& tank = SpawnBot();
    Run(0.1);
    ASSERT_TRUE(bot->HasRoute());
    EXPECT_NEAR(engine::DeltaAngle(45, Yaw(tank)), 0, 3) << "turned at once toward its first route";
    Run(12);
    EXPECT_EQ(bot->SimpleTankAiState(), SimpleTankAiStates::Moving);
    EXPECT_LT(glm::distance(tank.transform().position(), engine::vec3(40, 0, 40)), 12) << "drove most of the 57 m";
}

TEST_F(BotDriving, AtTheEndOfItsRouteItTurnsTowardANewOneBeforeDrivingOn) {
    BuildDestinations({{0, 0, 30}, {30, 0, 0}});
    engine::GameObject& tank = SpawnBot();
    bool turned = false;
    for (int i = 0; i < 25 * 60 && !turned; ++i) {
        Run(1.0 / fps);
        turned = bot->Turning();
    }
    ASSERT_TRUE(turned) << "reached an end and took a new route";
    const float heading = Yaw(tank);
    Run(0.7);
    EXPECT_LT(SpeedKmh(tank), 3) << "braked to a halt while it turns";
    EXPECT_GT(std::abs(engine::DeltaAngle(heading, Yaw(tank))), 20) << "turning at its own rate";
    Run(3);
    EXPECT_FALSE(bot->Turning());
    EXPECT_GT(SpeedKmh(tank), 3) << "and drives on";
}

TEST_F(BotDriving, PinnedAgainstAWallItsRouteDoesNotKnowItTakesANewRouteWithinSeconds) {
    BuildDestinations({{0, 0, 60}, {60, 0, 0}});
    engine::GameObject& tank = SpawnBot();
    Run(0.1);
    ASSERT_TRUE(bot->HasRoute());
    // Put up after the navigation mesh was cut, square across the bot's way.
    engine::GameObject& wall = world.createObject("Wall");
    wall.transform().setPositionAndRotation(
        tank.transform().position() + tank.transform().forward() * 10.0f + engine::vec3(0, 2, 0), tank.transform().rotation());
    wall.addComponent<engine::BoxCollider>().setSize({40, 4, 2});
    double seconds = 0;
    while (seconds < 12 && !bot->Turning()) {
        Run(1.0 / fps);
        seconds += 1.0 / fps;
    }
    EXPECT_TRUE(bot->Turning()) << "it drove into the wall and stays there";
    EXPECT_GT(seconds, 3) << "not before it has pushed in vain for a while";
}

TEST_F(BotDriving, WithNowhereToGoItStandsAndTriesAgain) {
    BuildDestinations({});
    // On a slope of 8 degrees, where a tank without its brakes would roll away.
    const engine::quat tilt = engine::EulerRotation({-8, 0, 0});
    engine::GameObject& slope = world.createObject("Slope");
    slope.transform().setPositionAndRotation({100, 5, 0}, tilt);
    slope.addComponent<engine::BoxCollider>().setSize({40, 2, 40});
    engine::GameObject& tank = assets.load<engine::Template>("Tanks/WardenTank/BotWardenTank")
                                   ->instantiate(world, slope.transform().transformPoint({0, 1.05f, 0}), tilt);
    bot = tank.getComponent<BotPathTankController>();
    Run(2);
    EXPECT_FALSE(bot->HasRoute());
    EXPECT_LT(SpeedKmh(tank), 0.1f);
    engine::GameObject& point = destinations->gameObject().createChild("Destination");
    point.transform().setPosition({0, 0, 50});
    destinations->pathPoints.emplace_back(&point);
    Run(0.1);
    EXPECT_TRUE(bot->HasRoute()) << "drew a destination again";
}

TEST_F(BotDriving, AStunnedBotBrakesStraight) {
    BuildDestinations({{0, 0, 80}});
    engine::GameObject& tank = SpawnBot();
    Run(5);
    ASSERT_GT(SpeedKmh(tank), 10);
    // Knocked off its course, it steers hard back toward its route, and is stunned in the middle of that.
    tank.transform().setRotation(engine::HeadingRotation(30));
    Run(0.05);
    bot->AddBlockController(3);
    const float heading = Yaw(tank);
    Run(2);
    EXPECT_LT(SpeedKmh(tank), 1);
    // The turn it was making dies away; a bot still steering would go round in a circle.
    // Without the hold on the steering it turns some 130 degrees; the dying turn itself takes about 30.
    EXPECT_LT(std::abs(engine::DeltaAngle(heading, Yaw(tank))), 45) << "no curve while held";
}

TEST_F(BotDriving, StopsInAZoneOfAnotherSideOrNobodysForACaptureButNeverInItsOwn) {
    BuildDestinations({{0, 0, 80}});
    SpawnBot();
    Run(0.5);
    ASSERT_EQ(bot->SimpleTankAiState(), SimpleTankAiStates::Moving);
    // With no difficulty settings the bot stops half the times: over many entries, about half of them.
    int stops = 0;
    for (int entry = 0; entry < 40; ++entry) {
        bot->SetMoveTimer();
        Run(1.0 / fps);
        bot->StopToCapture(-1, 6);
        if (bot->SimpleTankAiState() == SimpleTankAiStates::Waiting) {
            ++stops;
            Run(6.1);
            EXPECT_EQ(bot->SimpleTankAiState(), SimpleTankAiStates::Moving) << "waits the capture time, then drives on";
        }
    }
    EXPECT_GT(stops, 8);
    EXPECT_LT(stops, 32);
    for (int entry = 0; entry < 50; ++entry) {
        bot->StopToCapture(bot->pathIndex, 6);
        EXPECT_EQ(bot->SimpleTankAiState(), SimpleTankAiStates::Moving) << "its own side's point";
    }
}

}  // namespace
}  // namespace combat::testing
