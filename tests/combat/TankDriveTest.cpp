/*
 * Checks how tanks drive, from the numbers to the felt result. The first tests work out drive
 * stats, skill sums and engine torque without a world. The rest build a ground, spawn tanks, feed
 * keys or call components, run the world for a set time and then read speed, pose, wheels, tracks,
 * dust or camera. Most let the tank settle on its springs first, because a reading taken while it
 * still drops would mix with the motion under test.
 */
#include "TankFixture.h"

#include "combat/aim/BaseTankAnimation.h"
#include "combat/damage/BaseDamageHandler.h"
#include "combat/tank/Bulwark_GroundMaterials.h"
#include "combat/tank/Bulwark_TankController.h"
#include "combat/tank/Bulwark_WheelCollider.h"
#include "combat/tank/TankDriveRecord.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace combat::testing {
namespace {

// Half speeds round to the even number, so 42.5 gives 42 and 43.5 gives 44. With both skills, 40 *
// 1.1 + 3 = 47. A skill of another kind changes nothing, however large its values are.
TEST(TankDriveStats, TakeTheRecordAndTheSkills) {
    struct Case {
        float speed;
        std::vector<SkillParam> skills;
        float maxSpeed;
    };
    const SkillParam addThree{static_cast<int>(SkillType::IncMovingSpeed), 3, 0};
    const SkillParam tenPercent{static_cast<int>(SkillType::IncMovingSpeed), 0, 0.1f};
    const SkillParam otherKind{static_cast<int>(SkillType::IncDamage), 50, 1};
    for (const auto& [speed, skills, maxSpeed] :
         {Case{42.5f, {}, 42}, Case{43.5f, {}, 44}, Case{40, {addThree, tenPercent}, 47}, Case{40, {otherKind}, 40}}) {
        TankDriveRecord record;
        record.speed = speed;
        EXPECT_EQ(TankDriveStats::From(record, skills, 45).maxSpeed, maxSpeed)
            << speed << " km/h, " << skills.size() << " skills";
    }
}

TEST(TankDriveStats, ABotKeepsItsTemplatesTurnAroundAndItsRecordsReverse) {
    TankDriveRecord record;
    record.backwardSpeedPercent = 0.5f;
    record.rotationSpeed = 70;
    const TankDriveStats bot = TankDriveStats::From(record, {}, 45);
    EXPECT_FLOAT_EQ(bot.changeDirectionSpeed, 45);
    EXPECT_FLOAT_EQ(bot.backwardSpeedPercent, 0.5f);
    EXPECT_FLOAT_EQ(bot.rotationSpeed, 70);
    EXPECT_FLOAT_EQ(bot.brakeTorque, record.engineTorque);
    const std::vector<SkillParam> skills{{static_cast<int>(SkillType::IncTurningSpeed), 5, 0.2f},
                                         {static_cast<int>(SkillType::IncReverseSpeed), 0.1f, 0}};
    const TankDriveStats player = TankDriveStats::From(record, skills, 45);
    EXPECT_FLOAT_EQ(player.changeDirectionSpeed, 45 * 1.2f + 5);
    EXPECT_FLOAT_EQ(player.backwardSpeedPercent, 0.6f);
}

// A skill takes three floats: kind, flat part and multiplier part. Seven floats leave a rest of
// one, so the conversion returns no list at all, while an empty input is valid and returns an
// empty list.
TEST(SkillParam, AFlatListMustHoldWholeSkills) {
    EXPECT_FALSE(SkillParam::ConvertToParams(std::vector<float>(7, 1)));
    EXPECT_TRUE(SkillParam::ConvertToParams({})->empty());
    const std::vector<SkillParam> skills{{1, 2, 0}, {1, 3, 0}, {1, 0, 0.1f}};
    const auto back = SkillParam::ConvertToParams(SkillParam::ConvertToObjects(skills));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 3u);
    EXPECT_FLOAT_EQ((*back)[1].addParam, 3);
    // The flat parts add up to 2 + 3 + 0 = 5. The multiplier starts from 1 and gains the 0.1 of
    // the last skill, so a tank without skills keeps its base value.
    const SkillSums sums = SkillParam::CalcValue(*back, SkillType::IncMovingSpeed);
    EXPECT_FLOAT_EQ(sums.add, 5);
    EXPECT_FLOAT_EQ(sums.mul, 1.1f);
}

