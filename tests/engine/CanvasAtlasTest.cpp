// The interface's pictures reach the screen however far down the atlas they were placed after the first frame.
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/FrameLoop.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace engine {
namespace {

/// The canvas's reference size, where its units are pixels.
constexpr int kWidth = 1280, kHeight = 720;

std::vector<std::uint8_t> Solid(int width, int height, std::array<std::uint8_t, 4> rgba) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = rgba[i % 4];
    return pixels;
}

/// A world with a canvas on the open window.
struct CanvasWorld {
    explicit CanvasWorld(Display& display) : canvas(world.addSystem<CanvasSystem>(world)), loop(world, &display) {
        World::setCurrent(&world);
        canvas.setScreenSize({kWidth, kHeight});
        canvas.addAssetFolder(TREADLINE_SOURCE_DIR "/assets");
        root = &world.createObject("Canvas");
        root->addComponent<Canvas>();
    }
    ~CanvasWorld() {
        world.destroyAll();
        World::setCurrent(nullptr);
    }

    /// A picture 32 pixels square centred `at` from the screen's centre.
    void picture(const std::string& sprite, vec2 at) {
        GameObject& o = root->createChild(sprite);
        RectTransform& r = o.addComponent<RectTransform>();
        r.setSizeDelta({32, 32});
        r.setAnchoredPosition(at);
        o.addComponent<Image>().setSprite(sprite);
    }

    World world;
    CanvasSystem& canvas;
    FrameLoop loop;
    GameObject* root = nullptr;
};

/// The colour at a point of the canvas, (0, 0) being the screen's centre and y up.
std::array<int, 3> ColourAt(const Picture& shot, vec2 at) {
    const auto* p = shot.pixel(kWidth / 2 + static_cast<int>(at.x), kHeight / 2 - static_cast<int>(at.y));
    return {p[0], p[1], p[2]};
}

class CanvasAtlas : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        try {
            display = std::make_unique<Display>(DisplayOptions{.width = kWidth, .height = kHeight, .samples = 0});
        } catch (const std::exception& error) {
            GTEST_SKIP() << error.what();
        }
    }
    std::unique_ptr<Display> display;
};

TEST_F(CanvasAtlas, PicturesAddedAfterTheFirstFrameShowBesideTheFirstOnes) {
    CanvasWorld ui(*display);
    const auto add = [&](const std::string& name, int width, int height, std::array<std::uint8_t, 4> rgba) {
        return ui.canvas.sprites().add(name, width, height, Solid(width, height, rgba).data()).has_value();
    };
    using Rgb = std::array<int, 3>;
    const vec2 redAt{-64, 0}, greenAt{0, 0}, blueAt{64, 0};
    add("Red", 8, 8, {255, 0, 0, 255});
    ui.picture("Red", redAt);
    ASSERT_EQ(ColourAt(ui.loop.screenshot(), redAt), (Rgb{255, 0, 0}));

    // Too wide for the first shelf, so on a shelf of its own below: only its rows go.
    add("Green", SpriteAtlas::kSize - 8, 8, {0, 255, 0, 255});
    ui.picture("Green", greenAt);
    Picture shot = ui.loop.screenshot();
    EXPECT_EQ(ColourAt(shot, redAt), (Rgb{255, 0, 0}));
    EXPECT_EQ(ColourAt(shot, greenAt), (Rgb{0, 255, 0}));

    // A tall picture pushes the next one far below the rows that the first frames needed.
    const int tall = SpriteAtlas::kSize / 2;
    add("Tall", 8, tall, {255, 255, 0, 255});
    ASSERT_TRUE(add("Blue", SpriteAtlas::kSize - 40, 8, {0, 0, 255, 255}));
    ASSERT_GT(ui.canvas.sprites().usedRows(), tall);
    ui.picture("Blue", blueAt);
    shot = ui.loop.screenshot();
    EXPECT_EQ(ColourAt(shot, redAt), (Rgb{255, 0, 0}));
    EXPECT_EQ(ColourAt(shot, greenAt), (Rgb{0, 255, 0}));
    EXPECT_EQ(ColourAt(shot, blueAt), (Rgb{0, 0, 255}));
}

}  // namespace
}  // namespace engine
