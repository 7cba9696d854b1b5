/*
 * Writes the text conditions by which the relay lobby picks a room, and works out a room's rating
 * after someone joins. The caller builds the arena part first and passes it to
 * GetRoomSearchFilter(), which adds mode, rating window and room state.
 */
#include "match/RoomSearch.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace match {

std::string RoomSearch::GetRandomMapFilter(const std::vector<int>& arenaScenes, std::vector<int>& lastIdScene) {
    std::vector<int> left = arenaScenes;
    if (lastIdScene.size() >= left.size()) lastIdScene.clear();
    // The recent list is shorter than the arena list here, so of different arenas at least one
    // survives.
    if (left.size() > 1 && !lastIdScene.empty())
        std::erase_if(left, [&](int scene) { return std::ranges::find(lastIdScene, scene) != lastIdScene.end(); });
    std::string terms;
    for (int scene : left) terms += fmt::format("{}{} = {}", terms.empty() ? "" : " OR ", keys::Map, scene);
    return left.size() > 1 ? "(" + terms + ")" : terms;
}

std::string RoomSearch::GetRoomSearchFilter(GameMode gameMode, int rating, int lookWeakOpponentOnLoseCount, int deep,
                                            const std::string& token, int winLoseCount, const std::string& mapFilter) {
    std::string filter;
    if (token.empty()) {
        filter = fmt::format("{} = {} AND {}", keys::Mode, static_cast<int>(gameMode), mapFilter);
        // For a rating of 1000, depth 6 gives a window of 100 and the range 950 to 1100; depth 0
        // gives 700 and 650 to 1700.
        const int window = 700 - RAITING_DELTA * deep;
        int low = rating - (window >> 1);
        int high = rating + window;
        if (deep >= 2) {
            if (winLoseCount > lookWeakOpponentOnLoseCount)
                low = rating;
            else if (winLoseCount < -lookWeakOpponentOnLoseCount)
                high = rating;
        }
        filter += fmt::format(" AND {} >= {} AND {} <= {} AND {} = 0", keys::Rating, low, keys::Rating, high, keys::Closed);
    } else {
        std::string quoted;
        // A quote inside the token is doubled, or it would end the quoted text early.
        for (char c : token) quoted += c == '\'' ? std::string("''") : std::string(1, c);
        filter = fmt::format("{} = '{}'", keys::Token, quoted);
    }
    // These conditions hold for a search by token too.
    return filter + fmt::format(" AND {} <= 1 AND {} >= 0", keys::Phase, keys::Map);
}

int RoomSearch::AverageRating(int roomRating, int newcomerRating, int playersInRoom, int others) {
    if (playersInRoom <= 0) return roomRating;
    const float n = static_cast<float>(playersInRoom);
    // A room of 1000 joined by a player of 1300 as the third gives 666.7 + 433.3 = 1100.
    const float value = static_cast<float>(roomRating) * static_cast<float>(others) / n + static_cast<float>(newcomerRating) / n;
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace match