// The curve is smooth and not a straight line. At 54 of 60 km/h the ratio is 0.9, and 1 - (3 *
// 0.81 - 2 * 0.729) = 0.028, where a straight line would leave 0.1. Above the top speed the factor
// stays at 0 and never turns negative.
TEST(EngineTorque, EasesFromFullAtRestToNoneAtTopSpeed) {
    for (auto [speed, factor] : {std::pair{0.0f, 1.0f}, {30.0f, 0.5f}, {54.0f, 0.028f}, {60.0f, 0.0f}, {80.0f, 0.0f}})
        EXPECT_NEAR(EngineTorqueFactor(speed, 60), factor, 1e-3f) << speed << " km/h";
}

class EveryTank : public TankFixture, public ::testing::WithParamInterface<std::tuple<std::string, int>> {};

// The feel of driving: every model reaches its stated speed, stops when the stick is let go and then rests
// without a tremble, at both frame rates a player may have.
TEST_P(EveryTank, ReachesItsSpeedThenStopsAndRestsStill) {
    const auto& [model, rate] = GetParam();
    // The frame rate has to be set before the first Run, which steps the world by it.
    fps = rate;
    BuildGround();
    engine::GameObject& tank = Spawn("Tanks/" + model + "/Player" + model);
    Run(2.5);  // settles on its springs while the engine starts
    EXPECT_LT(SpeedKmh(tank), 0.05f) << "at rest before driving";

    const float stated = tank.getComponent<PlayerPathTankController>()->MaxSpeed();
    Hold(engine::Key::W, 6);
    RecordProperty("speedAfterSixSeconds", std::to_string(SpeedKmh(tank)));
    // Read straight after the hold, before a frame without the key can slow the tank.
    EXPECT_NEAR(SpeedKmh(tank), stated, 0.15f * stated) << "within 15% of its speed after 6 s";
    EXPECT_GT(tank.transform().position().z, 25) << "and drove straight ahead";
    EXPECT_LT(std::abs(tank.transform().position().x), 1.5f);

    Run(1.5);  // coasts for at most the auto-brake delay, then stops dead
    EXPECT_LT(SpeedKmh(tank), 0.05f);
    // Rest is checked twice over. The position after two more seconds catches a slow slide, and
    // the speed catches a tremble that leaves the tank in the same place.
    const engine::vec3 stopped = tank.transform().position();
    Run(2);
    RecordProperty("creepAtRest", std::to_string(glm::length(tank.transform().position() - stopped)));
    EXPECT_LT(glm::length(tank.transform().position() - stopped), 0.01f) << "no creep";
    EXPECT_LT(SpeedKmh(tank), 0.05f) << "no jitter at rest";
}

INSTANTIATE_TEST_SUITE_P(AtThirtyAndSixtyFrames, EveryTank,
                         ::testing::Combine(::testing::ValuesIn(AllModels()), ::testing::Values(30, 60)), [](const auto& info) {
                             // The test framework needs a unique name of letters, digits and
                             // underscores for each combination, so the model and the rate are
                             // joined by an underscore.
                             return std::get<0>(info.param) + "_" + std::to_string(std::get<1>(info.param));
                         });

class PlayerTank : public TankFixture {
protected:
    engine::GameObject& SpawnBulwark(engine::vec3 at = engine::vec3(0)) {
        return Spawn("Tanks/BulwarkTank/PlayerBulwarkTank", at);
    }
    /// A tank on the plain that settled, then drove ahead for a second and a half and was let go.
    engine::GameObject& DrivenBulwark() {
        // Builds the ground itself, so a caller must not build it again. No frame runs after the
        // key is released, so the tank is still rolling when it is returned.
        BuildGround();
        engine::GameObject& tank = SpawnBulwark();
        Run(1);
        engine::Input::feedKey(engine::Key::W, true);
        Run(1.5);
        engine::Input::feedKey(engine::Key::W, false);
        return tank;
    }
};

