#pragma once

#include "engine/core/Routine.h"
#include "framework/core/Service.h"
#include "platform/backend/BackendClient.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

/// A leaderboard answer: the page, or none when the request failed or the player is logged out.
using LeaderboardCallback = std::function<void(const std::optional<platform::LeaderboardPage>&)>;

/// The game's link to its back-end: login by device, the accepted versions, the rating board, name and avatar, and
/// the links of the social and platform games accounts.
class IBackendService {
public:
    virtual ~IBackendService() = default;
    /// Logs in and waits, at most about 10 s, for the account id and the accepted versions.
    virtual engine::Routine LoginBackend() = 0;
    /// From `start`, at most `maxCount` entries (50 when 0 or less).
    virtual void GetGlobalLeaderBoard(LeaderboardCallback callback, int start, int maxCount) = 0;
    /// The player's own entry; also keeps the best place the player has reached.
    virtual void GetGlobalLeaderBoardPlayerPosition(LeaderboardCallback callback) = 0;
    virtual void GetLocalLeaderBoard(LeaderboardCallback callback) = 0;
    virtual void GetLocalLeaderboardPlayerPosition(LeaderboardCallback callback) = 0;
    virtual void GetFriendsLeaderboard(LeaderboardCallback callback) = 0;
    virtual void GetFriendsLeaderboardPlayerPosition(LeaderboardCallback callback) = 0;
    virtual void SocialInit() = 0;
    virtual std::string BackendId() const = 0;
    virtual void setBackendId(const std::string& id) = 0;
    /// None until the title data have arrived.
    virtual const std::optional<std::vector<std::string>>& AppVersionsList() const = 0;
    virtual bool IsLoggedIn() const = 0;
    virtual bool IsLoggedInSocial() const = 0;
    virtual bool IsLoggedInPlatformGames() const = 0;
    /// Logs in to the social network and links it; `callback` runs once, when the link succeeds.
    virtual void SocialLogin(std::function<void()> callback) = 0;
    virtual void LinkToPlatformGames() = 0;
};

}  // namespace services
