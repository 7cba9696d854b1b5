/*
 * Counts the draw calls of one frame at two quality levels and takes the difference as the number
 * of draws into the shadow map. A helper builds a complete world with sun, camera and a two-level
 * model for each count, so no scene objects carry over; only the display is shared.
 */
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/FrameLoop.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sun.h"

#include <gtest/gtest.h>

#include <memory>

namespace engine {
namespace {

/// Draw calls of one frame of a model with two levels of detail, at a quality level.
int DrawCalls(Display& display, RenderQuality quality) {
    World world;
    auto& renderer = world.addSystem<RenderSystem>(world);
    renderer.setQuality(quality);
    GameObject& sun = world.createObject("Sun");
    sun.transform().setEulerAngles({50, 30, 0});
    sun.addComponent<Sun>();
    GameObject& eye = world.createObject("Camera");
    eye.addComponent<Camera>();
    eye.transform().setPosition({0, 2, -8});
    eye.transform().lookAt({0, 0.5f, 0});
    GameObject& model = world.createObject("Model");
    auto& lod = model.addComponent<LodGroup>();
    for (int level = 0; level < 2; ++level) {
        GameObject& o = model.createChild(level == 0 ? "Body_LOD0" : "Body_LOD1");
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = Primitives::Box({2, 1, 3});
        r.sharedMaterials = {std::make_shared<Material>(Color(0.5f, 0.6f, 0.4f, 1))};
        LodGroup::Level shown;
        // The thresholds fall from 0.1 to 0, so the second level has no lower limit and the model
        // does not vanish when small.
        shown.screenRelativeHeight = level == 0 ? 0.1f : 0.0f;
        shown.objects.emplace_back(&o);
        lod.levels.push_back(std::move(shown));
    }
    // The screenshot is taken for the frame it renders; the picture itself is dropped.
    FrameLoop loop(world, &display);
    (void)loop.screenshot();
    const int calls = renderer.lastFrame().drawCalls;
    // The objects go while the renderer and the frame loop still exist. The count was copied out
    // beforehand.
    world.destroyAll();
    return calls;
}

TEST(ShadowLod, OnlyTheShownLevelOfDetailCastsAShadow) {
    std::unique_ptr<Display> display;
    try {
        display = std::make_unique<Display>(DisplayOptions{.width = 160, .height = 90});
    } catch (const std::exception& error) {
        // Returns from the test, so a machine that cannot open a display skips it, and the pointer
        // is set whenever the code below runs.
        GTEST_SKIP() << error.what();
    }
    // The lowest quality draws no shadow map; the difference is the shadow map's own draws.
    const int low = DrawCalls(*display, RenderQuality::Low);
    const int high = DrawCalls(*display, RenderQuality::High);
    EXPECT_EQ(low, 1) << "one level shown in the picture";
    // If both levels cast shadows, the difference would be 2.
    EXPECT_EQ(high - low, 1) << "and only that level in the shadow map";
}

}  // namespace
}  // namespace engine