TEST_F(PlayerTank, GripsAndDragsAsItsGroundSaysAndRaisesDustWhileItsTracksTurn) {
    BuildGround();
    // A patch of mud beside the plain, which the shipped ground list does not name; the test names it.
    auto grounds = Bulwark_GroundMaterials::Instance();
    // The values are, in order, the forward grip, the sideways grip, the drag while driving and
    // the drag at rest. The list is shared by everyone who asks for the instance, so the entry is
    // taken off again at the end of the test.
    grounds->frictions.push_back({"TestMud", 0.5f, 0.4f, 0.1f, 0.9f, nullptr});
    engine::GameObject& mud = world.createObject("Mud");
    // The box is 2 high and centred at -0.99, which puts its top at 0.01. It spans 80 to 120
    // across, well away from the tank at the origin.
    mud.transform().setPosition({100, -0.99f, 0});
    auto& mudCollider = mud.addComponent<engine::BoxCollider>();
    mudCollider.setSize({40, 2, 40});
    mudCollider.setMaterial(engine::PhysicMaterial::Named("TestMud"));
    engine::GameObject& onEarth = SpawnBulwark();
    engine::GameObject& inMud = SpawnBulwark({100, 0, 0});
    // Both tanks come from the same prefab, and their dust is looked up by tank name. Without
    // names of their own the two could not be told apart.
    onEarth.setName("OnEarth");
    inMud.setName("InMud");
    Run(2.5);
    const auto wheel = [](engine::GameObject& tank) { return tank.getComponentInChildren<engine::WheelCollider>(); };
    EXPECT_EQ(wheel(inMud)->forwardFriction().stiffness, 0.5f);
    EXPECT_EQ(wheel(inMud)->sidewaysFriction().stiffness, 0.4f);
    EXPECT_FLOAT_EQ(wheel(inMud)->wheelDampingRate(), 0.9f) << "the drag of standing in mud";
    EXPECT_EQ(wheel(onEarth)->forwardFriction().stiffness, 1) << "ground that no entry names keeps the wheel's grip";
    // Ground without an entry is treated in two ways: the wheel's grip is left alone, but the drag
    // is taken from the first entry of the list.
    EXPECT_FLOAT_EQ(wheel(onEarth)->wheelDampingRate(), grounds->frictions.front().maximumDamp);

    // The dust is a root object of the world and not a child of its tank, so the search goes
    // through the roots. The cast on the last line gives both returns the same type, which a
    // lambda without a stated return type needs.
    const auto dustOf = [this](engine::GameObject& tank) {
        for (engine::GameObject* root : world.roots())
            if (root->name() == tank.name() + "WheelDust") return root->getComponentInChildren<engine::ParticleSystem>();
        return static_cast<engine::ParticleSystem*>(nullptr);
    };
    // The camera follows one of the two; the other stands far off.
    ASSERT_NE(camera->CurrentTank(), nullptr);
    engine::GameObject& near = *camera->CurrentTank();
    // The test does not assume which tank the camera picked. Both obey the same key, so the
    // distance to the camera is what separates the one with dust from the one without.
    engine::GameObject& far = &near == &onEarth ? inMud : onEarth;
    ASSERT_NE(dustOf(near), nullptr);
    EXPECT_FALSE(dustOf(near)->emissionEnabled()) << "no dust at rest";
    engine::Input::feedKey(engine::Key::W, true);
    Run(1.5);
    EXPECT_TRUE(dustOf(near)->emissionEnabled()) << "dust while the tracks turn near the camera";
    EXPECT_FALSE(dustOf(far)->emissionEnabled()) << "none far from the camera";
    EXPECT_FLOAT_EQ(wheel(onEarth)->wheelDampingRate(), grounds->frictions.front().minimumDamp);
    EXPECT_FLOAT_EQ(wheel(inMud)->wheelDampingRate(), 0.1f) << "the drag of driving in mud";
    engine::Input::feedKey(engine::Key::W, false);
    Run(3);
    EXPECT_FALSE(dustOf(near)->emissionEnabled()) << "the dust settles once the tracks stop";
    engine::Input::feedKey(engine::Key::W, true);
    Run(1.5);
    EXPECT_TRUE(dustOf(near)->emissionEnabled()) << "and rises again as they turn";
    engine::Input::feedKey(engine::Key::W, false);
    grounds->frictions.pop_back();
}

