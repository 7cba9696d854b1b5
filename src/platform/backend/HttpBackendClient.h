#pragma once

#include "platform/backend/BackendClient.h"
#include "platform/http/HttpClient.h"

#include <memory>

namespace platform {

/// A link token that the back-end issues for the sandboxed social network and platform games service.
struct LinkToken {
    std::string userId;
    std::string token;
};

/// The back-end client over HTTP and JSON, to a server address as the server prints it.
class HttpBackendClient final : public BackendClient {
public:
    /// Decides, for tests, that a call (named by its path, such as "login" or "leaderboard") fails with the error.
    using Fault = std::function<std::optional<BackendError>(const std::string& call)>;

    explicit HttpBackendClient(std::string address);
    ~HttpBackendClient() override;

    void login(const std::string& titleId, const std::string& deviceId, bool createAccount,
               Callback<LoginResult> callback) override;
    bool isLoggedIn() const override { return !_session.empty(); }
    const std::string& sessionTicket() const override { return _session; }
    void getTitleData(Callback<TitleData> callback) override;
    void updateStatistics(std::map<std::string, std::int64_t> values, Callback<BackendDone> callback) override;
    void setDisplayName(std::string name, Callback<BackendDone> callback) override;
    void setAvatarUrl(std::string url, Callback<BackendDone> callback) override;
    void getLeaderboard(std::string statistic, int start, int count, Callback<LeaderboardPage> callback) override;
    void getLeaderboardAroundPlayer(std::string statistic, std::string accountId, int count,
                                    Callback<LeaderboardPage> callback) override;
    void getFriendsLeaderboard(std::string statistic, int start, int count, bool includeSocialFriends,
                               Callback<LeaderboardPage> callback) override;
    void getFriendsLeaderboardAroundPlayer(std::string statistic, std::string accountId, int count, bool includeSocialFriends,
                                           Callback<LeaderboardPage> callback) override;
    void linkSocialAccount(std::string token, bool force, Callback<BackendDone> callback) override;
    void linkPlatformGamesAccount(std::string authorisationCode, Callback<BackendDone> callback) override;
    void poll() override;
    /// Moves its requests along without answering; see HttpClient::progress.
    void progress() { _http.progress(); }
    bool busy() const { return _http.busy(); }

    /// A token of the social network ("social") or an authorisation code of the platform games service ("games").
    void issueLinkToken(const std::string& kind, Callback<LinkToken> callback);

    const std::string& address() const { return _address; }
    void setFault(Fault fault) { _fault = std::move(fault); }

private:
    struct Call;
    template <class T>
    void call(const std::string& name, std::string body, bool needsSession, Callback<T> callback,
              std::function<T(const std::string&)> parse);
    void leaderboard(std::string body, Callback<LeaderboardPage> callback);

    std::string _address;
    std::string _session;
    HttpClient _http;
    AnswerQueue _answers;
    Fault _fault;
};

}  // namespace platform
