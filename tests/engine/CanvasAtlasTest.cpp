// The interface's pictures reach the screen however far down the atlas they were placed after the first frame, and
// what the canvas draws in batches, cut into pieces, looks as if every shape had been blended over the last.
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Display.h"
#include "engine/render/FrameLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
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

TEST_F(CanvasAtlas, BatchedAndOpaquePiecesLookAsShapesDrawnInOrder) {
    CanvasWorld ui(*display);
    ui.canvas.sprites().add("Red", 8, 8, Solid(8, 8, {255, 0, 0, 255}).data());
    ui.canvas.sprites().add("Blue", 8, 8, Solid(8, 8, {0, 0, 255, 255}).data());
    const auto element = [&](const char* name, vec2 at, vec2 size) -> Image& {
        GameObject& o = ui.root->createChild(name);
        RectTransform& r = o.addComponent<RectTransform>();
        r.setSizeDelta(size);
        r.setAnchoredPosition(at);
        return o.addComponent<Image>();
    };
    // A large panel with a gradient, whose plain middle is written unblended; pictures and panels over it, some
    // overlapping and some apart; a half-clear panel over it.
    Image& back = element("Back", {0, 0}, {600, 400});
    back.setColor({0.2f, 0.4f, 0.6f, 1});
    back.setPanelStyle({0, 0, 0.4f, 0});
    element("Below", {-100, 0}, {64, 64}).setSprite("Red");
    element("Cover", {-100, 0}, {40, 40}).setColor({0, 1, 0, 1});
    element("Apart", {200, 0}, {64, 64}).setSprite("Red");
    element("Above", {-100, 0}, {16, 16}).setSprite("Blue");
    element("Veil", {100, -100}, {100, 100}).setColor({1, 1, 1, 0.5f});

    using Rgb = std::array<int, 3>;
    const Picture shot = ui.loop.screenshot();
    const auto near = [&](vec2 at, vec3 expected) {
        const Rgb got = ColourAt(shot, at);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(got[static_cast<std::size_t>(i)], expected[i] * 255, 2.5) << "at " << at.x << ", " << at.y;
    };
    near({-100, 0}, {0, 0, 1});
    near({-100, 15}, {0, 1, 0});
    near({-100, 25}, {1, 0, 0});
    near({200, 0}, {1, 0, 0});
    // The panel's gradient runs up its height: a tenth lighter halfway up, a tenth darker halfway down.
    const vec3 colour(0.2f, 0.4f, 0.6f);
    near({0, 0}, colour);
    near({0, 100}, colour * 1.1f);
    near({0, -100}, colour * 0.9f);
    near({100, -100}, vec3(0.5f) + colour * 0.9f * 0.5f);
}

// A soft shadow under a half-clear panel: its plain middle, drawn apart from its soft edge, darkens as much as the edge's
// falloff says at every distance from the shadow's outline, inside the panel and beyond it.
TEST_F(CanvasAtlas, AShadowDarkensByItsFalloffFromItsEdgeInward) {
    CanvasWorld ui(*display);
    const auto element = [&](const char* name, vec2 size) -> Image& {
        GameObject& o = ui.root->createChild(name);
        RectTransform& r = o.addComponent<RectTransform>();
        r.setSizeDelta(size);
        return o.addComponent<Image>();
    };
    constexpr float kBack = 0.8f, kSoft = 12, kDrop = -4, kHalfWidth = 100, kHalfHeight = 50;
    element("Back", {1000, 600}).setColor({kBack, kBack, kBack, 1});
    Image& panel = element("Panel", {2 * kHalfWidth, 2 * kHalfHeight});
    panel.setColor({0, 0, 0, 0.5f});
    panel.setShadow(kSoft, {0, kDrop}, {0, 0, 0, 1});
    const Picture shot = ui.loop.screenshot();

    // The shadow's alpha, as its program works it out: the panel's alpha times the fall from a softness inside the
    // outline of the dropped rectangle to a softness outside it.
    const auto shadowAlpha = [&](vec2 p) {
        const vec2 q = glm::abs(p - vec2(0, kDrop)) - vec2(kHalfWidth, kHalfHeight);
        const float d = glm::length(glm::max(q, vec2(0))) + std::min(std::max(q.x, q.y), 0.0f);
        return 0.5f * (1 - glm::smoothstep(-kSoft, kSoft, d));
    };
    // Down the middle and across the right-hand side, through the plain middle, the soft edge under the panel and the
    // soft edge beyond it; a pixel's centre lies half a pixel right of and below the point that names it.
    std::vector<vec2> points;
    for (float y : {0.0f, -30.0f, -38.0f, -42.0f, -44.0f, -46.0f, -48.0f, -52.0f, -55.0f, -58.0f, -62.0f, -66.0f})
        points.emplace_back(0, y);
    for (float x : {70.0f, 82.0f, 86.0f, 90.0f, 94.0f, 98.0f, 102.0f, 106.0f, 110.0f}) points.emplace_back(x, -10);
    for (const vec2 at : points) {
        const vec2 centre = at + vec2(0.5f, -0.5f);
        const bool underPanel = std::abs(centre.x) < kHalfWidth - 1 && std::abs(centre.y) < kHalfHeight - 1;
        const float below = kBack * (1 - shadowAlpha(centre));
        const float expected = (underPanel ? 0.5f * below : below) * 255;
        EXPECT_NEAR(ColourAt(shot, at)[0], expected, 2.5) << "at " << at.x << ", " << at.y;
    }
}

// Where a picture is clear and where it is opaque, measured from its pixels, with a texel of room for filtering.
TEST(CanvasPictureShape, ClearMarginsAndTheOpaqueMiddleAreFound) {
    SpriteAtlas atlas;
    // 16 x 16: opaque columns 2 to 13 and rows 1 to 12 from the top, half-clear column 14, clear elsewhere.
    std::vector<std::uint8_t> pixels(16 * 16 * 4, 0);
    for (int row = 1; row <= 12; ++row)
        for (int column = 2; column <= 14; ++column)
            pixels[static_cast<std::size_t>(row * 16 + column) * 4 + 3] = column == 14 ? 128 : 255;
    const auto region = atlas.add("Shape", 16, 16, pixels.data());
    ASSERT_TRUE(region);
    // y up from the lower edge: the rows 1 to 12 from the top are y 3 to 15.
    EXPECT_EQ(region->bounds, vec4(1, 2, 16, 16));
    EXPECT_EQ(region->opaque, vec4(3, 4, 13, 14));

    const std::vector<std::uint8_t> clear(8 * 8 * 4, 0);
    const auto empty = atlas.add("Clear", 8, 8, clear.data());
    ASSERT_TRUE(empty);
    EXPECT_GE(empty->bounds.x, empty->bounds.z) << "a clear picture has no part that shows";
}

}  // namespace
}  // namespace engine