TEST_F(PlayerTank, EachWheelsModelSitsOnItsSuspensionAndTurnsWithItsTrack) {
    engine::GameObject& tank = DrivenBulwark();
    bool turned = false;
    bool sprung = false;
    for (Bulwark_WheelCollider* wheel : tank.getComponentsInChildren<Bulwark_WheelCollider>()) {
        engine::vec3 centre;
        engine::quat rotation;
        wheel->Collider()->getWorldPose(centre, rotation);
        const engine::GameObject* model = wheel->gameObject().children().front();
        ASSERT_EQ(model->name(), "Model");
        EXPECT_LT(glm::distance(model->transform().position(), centre), 1e-4f) << wheel->gameObject().name();
        // The collider's pose leaves out the rolling, which is added as a turn of wheelRotation
        // degrees about the wheel's own right axis. The factor order matters: the roll is applied
        // first, in the wheel's frame.
        const engine::quat expected = rotation * glm::angleAxis(glm::radians(wheel->wheelRotation), engine::kRight);
        // A quaternion and its negative are the same rotation, so the size of the dot product is
        // compared and not its sign.
        EXPECT_GT(std::abs(glm::dot(model->transform().rotation(), expected)), 1 - 1e-6f) << wheel->gameObject().name();
        // These two flags guard against an empty pass: a model that never moved would also match a
        // wheel that neither rolled nor sprang. One wheel that did is enough.
        turned = turned || std::abs(wheel->wheelRotation) > 90;
        sprung = sprung || glm::distance(wheel->transform().transformPoint(wheel->Collider()->center()), centre) > 0.01f;
    }
    EXPECT_TRUE(turned) << "the wheels rolled with the tank";
    EXPECT_TRUE(sprung) << "and hang below their colliders' centres";
}

TEST_F(PlayerTank, EachTracksEveryLevelOfDetailScrollsWithItsMiddleWheel) {
    engine::GameObject& tank = DrivenBulwark();
    // Gives the tank time to come to rest, so that the tracks are compared with wheels that no
    // longer turn.
    Run(3);
    const auto& drive = *tank.getComponent<Bulwark_TankController>();
    const auto expectScrolled = [&](const char* part, const std::vector<Bulwark_WheelCollider*>& wheels) {
        // Searches depth first and returns the first object of that name. It is a std::function
        // because a plain lambda cannot call itself by name.
        std::function<const engine::GameObject*(const engine::GameObject&)> find = [&](const engine::GameObject& o) {
            if (o.name() == part) return &o;
            for (const engine::GameObject* child : o.children())
                if (const engine::GameObject* found = find(*child)) return found;
            return static_cast<const engine::GameObject*>(nullptr);
        };
        const engine::GameObject* track = find(tank);
        ASSERT_NE(track, nullptr) << part;
        // With seven wheels the middle one is index 3. A wheel that has rolled 720 degrees scrolls
        // the texture by 0.72 times the multiplier.
        const float offset = wheels[wheels.size() / 2]->wheelRotation / 1000 * drive.trackScrollSpeedMultiplier;
        EXPECT_GT(std::abs(offset), 0.1f) << part << " rolled";
        const auto renderers = track->getComponentsInChildren<engine::MeshRenderer>(true);
        EXPECT_GE(renderers.size(), 3u) << part << ": every level of detail";
        for (engine::MeshRenderer* renderer : renderers) {
            const engine::vec2 scrolled = renderer->material().textureOffsetOf("_MainTex");
            // The levels must agree exactly, since any difference would show as a jump when one
            // replaces another. The match with the wheel is allowed a small tolerance.
            EXPECT_EQ(scrolled, renderers.front()->material().textureOffsetOf("_MainTex")) << part << ": all levels alike";
            EXPECT_NEAR(scrolled.x, offset, 0.01f) << part;
            EXPECT_EQ(scrolled.y, 0) << part;
        }
    };
    expectScrolled("TrackLeft", drive.LeftWheels());
    expectScrolled("TrackRight", drive.RightWheels());
}

