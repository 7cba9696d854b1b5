#include "HudFixture.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/Transform.h"
#include "ui/battle/hud/SpreadCrosshair.h"

#include <glm/geometric.hpp>

namespace ui::testing {
namespace {

class Crosshair : public HudFixture {
protected:
    SpreadCrosshair& Ring() {
        engine::GameObject& ring = Make(R"(
name: Ring
rect: {sizeDelta: [0, 0]}
components:
  SpreadCrosshair: {_pointsCount: 20, _radius: 50, _pointsScaleMultiplier: 0.2, _spreadPoint: UI/Battle/Hud/SpreadPoint}
)");
        return *ring.getComponent<SpreadCrosshair>();
    }
    static float Alpha(const SpreadCrosshair::Point& point) { return point.object->getComponent<engine::Image>()->color().a; }
};

TEST_F(Crosshair, LightsTheDotsOfTheReloadDoneFromOneStepClockwiseOfTheTop) {
    SpreadCrosshair& ring = Ring();
    ring.SetFillAmount(0.52f);
    Run(1.0 / 60);
    const auto& points = ring.Points();
    ASSERT_EQ(points.size(), 20u);
    int lit = 0;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const bool on = Alpha(points[k]) == 1;
        EXPECT_EQ(on, k <= 10) << "dot " << k;
        lit += on;
        if (!on) {
            EXPECT_FLOAT_EQ(Alpha(points[k]), 0.3f);
        }
    }
    EXPECT_EQ(lit, 11);
    // The first dot is just clockwise of the top (to its right, y up); the last is the top itself.
    EXPECT_GT(points.front().offset.x, 0);
    EXPECT_GT(points.front().offset.y, 0);
    EXPECT_NEAR(points.back().offset.x, 0, 1e-4);
    EXPECT_NEAR(points.back().offset.y, 50, 1e-4);
}

TEST_F(Crosshair, ItsScaleWidensTheRingAndSwellsTheDots) {
    SpreadCrosshair& ring = Ring();
    ring.SetScale(2);
    Run(1.0 / 60);
    for (const auto& point : ring.Points()) {
        EXPECT_NEAR(glm::length(point.object->getComponent<engine::RectTransform>()->anchoredPosition()), 100, 1e-3);
        EXPECT_NEAR(point.object->transform().localScale().x, 1.2f, 1e-5);
    }
}

TEST_F(Crosshair, TheRingFollowsTheSmallestStepsOfItsScaleAndEveryDotOfTheReload) {
    SpreadCrosshair& ring = Ring();
    ring.SetFillAmount(0.52f);
    Run(1.0 / 60);
    // A scale that creeps up a ten-thousandth a frame: each step alone is too small to see, but not their sum.
    for (int frame = 1; frame <= 200; ++frame) {
        ring.SetScale(1 + 1e-4f * static_cast<float>(frame));
        Run(1.0 / 60);
    }
    const SpreadCrosshair::Point& top = ring.Points().back();
    EXPECT_NEAR(glm::length(top.object->getComponent<engine::RectTransform>()->anchoredPosition()), 50 * 1.02f, 0.05f);
    // One more dot lit with the scale standing still.
    ring.SetFillAmount(0.57f);
    Run(1.0 / 60);
    EXPECT_EQ(Alpha(ring.Points()[11]), 1);
    EXPECT_FLOAT_EQ(Alpha(ring.Points()[12]), 0.3f);
}

}  // namespace
}  // namespace ui::testing
