#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

/// A score of a platform leaderboard.
struct PlatformScore {
    std::string userId;
    std::int64_t value = 0;
    std::string formattedValue;
    int rank = 0;
};

/// A user of the platform games service.
struct PlatformUserProfile {
    std::string id;
    std::string userName;
    bool isFriend = false;
};

/// The platform games service: sign-in with a server authorisation code, and score reports.
class PlatformGamesClient {
public:
    virtual ~PlatformGamesClient() = default;
    virtual void configure(bool requestServerAuthCode, const std::string& scope) = 0;
    virtual void setDebugLog(bool on) = 0;
    virtual void activate() = 0;
    /// `done(success)` runs once, in a later poll.
    virtual void authenticate(std::function<void(bool)> done) = 0;
    virtual bool isSignedIn() const = 0;
    virtual std::string localUserId() const = 0;
    /// Empty before sign-in; the same code every time after it.
    virtual std::string serverAuthCode() const = 0;
    /// `done(success)` runs once, in a later poll.
    virtual void reportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) = 0;
    virtual void poll() = 0;
};

}  // namespace platform