TEST_F(PlayerTank, AWheelsModelTakenOffItsWheelStillFollowsIt) {
    BuildGround();
    engine::GameObject& tank = SpawnBulwark();
    Run(1);
    // Posed under its wheel for a second, then hung on the hull instead: the wheel must see the move and place the
    // model in the scene from then on, not in the frame of a parent it no longer has.
    Bulwark_WheelCollider& wheel = *tank.getComponentInChildren<Bulwark_WheelCollider>();
    // The reference is taken before the move, because afterwards the model is no longer among the
    // wheel's children.
    engine::GameObject& model = *wheel.gameObject().children().front();
    ASSERT_EQ(model.name(), "Model");
    model.setParent(&tank, true);
    engine::Input::feedKey(engine::Key::W, true);
    Run(1.5);
    engine::Input::feedKey(engine::Key::W, false);
    engine::vec3 centre;
    engine::quat rotation;
    wheel.Collider()->getWorldPose(centre, rotation);
    EXPECT_LT(glm::distance(model.transform().position(), centre), 1e-4f);
    const engine::quat expected = rotation * glm::angleAxis(glm::radians(wheel.wheelRotation), engine::kRight);
    EXPECT_GT(std::abs(glm::dot(model.transform().rotation(), expected)), 1 - 1e-6f);
    // Without real travel, a model left behind at its old place could still pass the checks above.
    EXPECT_GT(glm::distance(tank.transform().position(), engine::vec3(0)), 1) << "the tank drove off with it";
}

TEST_F(PlayerTank, AWheelHungUnderATallerFrameDropsItsModelByTheNewScale) {
    BuildGround();
    engine::GameObject& tank = SpawnBulwark();
    Run(1);
    // Posed under the hull for a second, then hung under a frame twice as tall: the model's drop in the wheel's frame
    // must halve, or it would hang twice as far below the collider's centre in the world.
    Bulwark_WheelCollider& wheel = *tank.getComponentInChildren<Bulwark_WheelCollider>();
    engine::GameObject& frame = tank.createChild("Frame");
    // A child's local offset is multiplied by its parent's scale, so under a height of 2 a drop of
    // 0.1 m in the world has to be stored as 0.05.
    frame.transform().setLocalScale({1, 2, 1});
    wheel.gameObject().setParent(&frame);
    Run(0.1);
    engine::vec3 centre;
    engine::quat rotation;
    wheel.Collider()->getWorldPose(centre, rotation);
    // With hardly any drop, the scaled and unscaled positions would coincide and the check below
    // would prove nothing.
    ASSERT_GT(wheel.Collider()->suspensionDrop(), 0.01f) << "a drop to scale";
    EXPECT_LT(glm::distance(wheel.gameObject().children().front()->transform().position(), centre), 1e-4f);
}

TEST_F(PlayerTank, TurnsOnTheSpot) {
    BuildGround();
    engine::GameObject& tank = SpawnBulwark();
    Run(2.5);
    const engine::vec3 start = tank.transform().position();
    const float before = Yaw(tank);
    Hold(engine::Key::D, 2);
    // DeltaAngle returns the shorter way round, so the turn must stay under 180 degrees to be read
    // correctly. Two seconds at 69 degrees a second make 138.
    const float turned = engine::DeltaAngle(before, Yaw(tank));
    RecordProperty("turnedInTwoSeconds", std::to_string(turned));
    // 69 degrees a second at full steer, less the slip of the tracks; a little more turns while it lets go.
    EXPECT_GT(turned, 100) << "turned right";
    EXPECT_LT(turned, 160);
    EXPECT_LT(glm::length(tank.transform().position() - start), 1.0f) << "on the spot";
    Run(1);
    EXPECT_LT(glm::length(tank.getComponent<engine::Rigidbody>()->angularVelocity()), 0.02f) << "and stops turning";
}

