#include "engine/core/Math.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Math, LerpsClampTheirShareAndInverseLerpUndoesThem) {
    struct Case {
        float t, expected;
    };
    for (const Case c : {Case{-0.5f, 10}, {0, 10}, {0.25f, 12.5f}, {1, 20}, {3, 20}}) {
        EXPECT_FLOAT_EQ(Lerp(10.0f, 20.0f, c.t), c.expected) << c.t;
        EXPECT_FLOAT_EQ(Lerp(vec3(10, 0, -10), vec3(20, 0, -20), c.t).z, -c.expected) << c.t;
    }
    EXPECT_FLOAT_EQ(InverseLerp(10, 20, 12.5f), 0.25f);
    EXPECT_FLOAT_EQ(InverseLerp(10, 20, 40), 1);
    EXPECT_FLOAT_EQ(InverseLerp(5, 5, 5), 0) << "an empty range is no division by zero";
}

TEST(Math, HeadingsRunClockwiseFromPlusZAndAnglesTakeTheShortWay) {
    EXPECT_NEAR(HeadingOf(kForward), 0, 1e-4f);
    EXPECT_NEAR(HeadingOf(kRight), 90, 1e-4f);
    const vec3 east = HeadingRotation(90) * kForward;
    EXPECT_NEAR(east.x, 1, 1e-5f);
    EXPECT_NEAR(east.z, 0, 1e-5f);
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(MoveTowards(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(MoveTowards(9, 10, 3), 10) << "never past the target";
}

}  // namespace
}  // namespace engine
