/*
 * Gives each test its own world and assets, makes them the current ones, and steps frames and
 * input together. Tests build objects from template text with Make, feed input, call Run and then
 * look at the result.
 */
#pragma once

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/assets/YamlFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <string>

namespace ui::testing {

/// A world over the shipped assets, stepped at 60 frames a second, with fresh input.
class HudFixture : public ::testing::Test {
protected:
    HudFixture() : assets(TREADLINE_SOURCE_DIR "/assets") {
        engine::World::setCurrent(&world);
        engine::Assets::setCurrent(&assets);
        engine::Input::reset();
    }
    ~HudFixture() override {
        // Objects go first, while the world and assets they may use are still current.
        world.destroyAll();
        engine::Input::reset();
        engine::Assets::setCurrent(nullptr);
        engine::World::setCurrent(nullptr);
    }

    void Run(double seconds) {
        // Adding a half rounds to the nearest frame: 0.35 s gives 21, and anything under 1/120 s
        // gives none.
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            world.frame(1.0 / 60, false);
            // Input ends its frame after the world's, so what a test feeds before Run is there for
            // the first frame.
            engine::Input::endFrame(1.0 / 60);
        }
    }

    /// Makes and wakes a tree written as a template.
    engine::GameObject& Make(const std::string& yaml, engine::GameObject* parent = nullptr) {
        auto parsed = engine::Template::Parse(engine::ReadYamlText(yaml, "Test.yaml"), "Test.yaml", assets);
        return parsed->instantiate(world, parent);
    }

    engine::World world;
    engine::Assets assets;
};

}  // namespace ui::testing