TEST_F(PlayerTank, BacksUpAtHalfEffort) {
    BuildGround();
    engine::GameObject& ahead = SpawnBulwark();
    engine::GameObject& back = SpawnBulwark({20, 0, 0});
    // Both tanks listen to the same keys, so control is switched to let one drive at a time. Each
    // then gets 1.5 s from a standstill, which makes the two speeds comparable.
    back.getComponent<PlayerPathTankController>()->SetCanControl(false);
    Run(2.5);
    Hold(engine::Key::W, 1.5);
    const float forward = SpeedKmh(ahead);
    Run(2);
    ahead.getComponent<PlayerPathTankController>()->SetCanControl(false);
    back.getComponent<PlayerPathTankController>()->SetCanControl(true);
    Hold(engine::Key::S, 1.5);
    // The dot product with the tank's own forward axis keeps the sign, so backing up comes out
    // negative. The factor 3.6 turns metres a second into km/h.
    const float reverse = glm::dot(back.getComponent<engine::Rigidbody>()->velocity(), back.transform().forward()) * 3.6f;
    EXPECT_LT(reverse, -3) << "backing up";
    EXPECT_LT(-reverse, 0.8f * forward) << "gathering speed more slowly than forward, " << forward << " km/h";
}

TEST_F(PlayerTank, ClimbsASlopeAndHoldsOnItWhenLetGo) {
    BuildGround(15);
    engine::GameObject& tank = SpawnBulwark();
    Run(2.5);
    // Uphill direction along the ground. Projecting positions on it measures the distance
    // travelled on the slope itself, not its shorter horizontal part.
    const engine::vec3 up = groundSlope * engine::kForward;
    const float start = glm::dot(tank.transform().position(), up);
    Hold(engine::Key::W, 6);
    EXPECT_GT(glm::dot(tank.transform().position(), up) - start, 15) << "climbed";
    Run(2);
    const engine::vec3 held = tank.transform().position();
    Run(3);
    EXPECT_LT(glm::length(tank.transform().position() - held), 0.02f) << "the brakes hold it on the slope";
}

TEST_F(PlayerTank, StandsStillUntilTheBattleIsOn) {
    BuildGround();
    // The same tank and the same key are tried on both sides of the switch, so only the phase can
    // explain the difference.
    phase->setEnabled(false);
    engine::GameObject& tank = SpawnBulwark();
    Run(2.5);
    Hold(engine::Key::W, 2);
    EXPECT_LT(SpeedKmh(tank), 0.05f);
    phase->setEnabled(true);
    Hold(engine::Key::W, 2);
    EXPECT_GT(SpeedKmh(tank), 5);
}

TEST_F(PlayerTank, IsHeldWhileStunned) {
    BuildGround();
    engine::GameObject& tank = SpawnBulwark();
    Run(2.5);
    // The first hold of 1 s lies wholly within the 1.5 s stun. The second begins with 0.5 s of it
    // left, which leaves about 1.5 s to pick up speed.
    tank.getComponent<PlayerPathTankController>()->AddBlockController(1.5f);
    Hold(engine::Key::W, 1);
    EXPECT_LT(SpeedKmh(tank), 0.05f) << "stunned";
    Hold(engine::Key::W, 2);
    EXPECT_GT(SpeedKmh(tank), 5) << "drives once the stun is over";
}

/// Records the state icons a tank's health bar is asked to show.
class StateIcons final : public engine::Component, public IStateIndicators {
public:
    void AddEnemyStateIndicator(float time, const std::string& name) override { shown.emplace_back(name, time); }
    std::vector<std::pair<std::string, float>> shown;
};

