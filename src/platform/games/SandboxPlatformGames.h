#pragma once

#include "platform/backend/HttpBackendClient.h"
#include "platform/device/AnswerQueue.h"
#include "platform/games/PlatformGamesClient.h"

#include <filesystem>
#include <map>
#include <memory>

namespace platform {

/// A platform games service on the game's own server: signing in asks it for an authorisation code, and
/// reported scores stay in a file on the device.
class SandboxPlatformGames final : public PlatformGamesClient {
public:
    SandboxPlatformGames(HttpBackendClient& backend, std::filesystem::path scoreFile);

    void configure(bool requestServerAuthCode, const std::string& scope) override;
    void setDebugLog(bool on) override { _debugLog = on; }
    void activate() override { _active = true; }
    void authenticate(std::function<void(bool)> done) override;
    bool isSignedIn() const override { return !_userId.empty(); }
    std::string localUserId() const override { return _userId; }
    std::string serverAuthCode() const override { return _requestCode ? _code : std::string(); }
    void reportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) override;
    void poll() override;

    /// The last score reported to a leaderboard.
    std::int64_t reportedScore(const std::string& leaderboardId) const;
    /// For tests: the next report fails.
    void failNextReport() { _failNextReport = true; }

private:
    HttpBackendClient& _backend;
    std::filesystem::path _scoreFile;
    bool _requestCode = false;
    bool _debugLog = false;
    bool _active = false;
    bool _failNextReport = false;
    std::string _userId;
    std::string _code;
    std::map<std::string, std::int64_t> _scores;
    AnswerQueue _answers;
    /// Answers of the back-end that arrive after this client is gone find it expired and do nothing.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace platform
