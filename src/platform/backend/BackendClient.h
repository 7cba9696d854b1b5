#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

/// Why a back-end call failed, with a report fit for the log.
struct BackendError {
    int httpStatus = 0;  ///< 0 when the server was not reached.
    std::string code;    ///< "NotLoggedIn", "AccountNotFound", "ConnectionFailed", ...
    std::string message;
    std::string report() const;
};

template <class T>
struct BackendResult {
    std::optional<T> value;
    BackendError error;
    bool ok() const { return value.has_value(); }
};

/// The answer of a call that returns nothing but success.
struct BackendDone {};

struct PlayerProfile {
    std::string displayName;
    std::string avatarUrl;
};

struct LoginResult {
    std::string accountId;
    bool newlyCreated = false;
    /// Proves the login to the back-end's profile backup and to the relay.
    std::string sessionTicket;
    PlayerProfile profile;
};

struct LeaderboardEntry {
    int position = 0;  ///< 0-based.
    std::int64_t value = 0;
    std::string accountId;
    std::string displayName;
    PlayerProfile profile;
};

using LeaderboardPage = std::vector<LeaderboardEntry>;
using TitleData = std::map<std::string, std::string>;

/// The game's client of its back-end. Every callback runs exactly once, on the main thread, in a later poll than
/// its call, and nothing thrown by it reaches the caller.
class BackendClient {
public:
    template <class T>
    using Callback = std::function<void(const BackendResult<T>&)>;

    virtual ~BackendClient() = default;

    /// Logs in by device id; may be repeated while an earlier login is pending.
    virtual void login(const std::string& titleId, const std::string& deviceId, bool createAccount,
                       Callback<LoginResult> callback) = 0;
    virtual bool isLoggedIn() const = 0;
    /// The session of the last successful login; empty before one.
    virtual const std::string& sessionTicket() const = 0;

    virtual void getTitleData(Callback<TitleData> callback) = 0;
    /// Overwrites each named statistic.
    virtual void updateStatistics(std::map<std::string, std::int64_t> values, Callback<BackendDone> callback) = 0;
    virtual void setDisplayName(std::string name, Callback<BackendDone> callback) = 0;
    virtual void setAvatarUrl(std::string url, Callback<BackendDone> callback) = 0;

    /// Entries from `start`, at most `count` (1 to 100), highest value first, ties in account order.
    virtual void getLeaderboard(std::string statistic, int start, int count, Callback<LeaderboardPage> callback) = 0;
    /// The entries around a player; `count` 1 gives that player's own. A player without a value gets an empty page.
    virtual void getLeaderboardAroundPlayer(std::string statistic, std::string accountId, int count,
                                            Callback<LeaderboardPage> callback) = 0;
    /// The same, ranking only the player and, when `includeSocialFriends`, the player's social friends.
    virtual void getFriendsLeaderboard(std::string statistic, int start, int count, bool includeSocialFriends,
                                       Callback<LeaderboardPage> callback) = 0;
    virtual void getFriendsLeaderboardAroundPlayer(std::string statistic, std::string accountId, int count,
                                                   bool includeSocialFriends, Callback<LeaderboardPage> callback) = 0;

    /// Links a social account by its access token; `force` moves it from another account. Relinking succeeds.
    virtual void linkSocialAccount(std::string token, bool force, Callback<BackendDone> callback) = 0;
    virtual void linkPlatformGamesAccount(std::string authorisationCode, Callback<BackendDone> callback) = 0;

    /// Delivers the answers that have arrived; the game calls it once a frame.
    virtual void poll() = 0;
};

}  // namespace platform
