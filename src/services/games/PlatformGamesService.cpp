/*
 * Turns platform leaderboard pages into the game's own rows and reports the player's score once
 * sign-in is done. ConvertPage matches scores with profiles, keeps the rows in the list for all
 * players or for friends, and passes that list to the sink. Reporting runs as a routine on the
 * owner component.
 */
#include "services/games/PlatformGamesService.h"

#include "engine/core/Log.h"

namespace services {

using engine::Log;

void BasePlatformService::SendInfosToDatabase(bool isFriendsOnly) {
    // Sends the whole stored list, not just what changed. Without a sink the rows stay readable
    // through infosAll and infosFriends.
    if (_sink) _sink(isFriendsOnly ? _infosFriends : _infosAll, isFriendsOnly);
}

PlatformGamesService::PlatformGamesService(engine::Component& owner, platform::PlatformGamesClient& client,
                                           std::string leaderboardId, std::function<int()> playerRank, RaitingsSink sink)
    : BasePlatformService(owner, std::move(sink)),
      _client(client),
      _leaderboardId(std::move(leaderboardId)),
      _playerRank(std::move(playerRank)) {
    Login();
}

void PlatformGamesService::ReportScore(int score) {
    (void)owner().startRoutine(ReportScoreWithDelay(score), "ReportScoreWithDelay");
}

// Checks the sign-in once per frame with no time limit, so the score waits for as long as the
// routine runs. Each ReportScore call starts its own routine.
engine::Routine PlatformGamesService::ReportScoreWithDelay(int score) {
    while (!_client.isSignedIn()) co_await engine::nextFrame();
    // The Ref covers the owner only and `this` is a plain pointer, so the service must live at
    // least as long as its owner.
    _client.reportScore(score, _leaderboardId, [this, owner = engine::Ref<engine::Component>(owner())](bool success) {
        if (!owner) return;
        if (!success) {
            Log::info("Update Score Fail");
            return;
        }
        Log::info("Update Score Success");
        FillLeaderBoard(false);
        FillLeaderBoard(true);
    });
}

void PlatformGamesService::ConvertPage(const std::vector<platform::PlatformScore>& scores,
                                       const std::vector<platform::PlatformUserProfile>& profiles, bool isFriendsOnly) {
    std::vector<LeaderboardInfo> rows;
    const std::string localUser = _client.localUserId();
    for (const auto& score : scores) {
        const platform::PlatformUserProfile* match = nullptr;
        // Other players count only up to rank 50, the local player at any rank: rank 73 is dropped
        // for a stranger but kept for the local user. A score without a matching profile gives no
        // row.
        for (const auto& profile : profiles)
            if (profile.id == score.userId && (score.rank <= 50 || profile.id == localUser)) {
                match = &profile;
                break;
            }
        if (!match) continue;
        Log::info("{} = {}", match->userName, score.formattedValue);
        // An empty local id means no known user, so it must not match a profile whose id is empty
        // too.
        const bool isLocal = !localUser.empty() && match->id == localUser;
        // Only the local player's row carries the rank from _playerRank. Other rows get 0.
        rows.push_back({isLocal && _playerRank ? _playerRank() : 0, static_cast<int>(score.value), score.rank, 0, match->userName,
                        match->id, match->isFriend});
    }
    (isFriendsOnly ? _infosFriends : _infosAll) = std::move(rows);
    // The new rows have replaced the old list by now, so an empty page clears it and the sink gets
    // an empty list.
    SendInfosToDatabase(isFriendsOnly);
}

}  // namespace services
