#include "HudFixture.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "ui/battle/hud/ScreenEdge.h"

namespace ui::testing {
namespace {

/// A camera at the origin looking along +z.
class ScreenEdge : public HudFixture {
protected:
    ScreenEdge() { camera = &world.createObject("Camera").addComponent<engine::Camera>(); }
    ScreenEdgePlacement Marker(engine::vec3 at) const { return PlaceOnScreenEdge(*camera, at, false); }
    ScreenEdgePlacement Indicator(engine::vec3 at) const { return PlaceOnScreenEdge(*camera, at, true); }
    engine::Camera* camera = nullptr;
};

TEST_F(ScreenEdge, AMarkerSticksToTheEdgeOnTheTanksSide) {
    // Behind and well to the left: mirrored in front at half its depth, so still on the left.
    EXPECT_FLOAT_EQ(Marker({-40, 0, -20}).viewport.x, 0.05f);
    EXPECT_TRUE(Marker({-40, 0, -20}).offScreen);
    // Just off the left edge in front.
    EXPECT_FLOAT_EQ(Marker({-60, 0, 50}).viewport.x, 0.05f);
    // Straight behind: mirrored into the middle of the screen, where no marker shows.
    const ScreenEdgePlacement behind = Marker({0, 0, -30});
    EXPECT_FALSE(behind.offScreen);
    EXPECT_NEAR(behind.viewport.x, 0.5f, 1e-4);
    EXPECT_GT(behind.viewport.z, 0);
}

TEST_F(ScreenEdge, ACapturePointBehindTheCameraGoesToACorner) {
    const ScreenEdgePlacement behind = Indicator({0, 0, -30});
    EXPECT_TRUE(behind.offScreen);
    for (int axis : {0, 1}) EXPECT_TRUE(behind.viewport[axis] == 0.05f || behind.viewport[axis] == 0.95f) << axis;
    const ScreenEdgePlacement ahead = Indicator({2, 1, 40});
    EXPECT_FALSE(ahead.offScreen);
    const ScreenEdgePlacement right = Indicator({60, 0, 50});
    EXPECT_FLOAT_EQ(right.viewport.x, 0.95f);
}

TEST(ScreenEdgeArea, ABadgeAtTheEdgeSlidesDownUntilItClearsTheMinimap) {
    // The minimap of a 1280 x 720 screen, 240 pixels square in the top left corner; badges 48 pixels across.
    const engine::Rect minimap{16, 464, 240, 240};
    const engine::vec2 half{24, 24};
    struct Case {
        engine::vec2 badge, placed;
        const char* what;
    };
    for (const Case& c :
         {Case{{64, 684}, {64, 440}, "the top left corner"}, Case{{64, 500}, {64, 440}, "the left edge beside the minimap"},
          Case{{64, 300}, {64, 300}, "the left edge below it"}, Case{{640, 684}, {640, 684}, "the top edge beside it"},
          Case{{290, 684}, {290, 684}, "just clear to its right"}}) {
        const engine::vec2 placed = BelowArea(minimap, c.badge, half);
        EXPECT_EQ(placed, c.placed) << c.what;
    }
}

}  // namespace
}  // namespace ui::testing
