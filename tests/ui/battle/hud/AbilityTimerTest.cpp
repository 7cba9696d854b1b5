/*
 * Checks that remaining seconds are rounded up, 0.01 to 1, and that zero shows no text.
 */
#include "ui/battle/hud/WholeSeconds.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(AbilitySeconds, AreRoundedUpAndVanishAtZero) {
    for (auto [left, shown] : {std::pair{10.0f, "10"}, {9.2f, "10"}, {8.9f, "9"}, {0.01f, "1"}, {0.0f, ""}})
        EXPECT_EQ(WholeSeconds(left), shown) << left << " s left";
}

}  // namespace
}  // namespace ui
