/*
 * Plays the part of a games service: sign-in fetches a user id and a token from the back-end, and
 * scores go to a map that is mirrored to a JSON file. activate() has to come before
 * authenticate(), and a score is accepted only once a sign-in has filled in the user id. Refused
 * sign-ins and score results wait in a queue that poll() empties.
 */
#include "platform/games/SandboxPlatformGames.h"

#include "engine/core/Log.h"
#include "platform/device/Files.h"

#include <nlohmann/json.hpp>

namespace platform {

SandboxPlatformGames::SandboxPlatformGames(HttpBackendClient& backend, std::filesystem::path scoreFile)
    : _backend(backend), _scoreFile(std::move(scoreFile)) {
    if (const auto text = ReadWholeFile(_scoreFile)) {
        const auto stored = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
        if (stored.is_object())
            for (const auto& [id, value] : stored.items())
                if (value.is_number_integer()) _scores[id] = value.get<std::int64_t>();
    }
}

void SandboxPlatformGames::configure(bool requestServerAuthCode, const std::string&) { _requestCode = requestServerAuthCode; }

void SandboxPlatformGames::authenticate(std::function<void(bool)> done) {
    if (!_active) {
        // Queued rather than called here, so that `done` does not run inside the caller's own
        // call.
        _answers.post([done = std::move(done)] {
            if (done) done(false);
        });
        return;
    }
    _backend.issueLinkToken(
        "games", [this, alive = std::weak_ptr<int>(_alive), done = std::move(done)](const BackendResult<LinkToken>& result) {
            // This check must stay ahead of every use of a member, since `this` may be gone by
            // now.
            if (alive.expired()) return;
            if (result.ok()) {
                _userId = result.value->userId;
                _code = result.value->token;
            } else if (_debugLog) {
                engine::Log::info("PlatformGames: sign-in failed: {}", result.error.report());
            }
            if (done) done(result.ok());
        });
}

void SandboxPlatformGames::reportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> done) {
    // The order matters: without a sign-in the right side is not evaluated, so a failure set up in
    // advance is kept for the first report after signing in.
    const bool success = isSignedIn() && !std::exchange(_failNextReport, false);
    if (success) {
        // The latest score wins, not the best: 500 followed by 300 leaves 300.
        _scores[leaderboardId] = score;
        try {
            WriteFileAtomically(_scoreFile, nlohmann::json(_scores).dump());
        } catch (const std::exception& error) {
            engine::Log::error("PlatformGames: {}", error.what());
        }
    }
    _answers.post([done = std::move(done), success] {
        if (done) done(success);
    });
}

void SandboxPlatformGames::poll() { _answers.poll("PlatformGames"); }

std::int64_t SandboxPlatformGames::reportedScore(const std::string& leaderboardId) const {
    const auto found = _scores.find(leaderboardId);
    return found == _scores.end() ? 0 : found->second;
}

}  // namespace platform
