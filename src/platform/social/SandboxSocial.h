#pragma once

#include "platform/backend/HttpBackendClient.h"
#include "platform/device/AnswerQueue.h"
#include "platform/social/SocialClient.h"

#include <filesystem>
#include <memory>

namespace platform {

/// A social network whose members are the accounts of the game's own server: signing in asks that server for a
/// token, and the friends of a player are the other accounts that signed in the same way. Nothing reaches a third
/// party.
class SandboxSocial final : public SocialClient, public SignInSheet {
public:
    /// `pictureHost` serves "/{id}/picture?type=large"; the game's back-end does.
    SandboxSocial(HttpBackendClient& backend, std::filesystem::path tokenFile, std::string pictureHost);

    void initialize(std::function<void()> done) override;
    bool isInitialized() const override { return _initialized; }
    bool isLoggedIn() const override { return _token.has_value(); }
    void logIn(std::vector<std::string> permissions, std::function<void(const SocialLoginResult&)> done) override;
    std::optional<SocialAccessToken> currentToken() const override { return _token; }
    std::string pictureAddress(const std::string& userId) const override;
    void poll() override;

    std::optional<SignInRequest> pendingSignIn() const override;
    void confirm() override;
    void cancel() override;

private:
    void finish(SocialLoginResult result);
    void saveToken() const;

    HttpBackendClient& _backend;
    std::filesystem::path _tokenFile;
    std::string _pictureHost;
    bool _initialized = false;
    std::optional<SocialAccessToken> _token;
    std::optional<std::vector<std::string>> _asked;
    std::function<void(const SocialLoginResult&)> _done;
    AnswerQueue _answers;
    /// Answers of the back-end that arrive after this client is gone find it expired and do nothing.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace platform
