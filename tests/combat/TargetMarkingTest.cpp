/*
 * Checks when an enemy is marked, when it counts as visible and how the view is drawn toward it.
 * Marks and outlines are read after frames have run, since the finder on the camera rig works as
 * the world steps. IsVisible answers at once for the present state, while IsVisibleLately may
 * repeat an answer from the same frame or the one before. The tests steer the view through the
 * camera's orbit values, or block it with a wall.
 */
#include "TankFixture.h"

#include "combat/aim/BaseTankAnimation.h"
#include "combat/aim/EnemyFinder.h"
#include "engine/render/Outline.h"

namespace combat::testing {
namespace {

/// The player's tank at the origin facing +z, an enemy 30 m ahead, and the view lowered onto the enemy's hull.
class TargetMarking : public TankFixture {
protected:
    void SetUp() override {
        BuildGround();
        player = &Spawn("Tanks/BulwarkTank/PlayerBulwarkTank");
        enemy = &Spawn("Tanks/WardenTank/BotWardenTank", {0, 0, 30});
        // The finder needs the camera that BuildGround made, so it is added after it. At 60 frames
        // a second, 150 frames pass before the view is lowered and 30 more before a test begins.
        camera->gameObject().addComponent<EnemyFinder>().SetGameCamera(camera->Cam());
        Run(2.5);
        camera->orbitY = 3.5f;
        Run(0.5);
    }
    BaseTankAnimation& Visuals(engine::GameObject& tank) { return *tank.getComponent<BaseTankAnimation>(); }
    bool Outlined(engine::GameObject& tank) { return tank.getComponent<engine::Outline>()->shown(0); }

    engine::GameObject* player = nullptr;
    engine::GameObject* enemy = nullptr;
};

TEST_F(TargetMarking, TheEnemyUnderTheCentreIsOutlinedUntilTheViewLeavesIt) {
    EXPECT_TRUE(Visuals(*enemy).Selected());
    EXPECT_TRUE(Outlined(*enemy));
    EXPECT_FALSE(Outlined(*player)) << "never the player's own tank";
    const engine::vec3 aim = Visuals(*enemy).CenterPosition();
    EXPECT_LT(std::abs(aim.x), 1) << "the aim point is the spot under the centre, from the tank's position";
    EXPECT_GT(aim.y, 0.3f);
    // Swings the view far to the side; the mark and the outline must both be gone 12 frames later.
    camera->orbitX = 60;
    Run(0.2);
    EXPECT_FALSE(Visuals(*enemy).Selected());
    EXPECT_FALSE(Outlined(*enemy));
}

TEST_F(TargetMarking, AnAllyUnderTheCentreIsNeverMarkedEvenOnceThePlayersTankIsGone) {
    enemy->getComponent<PathTankController>()->pathIndex = 0;  // on the player's side now
    Run(0.2);
    EXPECT_FALSE(Visuals(*enemy).Selected());
    // With the player's tank gone, the finder must still know which side was being watched, or the
    // ally would be marked as an enemy.
    player->destroy();
    Run(0.5);
    EXPECT_FALSE(Visuals(*enemy).Selected()) << "watching allies";
    EXPECT_FALSE(Outlined(*enemy));
}

TEST_F(TargetMarking, AWallHidesTheEnemyFromTheFinderAndFromTheEye) {
    EXPECT_TRUE(Visuals(*enemy).IsVisible());
    engine::GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 2, 20});
    // The wall spans x from -6 to 6, y from -1 to 5 and z from 19.5 to 20.5. It crosses the
    // straight line to the enemy at z 30 and leaves no gap at the ground.
    wall.addComponent<engine::BoxCollider>().setSize({12, 6, 1});
    Run(0.2);
    EXPECT_FALSE(Visuals(*enemy).Selected());
    EXPECT_FALSE(Visuals(*enemy).IsVisible());
}

