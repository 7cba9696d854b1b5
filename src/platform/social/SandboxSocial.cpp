/*
 * Stands in for a social network by keeping one access token, issued by the game's back-end, in
 * memory and in a file. logIn only records the request, which the sign-in sheet then reads through
 * pendingSignIn; the player's confirm or cancel ends the wait, and finish hands the result to the
 * caller's callback. _asked is set while the sheet waits and _done until the answer is handed out,
 * so the two together mark a login in progress.
 */
#include "platform/social/SandboxSocial.h"

#include "engine/core/Log.h"
#include "platform/device/Files.h"

#include <nlohmann/json.hpp>

namespace platform {

SandboxSocial::SandboxSocial(HttpBackendClient& backend, std::filesystem::path tokenFile, std::string pictureHost)
    : _backend(backend), _tokenFile(std::move(tokenFile)), _pictureHost(std::move(pictureHost)) {}

void SandboxSocial::initialize(std::function<void()> done) {
    _answers.post([this, done = std::move(done)] {
        // A missing, unparsable or incomplete file leaves the client initialised but logged out.
        if (const auto text = ReadWholeFile(_tokenFile)) {
            const auto stored = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
            if (stored.is_object() && stored.value("token", "") != "" && stored.value("userId", "") != "")
                _token = SocialAccessToken{stored.value("token", ""), stored.value("userId", "")};
        }
        _initialized = true;
        if (done) done();
    });
}

void SandboxSocial::logIn(std::vector<std::string> permissions, std::function<void(const SocialLoginResult&)> done) {
    // Between confirm and the back-end's answer only _done is still set, so testing _asked alone
    // would let a second login replace the first one's callback.
    if (_asked || _done) {
        _answers.post([done = std::move(done)] {
            if (done) done({false, "a login is already in progress", std::nullopt});
        });
        return;
    }
    _done = std::move(done);
    _asked = std::move(permissions);
}

std::string SandboxSocial::pictureAddress(const std::string& userId) const {
    return HttpClient::JoinAddress(_pictureHost, "/" + HttpClient::PercentEncode(userId) + "/picture?type=large");
}

void SandboxSocial::poll() { _answers.poll("Social"); }

std::optional<SignInRequest> SandboxSocial::pendingSignIn() const {
    if (!_asked) return std::nullopt;
    return SignInRequest{"Social", *_asked, "Sandbox social network: it knows only the players of this server."};
}

void SandboxSocial::confirm() {
    if (!_asked) return;
    _asked.reset();
    _backend.issueLinkToken("social", [this, alive = std::weak_ptr<int>(_alive)](const BackendResult<LinkToken>& result) {
        if (alive.expired()) return;
        if (!result.ok()) return finish({false, result.error.report(), std::nullopt});
        _token = SocialAccessToken{result.value->token, result.value->userId};
        saveToken();
        finish({false, {}, _token});
    });
}

void SandboxSocial::cancel() {
    if (!_asked) return;
    _asked.reset();
    // The file is overwritten with an empty object, so an earlier login is dropped as well and
    // stays dropped after a restart.
    _token.reset();
    saveToken();
    _answers.post([this] { finish({true, {}, std::nullopt}); });
}

void SandboxSocial::finish(SocialLoginResult result) {
    // Emptied before the call, so the callback may itself start a new login.
    auto done = std::exchange(_done, nullptr);
    if (done) done(result);
}

void SandboxSocial::saveToken() const {
    const nlohmann::json stored =
        _token ? nlohmann::json{{"token", _token->tokenString}, {"userId", _token->userId}} : nlohmann::json::object();
    try {
        WriteFileAtomically(_tokenFile, stored.dump(), /*ownerOnly=*/true);
    } catch (const std::exception& error) {
        engine::Log::error("Social: {}", error.what());
    }
}

}  // namespace platform
