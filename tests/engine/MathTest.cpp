#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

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

TEST(Math, EulerAnglesGiveBackTheirRotationEachFromZeroTo360) {
    struct Case {
        vec3 degrees, expected;
    };
    for (const Case c : {Case{{0, 0, 0}, {0, 0, 0}},
                         {{10, 20, 30}, {10, 20, 30}},
                         {{-10, -20, -30}, {350, 340, 330}},
                         {{0, 359.5f, 0}, {0, 359.5f, 0}},
                         {{0, 540, 0}, {0, 180, 0}},
                         {{-0.0001f, 0, 0}, {359.9999f, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.degrees.x << " " << c.degrees.y << " " << c.degrees.z);
        const vec3 angles = EulerAngles(EulerRotation(c.degrees));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(angles[i], 0);
            EXPECT_LT(angles[i], 360);
            EXPECT_NEAR(DeltaAngle(angles[i], c.expected[i]), 0, 1e-3f) << i;
        }
        const quat back = EulerRotation(angles), rotation = EulerRotation(c.degrees);
        EXPECT_NEAR(std::abs(glm::dot(back, rotation)), 1, 1e-5f) << "the same rotation";
    }
    // Looking straight down leaves the roll to the heading.
    const vec3 down = EulerAngles(EulerRotation({90, 30, 0}));
    EXPECT_NEAR(down.x, 90, 0.1f);
    EXPECT_NEAR(glm::dot(EulerRotation(down) * kForward, -kUp), 1, 1e-4f);
}

TEST(Math, OneEulerAngleAloneIsTheSameToTheBitAsAmongAllThree) {
    std::vector<quat> rotations;
    // Straight up and down, and just either side of where the heading takes over the roll.
    for (const float pitch : {90.0f, -90.0f, 89.0f, 89.5f, 89.18f, 89.19f, -89.19f, 270.0f, 0.0f, 180.0f})
        for (const float yaw : {0.0f, 30.0f, 179.99f, 180.0f, -135.0f})
            for (const float roll : {0.0f, 45.0f, -170.0f}) rotations.push_back(EulerRotation({pitch, yaw, roll}));
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(-1, 1), scale(0.5f, 2);
    for (int i = 0; i < 2000; ++i) {
        // Not of unit length, as rotations multiplied step after step drift from it.
        const quat q{unit(random), unit(random), unit(random), unit(random)};
        rotations.push_back(q * scale(random));
        rotations.push_back(-q);
    }
    for (const quat& q : rotations) {
        SCOPED_TRACE(testing::Message() << q.w << " " << q.x << " " << q.y << " " << q.z);
        const vec3 all = EulerAngles(q);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(EulerPitch(q)), std::bit_cast<std::uint32_t>(all.x));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(EulerYaw(q)), std::bit_cast<std::uint32_t>(all.y));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(EulerRoll(q)), std::bit_cast<std::uint32_t>(all.z));
    }
}

}  // namespace
}  // namespace engine
