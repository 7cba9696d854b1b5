/*
 * Logs the player in to the back-end, then sends leaderboard requests, account links and profile
 * updates through the same client. LoginBackend starts a chain: a successful login stores the
 * account id, asks for the title data that holds the version list, and initialises the social
 * client, whose token is then linked to the account. Leaderboard requests, links and profile
 * updates are refused or skipped while IsLoggedIn is false. Callbacks that touch the service's own
 * state hold a Ref to it and do nothing once it is gone.
 */
#include "services/backend/BackendService.h"

#include "engine/core/Log.h"
#include "framework/async/WaitUntilWithTimeout.h"

namespace services {

namespace {
/// The longest the login waits for the account id and the version list: a first 0.3 s and twenty tries of 0.5 s.
constexpr double kLoginWaitSeconds = 10.3;

/// A requester's share of the player's place: the one answer reaches its callback as it arrives.
class PageResult final : public framework::IOperationResult {
public:
    explicit PageResult(LeaderboardCallback callback) : _callback(std::move(callback)) {}
    std::exception_ptr Error() const override { return _error; }
    void setError(std::exception_ptr error) override {
        // The error is stored before the callback runs, so Error() and Success() already agree
        // with what the callback is told. The callback itself sees only "none", the same answer as
        // for a failed request.
        _error = std::move(error);
        if (_callback) _callback(std::nullopt);
    }
    bool Success() const override { return !_error; }
    void setData(const std::any& data) override {
        // The any must hold exactly std::optional<LeaderboardPage>, the type that
        // GetGlobalLeaderBoardPlayerPosition completes the operation with. Any other type makes
        // any_cast throw std::bad_any_cast.
        if (_callback) _callback(std::any_cast<const std::optional<platform::LeaderboardPage>&>(data));
    }
    void reset() override { _error = nullptr; }

private:
    LeaderboardCallback _callback;
    std::exception_ptr _error;
};
}  // namespace

using engine::Log;
using platform::BackendDone;
using platform::BackendResult;
using platform::LeaderboardPage;

// The last piece is pushed before the loop ends, so the result has at least one element: "" gives
// one empty piece, and "1.2; 1.3;" gives "1.2", " 1.3" and "". Text after the last ";" needs no
// closing separator.
std::vector<std::string> BackendService::SplitVersions(const std::string& text) {
    std::vector<std::string> versions;
    std::size_t begin = 0;
    for (;;) {
        const std::size_t end = text.find(';', begin);
        versions.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
        if (end == std::string::npos) return versions;
        begin = end + 1;
    }
}

// The player record wins over the field whenever there is one, even if the record's id is empty.
std::string BackendService::BackendId() const { return _playerData ? _playerData->BackendId() : _backendId; }

void BackendService::setBackendId(const std::string& id) {
    // Both copies are written, so the id is still readable in a run where no player record is
    // present.
    _backendId = id;
    if (_playerData) _playerData->setBackendId(id);
}

bool BackendService::IsLoggedIn() const { return _client && _client->isLoggedIn(); }
bool BackendService::IsLoggedInSocial() const { return _social && _social->isLoggedIn(); }
bool BackendService::IsLoggedInPlatformGames() const { return _platformGames && !_platformGames->serverAuthCode().empty(); }

engine::Routine BackendService::LoginBackend() {
    // The device id is the player's only credential: it goes to the client and nowhere else.
    const std::string deviceId = platform::LoadOrMakeDeviceId(_folders->data);
    // The callback may come after the service is gone, so it holds a Ref and tests it before use.
    // A failed login is only logged: the id and the version list stay as they were, and the wait
    // below is what ends the routine.
    _client->login(_settings->backendTitleId, deviceId, true,
                   [self = engine::Ref<BackendService>(this)](const BackendResult<platform::LoginResult>& result) {
                       if (!self) return;
                       if (result.ok()) {
                           self->onLoginSuccess(*result.value);
                       } else {
                           Log::warn("Something went wrong with your first API call.  :(");
                           Log::error("Here's some debug information:");
                           Log::error("{}", result.error.report());
                       }
                   });
    // Ends in the frame in which both have arrived, or when the time is up; the caller reads what was reached.
    const framework::WaitUntilWithTimeout arrived([this] { return BackendId().empty() || _appVersions.empty(); },
                                                  kLoginWaitSeconds);
    // The condition is true while either value is missing. An id kept in the player record can
    // satisfy its half before the login answers, so the version list may decide alone. If the
    // title data fail or lack the key on a first login, _appVersions stays empty and the full 10.3
    // s pass.
    co_await arrived;
}

void BackendService::onLoginSuccess(const platform::LoginResult& result) {
    Log::info("[Backend] OnLoginSuccess");
    // The id is stored first, since the player's own leaderboard requests send BackendId().
    setBackendId(result.accountId);
    if (!result.profile.avatarUrl.empty()) _avatarUrl = result.profile.avatarUrl;
    requestTitleData();
    // Follows the login because linkSocial gives up silently while the client is not logged in.
    SocialInit();
}

void BackendService::requestTitleData() {
    // This answer supplies the second value that LoginBackend waits for. On an error or a missing
    // key both version members keep their earlier content, so AppVersionsList stays none if
    // nothing had arrived before.
    _client->getTitleData([self = engine::Ref<BackendService>(this)](const BackendResult<platform::TitleData>& result) {
        if (!self) return;
        if (!result.ok()) {
            Log::error("Got error getting titleData:");
            Log::error("{}", result.error.report());
            return;
        }
        const auto found = result.value->find(kAppVersionsKey);
        if (found == result.value->end()) {
            Log::info("No title data under {}", kAppVersionsKey);
            return;
        }
        // The raw text and the split list are set together. The text serves the login's wait, the
        // list serves callers, and an empty text would still look like "not arrived" to the wait.
        self->_appVersions = found->second;
        self->_appVersionsList = SplitVersions(found->second);
        Log::info("AppVersions: {}", found->second);
    });
}

// Common path of the leaderboard requests. `send` is called before this method returns, which is
// why the callers' lambdas may capture their locals by reference. While logged out the callback
// gets none at once, inside the call, so callers must be ready for an answer before the request
// method returns.
void BackendService::requestPage(const LeaderboardCallback& callback,
                                 const std::function<void(platform::BackendClient::Callback<LeaderboardPage>)>& send) {
    if (!IsLoggedIn()) {
        if (callback) callback(std::nullopt);
        return;
    }
    // The callback is captured by copy because the answer can outlive the caller's reference.
    send([callback](const BackendResult<LeaderboardPage>& result) {
        if (!result.ok()) Log::error("Leaderboard request failed: {}", result.error.report());
        if (callback) callback(result.value);
    });
}

void BackendService::GetGlobalLeaderBoard(LeaderboardCallback callback, int start, int maxCount) {
    // A count of 0 or -1 becomes the default of 50, while 10 stays 10.
    const int count = maxCount <= 0 ? _leaderboardMaxResultsCount : maxCount;
    requestPage(callback, [&](auto done) { _client->getLeaderboard(kRatingStatistic, start, count, done); });
}

void BackendService::GetGlobalLeaderBoardPlayerPosition(LeaderboardCallback callback) {
    // The start-up and the result dialog may ask at once: one request answers both.
    bool shouldExecute = false;
    // Each caller's callback is registered, but shouldExecute tells whether this call must send
    // the request. The others return and get their answer when the operation completes.
    _operations.registerOperation(Operation::PlayerPosition, std::make_shared<PageResult>(std::move(callback)), shouldExecute);
    if (!shouldExecute) return;
    auto keepBest = [self = engine::Ref<BackendService>(this)](const std::optional<LeaderboardPage>& page) {
        if (!self) return;
        if (page && !page->empty() && self->_playerData) {
            // Places are 0-based and smaller is better, hence the minimum. The record starts at
            // the largest integer, so a first place of 7 is stored as 7, and a later 12 leaves it
            // at 7.
            const int best = std::min(page->front().position, self->_playerData->maxLeaderBoardPosition());
            self->_playerData->setMaxLeaderBoardPosition(best);
        }
        // Runs for a missing page too. Without it, a failure or a logged-out call would leave the
        // operation open and its callers unanswered. The best place is saved first, so the
        // callbacks already see it.
        self->_operations.completeOperationsWithData(Operation::PlayerPosition, page);
    };
    requestPage(keepBest, [&](auto done) { _client->getLeaderboardAroundPlayer(kRatingStatistic, BackendId(), 1, done); });
}

void BackendService::GetLocalLeaderBoard(LeaderboardCallback callback) {
    // Sends the same request as the global board from place 0 with the default count.
    requestPage(callback, [&](auto done) { _client->getLeaderboard(kRatingStatistic, 0, _leaderboardMaxResultsCount, done); });
}

void BackendService::GetLocalLeaderboardPlayerPosition(LeaderboardCallback callback) {
    // Differs from GetFriendsLeaderboardPlayerPosition only in the flag before `done`.
    requestPage(callback,
                [&](auto done) { _client->getFriendsLeaderboardAroundPlayer(kRatingStatistic, BackendId(), 1, false, done); });
}

void BackendService::GetFriendsLeaderboard(LeaderboardCallback callback) {
    requestPage(callback,
                [&](auto done) { _client->getFriendsLeaderboard(kRatingStatistic, 0, _leaderboardMaxResultsCount, true, done); });
}

void BackendService::GetFriendsLeaderboardPlayerPosition(LeaderboardCallback callback) {
    requestPage(callback,
                [&](auto done) { _client->getFriendsLeaderboardAroundPlayer(kRatingStatistic, BackendId(), 1, true, done); });
}

void BackendService::SocialInit() {
    _social->initialize([self = engine::Ref<BackendService>(this)] {
        if (!self) return;
        // A token is present here only if the social client already has a session. Without one
        // nothing is linked, and a callback parked by SocialLogin stays parked.
        if (const auto token = self->_social->currentToken()) {
            self->_socialAccessToken = token->tokenString;
            self->linkSocial();
        }
    });
}

void BackendService::linkSocial() {
    // A callback waiting in _socialLinkCallback is left in place here, and also when the link
    // fails, so a later successful link can still run it.
    if (!IsLoggedIn()) return;
    _client->linkSocialAccount(_socialAccessToken, true,
                               [self = engine::Ref<BackendService>(this)](const BackendResult<BackendDone>& result) {
                                   if (!self) return;
                                   if (!result.ok()) {
                                       Log::error("Social link failed: {}", result.error.report());
                                       return;
                                   }
                                   // A link answers its own request only: a later link must not reach a closed screen.
                                   if (auto callback = std::exchange(self->_socialLinkCallback, nullptr)) callback();
                               });
}

void BackendService::SocialLogin(std::function<void()> callback) {
    // There is one slot: a second call before the link succeeds replaces the first caller's
    // callback.
    _socialLinkCallback = std::move(callback);
    if (_social->isLoggedIn()) {
        // The slot is emptied before the call, so a callback that calls SocialLogin again does not
        // have its new entry wiped.
        if (auto now = std::exchange(_socialLinkCallback, nullptr)) now();
        return;
    }
    if (!_social->isInitialized()) {
        // The callback stays parked. If initialising yields a token, SocialInit goes on to
        // linkSocial, which runs it on success.
        SocialInit();
        return;
    }
    _social->logIn({"public_profile", "user_friends"},
                   [self = engine::Ref<BackendService>(this)](const platform::SocialLoginResult& result) {
                       // A cancelled or failed login carries no token and ends here without
                       // calling back.
                       if (!self || !result.token) return;
                       self->_socialAccessToken = result.token->tokenString;
                       self->linkSocial();
                       // An avatar from the login profile, or one set earlier, is kept. The social
                       // picture only fills an empty address, then goes to the player record and,
                       // when logged in, to the server.
                       if (!self->_avatarUrl.empty()) return;
                       self->_avatarUrl = self->_social->pictureAddress(result.token->userId);
                       if (self->_playerData) self->_playerData->setAvatarUrl(self->_avatarUrl);
                       if (self->IsLoggedIn())
                           self->_client->setAvatarUrl(self->_avatarUrl, [](const BackendResult<BackendDone>& done) {
                               if (done.ok())
                                   Log::info("Avatar address updated");
                               else
                                   Log::error("Avatar address update failed: {}", done.error.report());
                           });
                   });
}

void BackendService::LinkToPlatformGames() {
    if (!IsLoggedIn()) return;
    // The code is read once, so the value tested for emptiness is the value sent.
    const std::string code = _platformGames->serverAuthCode();
    if (code.empty()) {
        Log::error("ServerAuthCode is null");
        return;
    }
    _client->linkPlatformGamesAccount(code, [](const BackendResult<BackendDone>& result) {
        if (result.ok())
            Log::info("Linked the platform games account");
        else
            Log::error("Platform games link failed: {}", result.error.report());
    });
}

std::optional<std::vector<framework::NotificationType>> BackendService::observedNotifications() const {
    using framework::NotificationType;
    // Keep this list in step with the switch in onNotification, which ignores other types.
    return std::vector{NotificationType::BackendUpdateName, NotificationType::BackendUpdateAvatarUrl,
                       NotificationType::BackendUpdateRating};
}

void BackendService::logDone(const char* what, const BackendResult<BackendDone>& result) {
    if (result.ok())
        Log::info("{} sent", what);
    else
        Log::error("{} failed: {}", what, result.error.report());
}

void BackendService::onNotification(framework::NotificationType type, const framework::NotificationParams& params) {
    using framework::NotificationType;
    if (!IsLoggedIn()) return;
    // Builds the completion handler for one update. `what` is kept as a bare pointer until the
    // answer arrives, so pass string literals or other text that lives as long.
    auto report = [self = engine::Ref<BackendService>(this)](const char* what) {
        return [self, what](const BackendResult<BackendDone>& result) {
            if (self) self->logDone(what, result);
        };
    };
    switch (type) {
        case NotificationType::BackendUpdateName:
            // The pointer form of any_cast gives null for a payload of another type, so a wrongly
            // typed notification is ignored instead of throwing.
            if (const auto* name = std::any_cast<std::string>(&params)) _client->setDisplayName(*name, report("Display name"));
            break;
        case NotificationType::BackendUpdateAvatarUrl:
            if (const auto* url = std::any_cast<std::string>(&params)) _client->setAvatarUrl(*url, report("Avatar address"));
            break;
        case NotificationType::BackendUpdateRating:
            if (const auto* rating = std::any_cast<int>(&params))
                _client->updateStatistics({{kRatingStatistic, *rating}}, report("Rating"));
            break;
        default: break;
    }
}

}  // namespace services