TEST_F(PlayerTank, AStunShowsOnTheTanksHealthBarWhenTheBattleScreenMadeOne) {
    BuildGround();
    engine::GameObject& tank = SpawnBulwark();
    Run(2.5);
    auto& icons = world.createObject("Bar").addComponent<StateIcons>();
    auto* handler = tank.getComponent<BaseDamageHandler>();
    ASSERT_NE(handler, nullptr);
    // The test hands over the bar itself, in the place of the battle screen. No frame runs before
    // the check, so the icon has to be requested within AddBlockController.
    handler->stateIndicators = &icons;
    tank.getComponent<PlayerPathTankController>()->AddBlockController(1.5f);
    ASSERT_EQ(icons.shown.size(), 1u);
    EXPECT_EQ(icons.shown[0], (std::pair<std::string, float>{"EnemyStun", 1.5f}));
}

TEST_F(PlayerTank, TheCameraFollowsFromBehindAndAbove) {
    BuildGround();
    engine::GameObject& tank = SpawnBulwark();
    Run(2.5);
    ASSERT_EQ(camera->CurrentTank(), &tank);
    Hold(engine::Key::W, 3);
    // The tank has driven along +z, so a camera behind it has a negative z offset.
    const engine::vec3 offset = camera->transform().position() - tank.transform().position();
    EXPECT_LT(offset.z, -5) << "behind";
    EXPECT_GT(offset.y, 2) << "above";
    // The orbit's height and distance are the two short sides of a right triangle, and the camera
    // sits at the end of the long one. The tolerance leaves room for its lag behind a moving tank.
    EXPECT_NEAR(glm::length(offset), std::hypot(camera->orbitHeight, camera->orbitDistance), 1.5f);
}

/// A movement stick held at one place.
class HeldStick final : public engine::Component, public IMovementJoystick {
public:
    float VerticalInput() const override { return vertical; }
    float HorizontalInput() const override { return 0; }
    float vertical = 0;
};

TEST_F(PlayerTank, TheMergedInputDrivesByTheStickOnItsHolderWhicheverStickThatIs) {
    BuildGround();
    engine::GameObject& first = world.createObject("Stick");
    first.addComponent<HeldStick>().vertical = 0.25f;
    engine::GameObject& second = world.createObject("OtherStick");
    second.addComponent<HeldStick>().vertical = -1;
    merger->SetJoystick(&first);
    // No frame runs between setting the stick and reading it, so the values come from the stick at
    // the moment of the call.
    EXPECT_EQ(merger->GetValues().controllingVertical, 0.25f);
    merger->SetJoystick(&second);
    EXPECT_EQ(merger->GetValues().controllingVertical, -1) << "another holder";
    second.getComponent<HeldStick>()->destroy();
    // The destroyed stick is given a frame to go. The holder stays set, so the stick added to it
    // below is found without another SetJoystick.
    Run(1.0 / fps);
    EXPECT_EQ(merger->GetValues().controllingVertical, 0) << "no stick, no drive";
    second.addComponent<HeldStick>().vertical = 0.5f;
    EXPECT_EQ(merger->GetValues().controllingVertical, 0.5f) << "a new stick on the same holder";
}

TEST_F(PlayerTank, TheBattleCameraIsLookedForAgainOnceItGoesOutOrEnds) {
    BuildGround();
    EXPECT_EQ(Bulwark_MainCamera::Of(world), camera);
    camera->gameObject().setActive(false);
    EXPECT_EQ(Bulwark_MainCamera::Of(world), nullptr) << "switched off";
    camera->gameObject().setActive(true);
    EXPECT_EQ(Bulwark_MainCamera::Of(world), camera) << "back on";
    camera->gameObject().destroy();
    // Gives the destroyed camera a frame to go before its successor is created.
    Run(1.0 / fps);
    engine::GameObject& rig = world.createObject("NextCamera");
    rig.createChild("pivot").addComponent<engine::Camera>();
    const Bulwark_MainCamera& next = rig.addComponent<Bulwark_MainCamera>();
    EXPECT_EQ(Bulwark_MainCamera::Of(world), &next) << "the one that took its place";
}

