/*
 * Builds small paths out of point objects in an engine world and checks how PathController
 * measures them, finds a position by progress, looks up neighbours and takes over a navigation
 * route. CalcLength has to run before GetPositionByPath, because it fills SegmentLength, whose
 * last entry is the upper limit of progress. Two measures meet here: the limit comes from the
 * length along the curve, while the segment is picked by the straight chords between points.
 * Points are live objects that can be destroyed, so a path may have a gap in it.
 */
#include "engine/core/World.h"
#include "match/PathController.h"

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace match {
namespace {

class Path : public ::testing::Test {
protected:
    // The points become children of the path's own object, and the world owns them all, so the
    // returned reference is good as long as the fixture's world holds that object.
    PathController& make(const std::vector<glm::vec3>& points) {
        engine::GameObject& object = world.createObject("path");
        auto& path = object.addComponent<PathController>();
        for (std::size_t i = 0; i < points.size(); ++i) {
            engine::GameObject& p = object.createChild("p" + std::to_string(i));
            p.transform().setPosition(points[i]);
            path.pathPoints.emplace_back(&p);
        }
        return path;
    }
    engine::World world;
};

TEST_F(Path, ProgressPicksTheCurveParameterAlongChords) {
    PathController& path = make({{0, 0, 0}, {10, 0, 0}});
    path.CalcLength();
    // Entries are running totals up to their point, not lengths of single segments, hence the
    // leading 0.
    EXPECT_EQ(path.SegmentLength, (std::vector<float>{0, 10}));
    EXPECT_NEAR(path.GetPositionByPath(5).x, 5.0f, 1e-4);
    // Progress 4 is share 0.4 of the chord, but the share is a curve parameter and not a distance.
    // With the end points doubled as neighbours, a Catmull-Rom curve gives 0.5 * (10 * 0.4 + 30 *
    // 0.16 - 20 * 0.064) = 3.76.
    EXPECT_NEAR(path.GetPositionByPath(4).x, 3.76f, 1e-4);
    EXPECT_NEAR(path.GetPositionByPath(-3).x, 0.0f, 1e-6) << "clamped to the first point";
    EXPECT_NEAR(path.GetPositionByPath(99).x, 10.0f, 1e-6) << "clamped to the last point";
}

TEST_F(Path, NeighboursOfTheEndsAndOfStrangers) {
    PathController& path = make({{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
    engine::GameObject& stranger = world.createObject("stranger");
    EXPECT_EQ(path.GetNextPoint(path.GetLastPoint()), path.GetLastPoint());
    EXPECT_EQ(path.GetPrevPoint(path.GetFirstPoint()), path.GetFirstPoint());
    // For an object that is not on the path the next point is the object itself, while the
    // previous point is the first one and the index is 0. An index of 0 therefore does not prove
    // that the object is on the path.
    EXPECT_EQ(path.GetNextPoint(&stranger), &stranger);
    EXPECT_EQ(path.GetPrevPoint(&stranger), path.GetFirstPoint());
    EXPECT_EQ(path.GetIndexOfPoint(&stranger), 0);
    EXPECT_EQ(path.GetIndexOfPoint(path.GetLastPoint()), 2);
}

TEST_F(Path, AMissingPointEndsTheMeasurement) {
    PathController& path = make({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}, {40, 0, 0}, {50, 0, 0}});
    path.pathPoints[3]->destroy();
    // The frame lets the world carry out the destruction before the path is measured again.
    world.frame(0.016);
    path.CalcLength();
    ASSERT_EQ(path.SegmentLength.size(), 6u);
    EXPECT_FLOAT_EQ(path.SegmentLength[3], 0);
    EXPECT_FLOAT_EQ(path.SegmentLength[4], 0);
    // The totals are not rising after a gap: they run 0, about 10, about 20, 0, 0, about 20. The
    // last entry has to hold the length reached, since progress is clamped to it; a 0 there would
    // pin all progress to the start.
    EXPECT_NEAR(path.SegmentLength[5], path.SegmentLength[2], 1e-4) << "the length reached over the first three points";
    EXPECT_GT(path.SegmentLength[2], 0);
    EXPECT_NEAR(path.GetPositionByPath(1000).x, 20.0f, 1e-4) << "progress is clamped to what was measured";
}

TEST_F(Path, ProgressBetweenTheChordAndCurveTotalsGivesTheLastPoint) {
    PathController& path = make({{0, 0, 0}, {10, 0, 10}, {0, 0, 20}});
    path.CalcLength();
    const float chords = 2 * std::sqrt(200.0f);
    ASSERT_GT(path.length, chords);
    // The chords sum to about 28.3 and the curve is longer, so this progress passes the clamp and
    // yet lies beyond the last chord. No segment holds it, and the last point is the answer.
    const glm::vec3 at = path.GetPositionByPath((chords + path.length) / 2);
    EXPECT_NEAR(at.x, 0.0f, 1e-4);
    EXPECT_NEAR(at.z, 20.0f, 1e-4);
}

// The position at a progress is, to the bit, the curve of the segment whose chord holds it, at the share of that
// chord; the curve's neighbours stop at the path's end and at a missing point object.
TEST_F(Path, ProgressLandsOnItsSegmentsCurveExactly) {
    PathController& path =
        make({{0, 0, 0}, {7.3f, 1.1f, 2}, {9, -0.4f, 11.7f}, {3.2f, 2, 19}, {-4.1f, 0.3f, 22.6f}, {-9, 1, 30}});
    // A second, plain way to the same position, where `usable` is the number of points before a
    // gap. For 7.9 the first chord is about 7.65 long, so the rest of 0.25 falls on the second
    // chord of about 9.96, giving share 0.025 on segment 1. Results are compared for equality, so
    // the order of these float sums matters.
    auto expected = [&path](float progress, int usable) {
        progress = std::clamp(progress, 0.0f, path.SegmentLength.back());
        float a = 0;
        for (int i = 1; i < usable; ++i) {
            const glm::vec3 from = path.pathPoints[static_cast<std::size_t>(i) - 1]->transform().position();
            const float b = a + glm::distance(from, path.pathPoints[static_cast<std::size_t>(i)]->transform().position());
            if (progress <= b) return path.GetPositionOnSpline((progress - a) / (b - a), i - 1);
            a = b;
        }
        return path.pathPoints[path.pathPoints.size() - 1]->transform().position();
    };
    path.CalcLength();
    for (float progress : {0.0f, 0.5f, 7.0f, 7.9f, 13.3f, 20.0f, 26.1f, 33.3f, 38.0f})
        EXPECT_EQ(path.GetPositionByPath(progress), expected(progress, 6)) << "progress " << progress;
    path.pathPoints[3]->destroy();
    world.frame(0.016);
    path.CalcLength();
    // The first three points span chords of about 17.6, so these values all stay in front of the
    // gap.
    for (float progress : {0.5f, 9.0f, 13.3f, 17.0f})
        EXPECT_EQ(path.GetPositionByPath(progress), expected(progress, 3)) << "progress " << progress << " before the gap";
}

TEST_F(Path, CoincidingPointsDoNotDivideByZero) {
    PathController& path = make({{0, 0, 0}, {0, 0, 0}, {10, 0, 0}});
    path.CalcLength();
    // The first chord has length 0 here, and the share of it at progress 0 would be 0 / 0, which
    // is not a number.
    const glm::vec3 at = path.GetPositionByPath(0);
    EXPECT_FALSE(std::isnan(at.x));
    EXPECT_FALSE(std::isnan(path.GetPositionByPath(5).x));
}

TEST_F(Path, ARouteBecomesNewPointObjects) {
    PathController& path = make({{0, 0, 0}});
    engine::GameObject& holder = world.createObject("holder");
    // The new route replaces the old points, so the size is 2 and not 3. The objects are named by
    // index and by the path's object, and they hang under the holder instead of the path.
    path.InitFromNavMeshPath({{1, 0, 1}, {2, 0, 2}}, holder);
    ASSERT_EQ(path.pathPoints.size(), 2u);
    EXPECT_EQ(path.pathPoints[1]->name(), "path_point_1_for_path");
    EXPECT_EQ(path.pathPoints[1]->parent(), &holder);
}

}  // namespace
}  // namespace match