TEST_F(TargetMarking, TheEyeFollowsATankInAndOutOfCoverFrameAfterFrame) {
    BaseTankAnimation& visuals = Visuals(*enemy);
    engine::GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 2, 20});
    wall.addComponent<engine::BoxCollider>().setSize({12, 6, 1});
    // This is a copy, so moving the tank does not shift the steps built from it. A tank 20 to the
    // side is in the open: a line to it from the origin passes z 20 at x 13.3, well beyond the
    // wall's edge at 6.
    const engine::vec3 behind = enemy->transform().position();
    struct Step {
        engine::vec3 at;
        bool seen;
    };
    // Whichever sight saw the tank last is asked first; each answer is still the one for where the tank is now.
    for (const Step& step :
         {Step{behind, false}, Step{behind + engine::vec3(20, 0, 0), true}, Step{behind, false},
          Step{behind + engine::vec3(-20, 0, 0), true}, Step{behind + engine::vec3(-20, 0, 0), true}, Step{behind, false}}) {
        // No frame runs between the steps, so the answer must come from the position just set. The
        // repeated step asks twice from one spot and must get the same answer.
        enemy->transform().setPosition(step.at);
        EXPECT_EQ(visuals.IsVisible(), step.seen) << step.at.x;
    }
}

TEST_F(TargetMarking, TheDisplayLearnsOfCoverWithinTwoFramesAndOfAHideAtOnce) {
    BaseTankAnimation& visuals = Visuals(*enemy);
    // Turns a frame count into the seconds that Run expects. As fps is a double, 2 / 60 keeps its
    // fraction, and Run rounds it back to 2 frames.
    const auto frames = [this](int count) { Run(count / fps); };
    // Asking here settles the answer for this frame, which is why the wall added below does not
    // change it until frames have run.
    EXPECT_TRUE(visuals.IsVisibleLately());
    engine::GameObject& wall = world.createObject("Wall");
    wall.transform().setPosition({0, 2, 20});
    wall.addComponent<engine::BoxCollider>().setSize({12, 6, 1});
    EXPECT_FALSE(visuals.IsVisible());
    EXPECT_TRUE(visuals.IsVisibleLately()) << "the answer of this frame, however often it is asked";
    frames(2);
    EXPECT_FALSE(visuals.IsVisibleLately()) << "never older than the frame before";
    wall.destroy();
    frames(1);
    visuals.ChangeHideCount(1);
    EXPECT_FALSE(visuals.IsVisibleLately()) << "a hide counts in the frame it starts";
    visuals.ChangeHideCount(-1);
    frames(2);
    EXPECT_TRUE(visuals.IsVisibleLately());
}

TEST_F(TargetMarking, AHidingTankCannotBeSeenInTheOpen) {
    BaseTankAnimation& visuals = Visuals(*enemy);
    // The count goes 1, 2, 1, 0, and the tank is seen again only at 0. No frame runs in between,
    // so each change must take effect at once.
    visuals.ChangeHideCount(1);
    visuals.ChangeHideCount(1);
    EXPECT_FALSE(visuals.IsVisible());
    visuals.ChangeHideCount(-1);
    EXPECT_FALSE(visuals.IsVisible()) << "two hides need two ends";
    visuals.ChangeHideCount(-1);
    EXPECT_TRUE(visuals.IsVisible());
}

TEST_F(TargetMarking, TheAimAssistPullsTheViewOntoANearbyEnemy) {
    camera->orbitX = 6;  // the enemy a little left of the centre
    Run(0.2);
    // CenterPosition is an offset from the tank, so its position is added to get a point in the
    // scene.
    const engine::vec3 point = enemy->transform().position() + Visuals(*enemy).CenterPosition();
    auto offCentre = [&] {
        const engine::vec3 v = camera->Cam()->worldToViewportPoint(point);
        // The centre of the viewport is (0.5, 0.5) and depth is dropped, so a point at (0.6, 0.5)
        // is 0.1 off.
        return glm::distance(engine::vec2(v), engine::vec2(0.5f));
    };
    const float before = offCentre();
    // The pull is tried from close to the centre, as it is refused when the target is too far out.
    ASSERT_LT(before, 0.15f);
    for (int i = 0; i < 90; ++i) {
        // The pull is asked for again before each of the 90 frames, 1.5 s in all. From 0.1 off the
        // centre, the point would have to end within 0.03.
        EXPECT_TRUE(camera->AttractToTarget(point, enemy));
        Run(1.0 / fps);
    }
    RecordProperty("offCentreBefore", std::to_string(before));
    RecordProperty("offCentreAfter", std::to_string(offCentre()));
    EXPECT_LT(offCentre(), 0.3f * before) << "pulled toward the centre";
    EXPECT_FALSE(camera->AttractToTarget(point, player)) << "another target waits while the first is held";
    // Even the target being held is refused once the view has swung this far from it.
    camera->orbitX += 40;
    Run(0.2);
    EXPECT_FALSE(camera->AttractToTarget(point, enemy)) << "too far from the centre";
}

}  // namespace
}  // namespace combat::testing
