/*
 * Times how long drawing one frame of a fixed synthetic scene takes, at three quality levels, with
 * and without static batching. MeasureFrames opens one display for the whole run, then gives each
 * of the six combinations a world of its own, which BuildYard fills with the same scene. Each
 * world is advanced once and then captured 30 times, and the median goes into the readings. The
 * batched runs also report a draw count, so a change in time can be set against a change in draws.
 */
#include "Figure.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Environment.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/Sun.h"

#include <chrono>
#include <cstdlib>
#include <random>

namespace {
using namespace engine;

/// A yard of 400 static props around a camera at tank height, with smoke and sparks.
void BuildYard(World& world) {
    GameObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({50, 35, 0});
    sun.addComponent<Sun>();
    GameObject& eye = world.createObject("Camera");
    eye.addComponent<Camera>().fieldOfView = 50;
    eye.transform().setPosition({0, 5, -12});
    eye.transform().lookAt({0, 1, 10});
    GameObject& yard = world.createObject("Yard");
    auto ground = std::make_shared<Material>(Color::FromHex("#7C8F5A"));
    auto wood = std::make_shared<Material>(Color::FromHex("#A47A4C"));
    auto addRenderer = [](GameObject& o, MeshPtr mesh, MaterialPtr material) {
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = std::move(mesh);
        r.sharedMaterials = {std::move(material)};
        r.isStatic = true;
    };
    addRenderer(yard.createChild("Ground"), Primitives::Plane(600, 30), ground);
    // The fixed seed gives every world the same layout, so the quality levels and the batched and
    // plain runs are compared on identical scenes. Each crate takes three draws in order, x, z and
    // yaw; adding or reordering one moves the crates that follow.
    std::minstd_rand random(7);
    std::uniform_real_distribution<float> place(-150, 150);
    const auto crate = Primitives::Box({2, 2, 2});
    for (int i = 0; i < 400; ++i) {
        GameObject& o = yard.createChild("Crate");
        o.transform().setPosition({place(random), 1, place(random)});
        o.transform().setEulerAngles({0, place(random), 0});
        addRenderer(o, crate, wood);
    }
    for (int i = 0; i < 3; ++i) {
        GameObject& smoke = world.createObject("Smoke");
        smoke.transform().setPosition({-6.0f + 6.0f * static_cast<float>(i), 0.5f, 15});
        smoke.transform().setEulerAngles({-90, 0, 0});
        auto& p = smoke.addComponent<ParticleSystem>();
        p.looping = true;
        p.rateOverTime = 40;
        p.startLifetime = {2, 3};
        p.startColor = Color(0.5f, 0.5f, 0.5f, 0.6f);
        p.endColor = Color(0.8f, 0.8f, 0.8f, 0);
    }
}

/// Milliseconds to draw one 1280 x 720 frame of the yard at a quality level, the median of 30.
std::vector<figures::Reading> MeasureFrames() {
    // With neither an SDL driver chosen nor an X display present, drawing goes offscreen. This has
    // to be set before the Display below is made, and a driver the caller has set is kept.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    Display display({.width = 1280, .height = 720});
    std::vector<figures::Reading> readings;
    for (auto [quality, name] : {std::pair{RenderQuality::High, "render_frame_high"},
                                 {RenderQuality::Medium, "render_frame_medium"},
                                 {RenderQuality::Low, "render_frame_low"}}) {
        for (bool batched : {false, true}) {
            World world;
            auto& renderer = world.addSystem<RenderSystem>(world);
            renderer.setQuality(quality);
            BuildYard(world);
            // Batching is given the Yard object, so it has to follow BuildYard; the smoke objects
            // are created outside Yard and are not part of what is passed.
            if (batched) StaticBatching::Combine(*world.find("Yard"));
            FrameLoop loop(world, &display);
            loop.advance(1);
            std::vector<double> times;
            for (int i = 0; i < 30; ++i) {
                const auto start = std::chrono::steady_clock::now();
                (void)loop.screenshot();  // reading the pixels back waits for the frame to finish
                times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            }
            std::sort(times.begin(), times.end());
            // With 30 sorted times the index is 15, the 16th smallest, so a few slow frames hardly
            // shift the result.
            readings.push_back({std::string(name) + (batched ? "_batched" : ""), times[times.size() / 2], "ms"});
            if (batched)
                readings.push_back(
                    {std::string(name) + "_batched_draws", static_cast<double>(renderer.lastFrame().drawCalls), "draws"});
            world.destroyAll();
        }
    }
    return readings;
}

}  // namespace

TL_FIGURE("render_frame",
          "milliseconds to draw a yard of 400 props with smoke at 1280x720, by quality, with and without batching",
          MeasureFrames);
