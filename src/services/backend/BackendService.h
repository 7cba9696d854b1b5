/*
 * Declares the back-end service that joins device login, leaderboards, social and platform games
 * links, and profile updates behind IBackendService. Its collaborators are injected, and its state
 * is filled step by step as answers arrive: first the account id and avatar, then the version
 * list, then the social token. Notifications carry later changes of name, avatar and rating to the
 * server without a direct call.
 */
#pragma once

#include "framework/async/OperationsManager.h"
#include "framework/core/ApplicationSettings.h"
#include "platform/device/Files.h"
#include "platform/games/PlatformGamesClient.h"
#include "platform/social/SocialClient.h"
#include "services/backend/IBackendAccountData.h"
#include "services/backend/IBackendService.h"

namespace services {

class BackendService final : public framework::Service, public IBackendService {
public:
    TL_OWN_FRAME_STEPS(BackendService)

    TL_INJECTION_ALIAS(IBackendService)

    static constexpr const char* kRatingStatistic = "Rating";
    // Must match the title data key exactly. If it is not found, the version list stays unset.
    static constexpr const char* kAppVersionsKey = "AppVersions";

    engine::Routine LoginBackend() override;
    void GetGlobalLeaderBoard(LeaderboardCallback callback, int start, int maxCount) override;
    void GetGlobalLeaderBoardPlayerPosition(LeaderboardCallback callback) override;
    void GetLocalLeaderBoard(LeaderboardCallback callback) override;
    void GetLocalLeaderboardPlayerPosition(LeaderboardCallback callback) override;
    void GetFriendsLeaderboard(LeaderboardCallback callback) override;
    void GetFriendsLeaderboardPlayerPosition(LeaderboardCallback callback) override;
    void SocialInit() override;
    std::string BackendId() const override;
    void setBackendId(const std::string& id) override;
    // Returns a reference to the member, so its content changes when new title data arrive. Copy
    // it to keep a snapshot.
    const std::optional<std::vector<std::string>>& AppVersionsList() const override { return _appVersionsList; }
    bool IsLoggedIn() const override;
    bool IsLoggedInSocial() const override;
    bool IsLoggedInPlatformGames() const override;
    void SocialLogin(std::function<void()> callback) override;
    void LinkToPlatformGames() override;

    /// Splits the title data's version list at every ";", keeping blanks and empty pieces.
    static std::vector<std::string> SplitVersions(const std::string& text);

protected:
    std::optional<std::vector<framework::NotificationType>> observedNotifications() const override;
    void onNotification(framework::NotificationType type, const framework::NotificationParams& params) override;

private:
    /// The requests that concurrent callers share.
    enum class Operation { PlayerPosition };

    void onLoginSuccess(const platform::LoginResult& result);
    void requestTitleData();
    void linkSocial();
    void requestPage(const LeaderboardCallback& callback,
                     const std::function<void(platform::BackendClient::Callback<platform::LeaderboardPage>)>& send);
    void logDone(const char* what, const platform::BackendResult<platform::BackendDone>& result);

    framework::Inject<framework::ApplicationSettings> _settings{this};
    framework::Inject<platform::DataFolders> _folders{this};
    framework::Inject<platform::BackendClient> _client{this};
    framework::Inject<platform::SocialClient> _social{this};
    framework::Inject<platform::PlatformGamesClient> _platformGames{this};
    // Optional at each use: without it the id lives in _backendId, and the best place is not kept.
    framework::Inject<IBackendAccountData> _playerData{this};

    // Page size of the local and friends boards, and of the global board when the caller gives 0
    // or less.
    int _leaderboardMaxResultsCount = 50;
    /// The account id of this run, for a game without a player record.
    std::string _backendId;
    // Set just before linkSocial, which sends whatever is stored here.
    std::string _socialAccessToken;
    // Non-empty stops SocialLogin from taking the social picture.
    std::string _avatarUrl;
    std::string _appVersions;
    std::optional<std::vector<std::string>> _appVersionsList;
    // Waits for the next successful link and is emptied before it runs, so it runs once.
    std::function<void()> _socialLinkCallback;
    // Collects the concurrent callers of one request by its Operation value. An operation must be
    // completed on failure too, or its callers wait on.
    framework::OperationsManager<Operation> _operations;
};

}  // namespace services
