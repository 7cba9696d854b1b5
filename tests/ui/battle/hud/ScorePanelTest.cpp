/*
 * Checks two plain functions behind the score panel, with no world or screen needed.
 */
#include "ui/battle/hud/PointCaptureWidget.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

// Negative progress leans to side 0, positive to side 1.
TEST(ScorePanel, APointsColourIsTheSideItLeansToSeenFromThePlayer) {
    for (auto [progress, team, ours] : {std::tuple{-10.0f, 0, true}, {10.0f, 0, false}, {-10.0f, 1, false}, {10.0f, 1, true}})
        EXPECT_EQ(LeansToOurSide(progress, team), ours) << progress << " for side " << team;
}

// The sign is dropped, so -20 reads as 20, and zero shows no text.
TEST(ScorePanel, TheCountdownShowsTheStepsLeftAsMinutesAndSeconds) {
    for (auto [steps, shown] : {std::pair{20, "0:20"}, {-20, "0:20"}, {75, "1:15"}, {5, "0:05"}, {0, ""}})
        EXPECT_EQ(CaptureCountdown(steps), shown) << steps << " steps";
}

}  // namespace
}  // namespace ui
