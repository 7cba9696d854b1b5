/*
 * Builds a small battle world for tests and steps it by hand, so that nothing moves between calls.
 * Construction makes this fixture's world and assets the current ones for the whole program, and
 * destruction takes them back, so only one fixture can be in use at a time. A test calls
 * BuildGround first, because it sets the slope that Spawn places tanks by, and then lets frames
 * pass with Run or Hold.
 */
#pragma once

#include "combat/aim/Bulwark_MainCamera.h"
#include "combat/tank/Bulwark_UIDragController.h"
#include "combat/tank/Bulwark_UIMobileButtons.h"
#include "combat/tank/FreeDrivePhase.h"
#include "combat/tank/PlayerPathTankController.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "platform/relay/RelayObjects.h"

#include <gtest/gtest.h>

#include <string>

namespace combat::testing {

/// A proving ground from the shipped assets: a flat plain (or a slope rising along +z), the input merger, the battle
/// camera and a battle that is on, stepped at a chosen frame rate.
class TankFixture : public ::testing::Test {
protected:
    TankFixture() : assets(TREADLINE_SOURCE_DIR "/assets") {
        engine::World::setCurrent(&world);
        engine::Assets::setCurrent(&assets);
        engine::Input::reset();
    }
    ~TankFixture() override {
        // The objects go first, while the world and the assets are still current for code that
        // runs as they are destroyed.
        world.destroyAll();
        engine::Input::reset();
        engine::Assets::setCurrent(nullptr);
        engine::World::setCurrent(nullptr);
    }

    void BuildGround(float slopeDegrees = 0) {
        const engine::quat slope = engine::EulerRotation({-slopeDegrees, 0, 0});
        engine::GameObject& ground = world.createObject("Ground");
        // The box is 2 thick and centred 1 below, so its top passes through the origin. Along the
        // slope it reaches from -50 to 350.
        ground.transform().setPositionAndRotation(slope * engine::vec3(0, -1, 150), slope);
        ground.addComponent<engine::BoxCollider>().setSize({400, 2, 400});
        phase = &world.createObject("Battle").addComponent<FreeDrivePhase>();
        engine::GameObject& controls = world.createObject("Controls");
        merger = &controls.addComponent<Bulwark_UIMobileButtons>();
        merger->SetAimingDrag(&controls.addComponent<Bulwark_UIDragController>());
        engine::GameObject& rig = world.createObject("MainCamera");
        rig.createChild("pivot").addComponent<engine::Camera>();
        camera = &rig.addComponent<Bulwark_MainCamera>();
        camera->orbitHeight = 3.5f;  // as the arenas place it
        camera->orbitDistance = 11;
        groundSlope = slope;
    }

    engine::GameObject& Spawn(const std::string& templatePath, engine::vec3 position = engine::vec3(0)) {
        auto tank = assets.load<engine::Template>(templatePath);
        EXPECT_TRUE(tank) << templatePath;
        // The position is given on the ground's own plane and turned with it. On a 10 degree slope
        // (0, 0, 30) lands near (0, 5.2, 29.5), then rises 0.05 straight up.
        return tank->instantiate(world, groundSlope * position + engine::vec3(0, 0.05f, 0), groundSlope);
    }

    void Run(double seconds) {
        // Rounds to the nearest whole frame, so a product just under a whole number loses none:
        // 0.2 s at 60 gives 12.
        const int frames = static_cast<int>(seconds * fps + 0.5);
        for (int i = 0; i < frames; ++i) {
            world.frame(1.0 / fps, false);
            engine::Input::endFrame(1.0 / fps);
        }
    }
    void Hold(engine::Key key, double seconds) {
        engine::Input::feedKey(key, true);
        Run(seconds);
        // The release is fed after the last frame, so components first meet it in the next Run.
        engine::Input::feedKey(key, false);
    }

    static float SpeedKmh(const engine::GameObject& tank) {
        // Metres per second to km/h, with vertical motion included: 10 m/s gives 36.
        return glm::length(tank.getComponent<engine::Rigidbody>()->velocity()) * 3.6f;
    }
    static float Yaw(const engine::GameObject& tank) { return tank.transform().eulerAngles().y; }

    // Declared before the objects that refer to it, so it is destroyed after them.
    engine::World world;
    engine::Assets assets;
    /// Networked objects (bullets) made with no relay, as in a scene played alone.
    platform::relay::RelayObjects objects{world, nullptr};
    double fps = 60;
    engine::quat groundSlope{1, 0, 0, 0};
    // These three are null until BuildGround fills them, and the world owns what they point to.
    FreeDrivePhase* phase = nullptr;
    Bulwark_UIMobileButtons* merger = nullptr;
    Bulwark_MainCamera* camera = nullptr;
};

/// Every tank model the art team made.
inline const std::vector<std::string>& AllModels() {
    static const std::vector<std::string> models{"BasiliskTank", "BulwarkTank", "CitadelTank", "HalberdTank", "HornetTank",
                                                 "KestrelTank",  "LancerTank",  "LynxTank",    "MartenTank",  "MonolithTank",
                                                 "ObeliskTank",  "PikeTank",    "RampartTank", "WardenTank",  "WraithTank"};
    return models;
}

}  // namespace combat::testing
