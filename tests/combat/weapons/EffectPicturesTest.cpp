/*
 * Each kind of battle effect is rendered and compared with a picture of the empty scene, to prove
 * that it is visible. The fixture builds a small world with sun, environment, camera and the
 * effects manager, and a frame loop moves it forward in virtual time. The test then plays,
 * photographs and stops one effect after another, and saves every picture under the build folder
 * for people to look at. Since one empty picture serves all kinds, each effect has to be gone
 * before the next starts. Where no display can be opened the test is skipped.
 */
#include "combat/effects/ManagerFX.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Environment.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/Picture.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace combat::testing {
namespace {

/// Every kind of battle effect as the effects manager shows it, drawn against the sky a moment after it starts.
class EffectPictures : public ::testing::Test {
protected:
    EffectPictures() : assets(TREADLINE_SOURCE_DIR "/assets") {
        engine::World::setCurrent(&world);
        engine::Assets::setCurrent(&assets);
    }
    void SetUp() override {
        try {
            // Creating the display throws on a machine that has none. That is a matter of the
            // environment and not of the effects, so the test is skipped with the reason instead
            // of failing.
            display = std::make_unique<engine::Display>(engine::DisplayOptions{.width = 480, .height = 320, .samples = 0});
        } catch (const std::exception& error) {
            GTEST_SKIP() << error.what();
        }
        world.addSystem<engine::RenderSystem>(world);
        loop = std::make_unique<engine::FrameLoop>(world, display.get());
        world.createObject("Sun").addComponent<engine::Sun>();
        world.createObject("Environment").addComponent<engine::Environment>();
        engine::GameObject& eye = world.createObject("Camera");
        eye.addComponent<engine::Camera>().fieldOfView = 50;
        eye.transform().setPosition({0, 3, -11});
        eye.transform().lookAt({0, 1.5f, 0});
        auto made = assets.load<engine::Template>("Effects/ManagerFX");
        fx = made->instantiate(world).getComponent<ManagerFX>();
    }
    // The objects go first, while the display they draw with still exists, and the loop goes
    // before the display whose pointer it holds. This also runs after a skipped SetUp, when loop
    // and display are still null and resetting them does nothing.
    void TearDown() override {
        world.destroyAll();
        loop.reset();
        display.reset();
        engine::Assets::setCurrent(nullptr);
        engine::World::setCurrent(nullptr);
    }
    engine::Picture After(double seconds) {
        // Advances in whole virtual steps until at least the given time has passed, so the result
        // does not depend on how fast the machine draws.
        for (double t = 0; t < seconds; t += loop->virtualStep()) loop->advance(loop->virtualStep());
        return loop->screenshot();
    }
    static int Changed(const engine::Picture& a, const engine::Picture& b) {
        int changed = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const auto* p = a.pixel(x, y);
                const auto* q = b.pixel(x, y);
                // The differences of the three colour channels are summed, and only a sum above 24
                // counts. A change of 8 in each channel is still ignored, one of 9 gives 27 and
                // counts, so faint variations do not pass for an effect.
                if (std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]) > 24) ++changed;
            }
        return changed;
    }

    engine::World world;
    engine::Assets assets;
    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::FrameLoop> loop;
    ManagerFX* fx = nullptr;
};

TEST_F(EffectPictures, EveryKindShowsSomething) {
    // Taken before any effect is played here, as the reference for every comparison below.
    const engine::Picture empty = After(0.2);
    const auto folder = std::filesystem::path(TREADLINE_BINARY_DIR) / "pictures" / "effects";
    std::filesystem::create_directories(folder);
    for (int kind = 0; kind < kEffectTypeCount; ++kind) {
        const auto type = static_cast<EffectTypes>(kind);
        // A shot points along the barrel, across the view; the rest stand on the ground.
        const engine::vec3 direction = type == EffectTypes::StandartShot ? engine::vec3(0, 90, 0) : engine::vec3(0);
        // The shot starts 2 units to the left and is turned by 90 degrees, so its flash runs
        // across the picture and not towards the camera.
        const int index =
            fx->PlayEffect(type, {type == EffectTypes::StandartShot ? -2.0f : 0.0f, 0, 0}, direction, 0, false, true);
        // Smoke is given 1.5 s to build up, while the other kinds are caught after 0.12 s, before
        // short ones have faded.
        const engine::Picture shown = After(type == EffectTypes::Smoke ? 1.5 : 0.12);
        shown.savePng(folder / (std::string(engine::EnumName(type)) + ".png"));
        EXPECT_GT(Changed(empty, shown), 80) << engine::EnumName(type) << " draws next to nothing";
        // Stopping without delay and running on for 0.1 s clears the picture. Otherwise leftovers
        // of this effect could push the next one over the limit of 80 pixels.
        fx->StopEffect(index, 0);
        After(0.1);
    }
}

}  // namespace
}  // namespace combat::testing
