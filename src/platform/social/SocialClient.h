#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct SocialAccessToken {
    std::string tokenString;
    std::string userId;
};

struct SocialLoginResult {
    bool cancelled = false;
    std::string error;  ///< Empty unless the login failed.
    std::optional<SocialAccessToken> token;
};

/// The social-network client: initialisation, login with read permissions and the current access token.
class SocialClient {
public:
    virtual ~SocialClient() = default;
    /// `done` runs once, in a later poll.
    virtual void initialize(std::function<void()> done) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isLoggedIn() const = 0;
    /// `done` runs once, in a later poll; a cancel leaves no token.
    virtual void logIn(std::vector<std::string> permissions, std::function<void(const SocialLoginResult&)> done) = 0;
    /// Survives restarts.
    virtual std::optional<SocialAccessToken> currentToken() const = 0;
    /// The address of a user's large profile picture (at least 200 by 200 pixels).
    virtual std::string pictureAddress(const std::string& userId) const = 0;
    virtual void poll() = 0;
};

/// What the sign-in sheet shows while a login waits for the player.
struct SignInRequest {
    std::string service;
    std::vector<std::string> permissions;
    std::string notice;  ///< Says that this is a sandbox.
};

/// The sign-in sheet as the interface layer presents it.
class SignInSheet {
public:
    virtual ~SignInSheet() = default;
    virtual std::optional<SignInRequest> pendingSignIn() const = 0;
    virtual void confirm() = 0;
    virtual void cancel() = 0;
};

}  // namespace platform
