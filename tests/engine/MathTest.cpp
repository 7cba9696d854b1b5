/*
 * Checks the engine's angle and interpolation helpers in two ways: against known values within a
 * tolerance, and bit for bit between different routes to the same result. The bitwise tests go
 * through Bits and take AnglesFromWholeMatrix, built on PlainTurn, as their independent reference
 * for the Euler readers. Reordering float operations on either side of such a comparison can
 * therefore fail a test even if the angles stay right to many digits. Random inputs come from
 * fixed seeds, so a failure can be repeated.
 */
#include "engine/core/Math.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    // Shares below 0 or above 1 are held at the ends: -0.5 gives 10 and 3 gives 20, while 0.25
    // gives 10 + 0.25 * 10 = 12.5.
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
    // The plain difference is -340; a full turn added makes it 20, the shorter way.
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
            // Compared as a turn, not by subtraction: 359.9999 and 0 are almost the same angle but
            // differ by nearly 360 as numbers.
            EXPECT_NEAR(DeltaAngle(angles[i], c.expected[i]), 0, 1e-3f) << i;
        }
        const quat back = EulerRotation(angles), rotation = EulerRotation(c.degrees);
        // A quaternion and its negative are the same rotation, so a dot product of -1 is as good
        // as 1.
        EXPECT_NEAR(std::abs(glm::dot(back, rotation)), 1, 1e-5f) << "the same rotation";
    }
    // Looking straight down leaves the roll to the heading.
    const vec3 down = EulerAngles(EulerRotation({90, 30, 0}));
    // The arcsine is steep near 1: a sine only 6e-8 short of it already reads about 0.02 degrees
    // off, hence the wide tolerance.
    EXPECT_NEAR(down.x, 90, 0.1f);
    EXPECT_NEAR(glm::dot(EulerRotation(down) * kForward, -kUp), 1, 1e-4f);
}

// An angle in degrees from 0 to 360 by the plain remainder.
float PlainTurn(float radians) {
    // fmod keeps the sign of its input, so -10 stays -10 here and becomes 350 on the next line.
    float d = std::fmod(glm::degrees(radians), 360.0f);
    if (d < 0) d += 360.0f;
    // A tiny negative such as -1e-6 plus 360 rounds to exactly 360 in a float; this brings it to 0
    // and keeps the result below 360.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

// The Euler angles read from the whole matrix of the normalised rotation, which the readers never build.
vec3 AnglesFromWholeMatrix(const quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can carry the sine just past 1, where asin would return NaN.
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    // The limit lies at about 89.19 degrees of pitch, so the 89.18 and 89.19 cases below fall on
    // either side of it. Written as a negated less-than, it also takes NaN as gimballed.
    const bool gimballed = !(std::abs(sinPitch) < 0.9999f);
    // Near the limit m[2][0] and m[2][2] both shrink towards zero and hold no usable heading, so
    // it is read from the first column and the roll is set to 0.
    const float yaw = gimballed ? std::atan2(-m[0][2], m[0][0]) : std::atan2(m[2][0], m[2][2]);
    const float roll = gimballed ? 0.0f : std::atan2(m[0][1], m[1][1]);
    return {PlainTurn(std::asin(sinPitch)), PlainTurn(yaw), PlainTurn(roll)};
}

// Comparing bits tells 0 from -0, which == does not.
std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

TEST(Math, EachEulerAngleIsTheSameToTheBitAloneAmongAllThreeAndFromTheWholeMatrix) {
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
    rotations.push_back(quat{0, 0, 0, 0});
    rotations.push_back(quat{-0.0f, 0.0f, -0.0f, 1.0f});
    for (const quat& q : rotations) {
        SCOPED_TRACE(testing::Message() << q.w << " " << q.x << " " << q.y << " " << q.z);
        const vec3 all = EulerAngles(q), whole = AnglesFromWholeMatrix(q);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Bits(all[i]), Bits(whole[i])) << i;
        EXPECT_EQ(Bits(EulerPitch(q)), Bits(all.x));
        EXPECT_EQ(Bits(EulerYaw(q)), Bits(all.y));
        EXPECT_EQ(Bits(EulerRoll(q)), Bits(all.z));
    }
}

TEST(Math, APitchOrARollAloneIsTheSameRotationToTheBitAsAmongThreeEulerAngles) {
    std::vector<float> angles{0.0f, -0.0f, 10.0f, -25.0f, 90.0f, -90.0f, 180.0f, 359.9f, 1e-30f, -1e-30f, 1e6f};
    std::mt19937 random(11);
    std::uniform_real_distribution<float> degrees(-400, 400);
    for (int i = 0; i < 2000; ++i) angles.push_back(degrees(random));
    for (const float angle : angles) {
        const quat pitch = PitchRotation(angle), pitchAmong = EulerRotation({angle, 0, 0});
        const quat roll = RollRotation(angle), rollAmong = EulerRotation({0, 0, angle});
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(Bits(pitch[i]), Bits(pitchAmong[i])) << "pitch " << angle << " " << i;
            EXPECT_EQ(Bits(roll[i]), Bits(rollAmong[i])) << "roll " << angle << " " << i;
        }
    }
}

}  // namespace
}  // namespace engine
