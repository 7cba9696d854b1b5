/*
 * Checks the filter strings that RoomSearch builds for finding a room, and the room's average
 * rating. The arena part comes from GetRandomMapFilter, which also updates the caller's list of
 * recent arenas, and is handed to GetRoomSearchFilter as finished text. The strings are compared
 * literally, so the order of conditions and the brackets count.
 */
#include "match/RoomSearch.h"

#include <gtest/gtest.h>

namespace match {
namespace {

TEST(RoomSearch, TheWindowWidensWithEachDepthAndLeansWithAStreakFromDepthTwo) {
    std::vector<int> recent;
    const std::string arenas = RoomSearch::GetRandomMapFilter({5, 6}, recent);
    EXPECT_EQ(RoomSearch::GetRoomSearchFilter(GameMode::TeamPointCapture, 1000, 10, 6, "", 0, arenas),
              "C1 = 1 AND (C0 = 5 OR C0 = 6) AND C2 >= 950 AND C2 <= 1100 AND C7 = 0 AND C6 <= 1 AND C0 >= 0");
    struct Case {
        int deep, streak, low, high;
    };
    // Without a streak the window runs from 1000 - 50 * (7 - deep) to 1000 + 100 * (7 - deep), so
    // depth 2 gives 750 to 1500. From depth 2 a streak of 11 lifts the lower end to 1000 and one
    // of -11 drops the upper end to 1000; 10 is not yet enough, and depth 1 does not lean.
    for (auto [deep, streak, low, high] : {Case{5, 0, 900, 1200},
                                           {0, 0, 650, 1700},
                                           {2, 11, 1000, 1500},
                                           {2, -11, 750, 1000},
                                           {2, 10, 750, 1500},
                                           {1, 11, 700, 1600},
                                           {1, -11, 700, 1600}}) {
        const std::string filter =
            RoomSearch::GetRoomSearchFilter(GameMode::TeamPointCapture, 1000, 10, deep, "", streak, "C0 = 3");
        EXPECT_NE(filter.find("C2 >= " + std::to_string(low) + " AND C2 <= " + std::to_string(high)), std::string::npos)
            << "depth " << deep << ", streak " << streak << ": " << filter;
    }
}

TEST(RoomSearch, ATokenLooksOnlyForItsRoomWithItsQuotesDoubled) {
    // With a token the mode, the rating window and the arenas drop out of the filter. The quote is
    // doubled because a single one would end the text literal early.
    EXPECT_EQ(RoomSearch::GetRoomSearchFilter(GameMode::PointsCapture, 1000, 10, 6, "me-'12.5", 0, "C0 = 4"),
              "C5 = 'me-''12.5' AND C6 <= 1 AND C0 >= 0");
}

TEST(RoomSearch, RecentArenasAreLeftOutUntilAllWerePlayedAndASingleOneNever) {
    std::vector<int> recent{3, 5};
    EXPECT_EQ(RoomSearch::GetRandomMapFilter({3, 5, 6}, recent), "C0 = 6");
    // Once the offered arenas are all in the list, the full choice returns and the list is
    // emptied, so a new round begins.
    recent = {3, 5, 6};
    EXPECT_EQ(RoomSearch::GetRandomMapFilter({3, 5, 6}, recent), "(C0 = 3 OR C0 = 5 OR C0 = 6)");
    EXPECT_TRUE(recent.empty());
    recent = {7};
    EXPECT_EQ(RoomSearch::GetRandomMapFilter({4, 9}, recent), "(C0 = 4 OR C0 = 9)") << "what was not offered is no reason";
    recent = {};
    EXPECT_EQ(RoomSearch::GetRandomMapFilter({4}, recent), "C0 = 4");
}

TEST(RoomSearch, TheRoomRatingIsTheAverageOfEveryoneWhoJoined) {
    // The old average is weighted by those already in: (1000 * 1 + 1201) / 2 = 1100.5, and below
    // (1100 * 2 + 1400) / 3 = 1200.
    EXPECT_EQ(RoomSearch::AverageRating(1000, 1201, 2, 1), 1100) << "1100.5 rounds to the even integer";
    EXPECT_EQ(RoomSearch::AverageRating(1100, 1400, 3, 2), 1200);
}

}  // namespace
}  // namespace match
