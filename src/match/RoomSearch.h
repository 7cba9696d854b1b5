#pragma once

#include "match/GameTypes.h"

#include <string>
#include <vector>

namespace match {

/// The lobby filters of the room search: the arenas open to the rank that were not played recently, and a rating
/// window that widens as the search depth falls from 6 to 0.
struct RoomSearch {
    static constexpr int ROOM_SEARCH_COUNT = 6;
    static constexpr int RAITING_DELTA = 100;

    /// "C0 = a" for each arena scene left, joined by " OR ", bracketed when more than one is left. The recent list
    /// is cleared once it holds as many scenes as there are arenas; a single arena is never left out.
    static std::string GetRandomMapFilter(const std::vector<int>& arenaScenes, std::vector<int>& lastIdScene);

    /// The whole filter. With a token only that room is looked for; otherwise the mode, the arenas and the window
    /// [rating - W/2, rating + W] with W = 700 - 100 x deep, which from depth 2 on looks only upward after a
    /// winning streak longer than `lookWeakOpponentOnLoseCount` and only downward after such a losing streak.
    static std::string GetRoomSearchFilter(GameMode gameMode, int rating, int lookWeakOpponentOnLoseCount, int deep,
                                           const std::string& token, int winLoseCount, const std::string& mapFilter);

    /// The room rating after a newcomer: the nearest integer (a half to even) of C2 x m / n + PR / n in single
    /// precision, n the players in the room and m the others.
    static int AverageRating(int roomRating, int newcomerRating, int playersInRoom, int others);
};

}  // namespace match