TEST_F(PlayerTank, OnePressOfZoomTogglesOnce) {
    BuildGround();
    SpawnBulwark();
    Run(2.5);
    // The drive, the gun and the camera each read the merged input in every frame.
    engine::Input::feedKey(engine::Key::Z, true);
    Run(1.0 / fps);
    EXPECT_TRUE(camera->ZoomState());
    // Further reads within the same frame must see the same press without toggling the zoom back.
    merger->GetValues();
    merger->GetValues();
    EXPECT_TRUE(camera->ZoomState());
    Run(0.5);
    EXPECT_TRUE(camera->ZoomState()) << "holding the key is still one press";
    engine::Input::feedKey(engine::Key::Z, false);
    // A release followed by a new press counts as a second press, and this one switches the zoom
    // off.
    Hold(engine::Key::Z, 0.1);
    EXPECT_FALSE(camera->ZoomState());
}

}  // namespace
}  // namespace combat::testing

namespace combat::testing {
namespace {

TEST_F(PlayerTank, ATankOnItsSideIsRightedAfterThreeSeconds) {
    BuildGround();
    engine::GameObject& tank = SpawnBulwark();
    Run(2.5);
    // Rolled by 90 degrees with a heading of 30, and dropped from a height of 2. The heading is
    // not zero, so righting the tank to a default pose would be noticed.
    tank.transform().setPositionAndRotation({0, 2, 0}, engine::EulerRotation({0, 30, 90}));
    Run(2.5);
    const float roll = tank.transform().eulerAngles().z;
    // Angles run from 0 to 360, so a roll between 60 and 300 is far from upright to either side.
    // At 2.5 s the wait is not over; one second later it is.
    EXPECT_GT(roll, 60) << "still lying on its side";
    EXPECT_LT(roll, 300);
    Run(1);
    EXPECT_NEAR(engine::DeltaAngle(0, tank.transform().eulerAngles().z), 0, 5) << "upright";
    EXPECT_NEAR(engine::DeltaAngle(30, Yaw(tank)), 0, 5) << "facing the way it lay";
    Run(2);
    EXPECT_LT(SpeedKmh(tank), 0.1f) << "and back on its tracks";
}

TEST_F(PlayerTank, TheCameraShakesInFadingCycles) {
    BuildGround();
    SpawnBulwark();
    Run(2.5);
    // A missing camera becomes a null pivot here, so the assertion reports it before anything is
    // read through it.
    engine::GameObject* pivot = camera->Cam() ? &camera->Cam()->gameObject() : nullptr;
    ASSERT_TRUE(pivot);
    ShakeParams shake;
    shake.offset = {0, 1, 0};
    // The delay is the length of one cycle and the time is how long the whole shake takes to fade.
    shake.delay = 0.2f;
    shake.time = 0.5f;
    camera->SetShakes({shake}, pivot);
    camera->Shake(ShakeTypes::OnShot);
    std::vector<float> strongest(4, 0);
    for (int frame = 0; frame < 48; ++frame) {
        const auto cycle = static_cast<std::size_t>(frame / 12);  // 0.2 s at 60 frames a second
        // The strongest offset of a cycle equals its strength, because the full offset is 1.
        strongest[cycle] = std::max(strongest[cycle], std::abs(pivot->transform().localPosition().y));
        Run(1.0 / fps);
    }
    // Strength falls in a line over 0.5 s and is taken at the start of each cycle: 1 - 0.2 / 0.5 =
    // 0.6, then 1 - 0.4 / 0.5 = 0.2. The fourth cycle would start at 0.6 s, after the end, so it
    // is still.
    for (auto [cycle, strength] : {std::pair{0, 1.0f}, {1, 0.6f}, {2, 0.2f}, {3, 0.0f}})
        EXPECT_NEAR(strongest[static_cast<std::size_t>(cycle)], strength, 0.1f) << "cycle " << cycle;
}

}  // namespace
}  // namespace combat::testing
