#include "ui/lobby/ArenaDraw.h"

#include <gtest/gtest.h>

#include <set>

namespace ui::lobby {
namespace {

// Arenas 1, 2 and 3 stand on scenes 11, 12 and 13.
int SceneOf(int arena) { return 10 + arena; }

TEST(ArenaDraw, LeavesOutRecentArenasWhileTwoOrMoreAreOpen) {
    struct Case {
        std::vector<int> open, recent;
        std::set<int> drawable;
        std::vector<int> recentAfter;
    };
    for (const Case& c : {Case{{1}, {11}, {1}, {}},                     // one open arena: drawn though just played
                          Case{{1, 2}, {11}, {2}, {11}},                // the other one
                          Case{{1, 2}, {11, 12}, {1, 2}, {}},           // a full list is cleared first
                          Case{{1, 2, 3}, {11, 99}, {2, 3}, {11, 99}},  // a scene not open still counts toward it
                          Case{{1, 2}, {99, 98}, {1, 2}, {}}}) {
        std::set<int> drawn;
        for (int pick = 0; pick < 3; ++pick) {
            std::vector<int> recent = c.recent;
            drawn.insert(DrawArena(c.open, recent, SceneOf, [pick](int count) { return pick % count; }));
            EXPECT_EQ(recent, c.recentAfter);
        }
        EXPECT_EQ(drawn, c.drawable) << c.open.size() << " open, " << c.recent.size() << " recent";
    }
}

TEST(ArenaDraw, NoOpenArenaGivesNone) {
    std::vector<int> recent{11};
    EXPECT_EQ(DrawArena({}, recent, SceneOf, [](int) { return 0; }), 0);
}

}  // namespace
}  // namespace ui::lobby
