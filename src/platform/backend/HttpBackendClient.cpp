/*
 * Sends back-end operations as POST requests with JSON bodies and turns the replies into a
 * BackendResult for the caller's callback. The public methods build a body and choose a parser;
 * call does the rest, checking the test fault and the session, sending through _http and mapping
 * failures. Failures found before sending go through _answers, so they too arrive in poll and not
 * inside the request. login fills _session, which the other operations need for their bearer
 * header, so it must succeed first.
 */
#include "platform/backend/HttpBackendClient.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace platform {
namespace {

using nlohmann::json;

// Starts from the transport's view and lets the server's own error object override it. Status 0
// gives ConnectionFailed; status 404 with the code AccountNotFound in the body gives that code,
// and response.error stays as the message if the body has none.
BackendError ErrorOf(const HttpResponse& response) {
    BackendError error{static_cast<int>(response.status), response.status == 0 ? "ConnectionFailed" : "HttpError",
                       response.error};
    // An error page need not be JSON: without exceptions, a bad body parses to a discarded value,
    // which the is_object test turns away.
    const json body = json::parse(response.body, nullptr, /*allow_exceptions=*/false);
    if (body.is_object() && body.contains("error") && body["error"].is_object()) {
        error.code = body["error"].value("code", error.code);
        error.message = body["error"].value("message", error.message);
    }
    return error;
}

// Throws on malformed text and on JSON of another kind; call catches both and answers BadResponse,
// so the parsers need no error path of their own.
json Object(const std::string& text) {
    json value = json::parse(text);
    if (!value.is_object()) throw std::runtime_error("the answer is not an object");
    return value;
}

PlayerProfile ProfileOf(const json& value) {
    if (!value.is_object()) return {};
    return {value.value("displayName", ""), value.value("avatarUrl", "")};
}

// The position, value and accountId are required: at throws when one is absent, and the whole page
// then fails instead of arriving with a gap. The name and profile fall back to empty.
LeaderboardPage PageOf(const std::string& text) {
    LeaderboardPage page;
    const json answer = Object(text);
    for (const auto& entry : answer.at("entries")) {
        LeaderboardEntry row;
        row.position = entry.at("position").get<int>();
        row.value = entry.at("value").get<std::int64_t>();
        row.accountId = entry.at("accountId").get<std::string>();
        row.displayName = entry.value("displayName", "");
        row.profile = ProfileOf(entry.value("profile", json::object()));
        page.push_back(std::move(row));
    }
    return page;
}

// The reply carries no data, but it must still be a JSON object, or the call counts as failed.
BackendDone Done(const std::string& text) {
    Object(text);
    return {};
}

}  // namespace

// Status 0 is left out: a refused call reads "NotLoggedIn: log in first", while a server error
// reads like "HttpError (HTTP 500): text".
std::string BackendError::report() const {
    return code + (httpStatus ? " (HTTP " + std::to_string(httpStatus) + ")" : std::string()) +
           (message.empty() ? std::string() : ": " + message);
}

HttpBackendClient::HttpBackendClient(std::string address) : _address(std::move(address)) {}
HttpBackendClient::~HttpBackendClient() = default;

// Common path of the requests. T is the value type, and parse makes it from the body of a
// successful reply or throws. The callback may be empty.
template <class T>
void HttpBackendClient::call(const std::string& name, std::string body, bool needsSession, Callback<T> callback,
                             std::function<T(const std::string&)> parse) {
    // Copies the callback into a queued answer, so the caller gets control back before its
    // callback runs.
    auto fail = [this, &callback](BackendError error) {
        _answers.post([callback, error = std::move(error)] {
            if (callback) callback(BackendResult<T>{std::nullopt, error});
        });
    };
    // The fault is asked before the session check, so a test can choose the error even while
    // logged out.
    if (_fault) {
        if (auto error = _fault(name)) return fail(*error);
    }
    // Without a ticket there is nothing to put in the header, so the call is answered locally and
    // no request is sent.
    if (needsSession && _session.empty()) return fail({0, "NotLoggedIn", "log in first"});
    HttpRequest request;
    request.method = "POST";
    request.url = HttpClient::JoinAddress(_address, "/client/" + name);
    request.headers = {{"Content-Type", "application/json"}};
    if (needsSession) request.headers.emplace_back("Authorization", "Bearer " + _session);
    request.body = std::move(body);
    _http.send(std::move(request), [callback = std::move(callback), parse = std::move(parse)](const HttpResponse& response) {
        BackendResult<T> result;
        if (!response.ok()) {
            result.error = ErrorOf(response);
        } else {
            // If parse throws, value stays empty and the HTTP status is kept: a 200 with a bad
            // body gives status 200 and BadResponse.
            try {
                result.value = parse(response.body);
            } catch (const std::exception& error) {
                result.error = {static_cast<int>(response.status), "BadResponse", error.what()};
            }
        }
        if (callback) callback(result);
    });
}

void HttpBackendClient::login(const std::string& titleId, const std::string& deviceId, bool createAccount,
                              Callback<LoginResult> callback) {
    const json body = {{"titleId", titleId}, {"deviceId", deviceId}, {"createAccount", createAccount}};
    // No session is needed, as this call obtains it. The wrapper stores the ticket before running
    // the caller's callback, so that callback can at once make calls that need a session.
    call<LoginResult>(
        "login", body.dump(), false,
        [this, callback = std::move(callback)](const BackendResult<LoginResult>& result) {
            // A later success wins; an earlier login that fails afterwards does not log the player out.
            if (result.ok()) _session = result.value->sessionTicket;
            if (callback) callback(result);
        },
        [](const std::string& text) {
            const json answer = Object(text);
            LoginResult login;
            login.accountId = answer.at("accountId").get<std::string>();
            // A present but empty id would get past at, so it is refused here; the login then
            // fails and _session keeps its earlier value.
            if (login.accountId.empty()) throw std::runtime_error("the account id is empty");
            login.newlyCreated = answer.value("created", false);
            login.sessionTicket = answer.at("session").at("ticket").get<std::string>();
            login.profile = ProfileOf(answer.value("profile", json::object()));
            return login;
        });
}

void HttpBackendClient::getTitleData(Callback<TitleData> callback) {
    call<TitleData>("title-data", "{}", true, std::move(callback), [](const std::string& text) {
        TitleData data;
        const json answer = Object(text);
        for (const auto& [key, value] : answer.at("data").items()) data[key] = value.get<std::string>();
        return data;
    });
}

void HttpBackendClient::updateStatistics(std::map<std::string, std::int64_t> values, Callback<BackendDone> callback) {
    call<BackendDone>("statistics", json{{"statistics", values}}.dump(), true, std::move(callback), Done);
}

void HttpBackendClient::setDisplayName(std::string name, Callback<BackendDone> callback) {
    call<BackendDone>("display-name", json{{"displayName", name}}.dump(), true, std::move(callback), Done);
}

void HttpBackendClient::setAvatarUrl(std::string url, Callback<BackendDone> callback) {
    call<BackendDone>("avatar", json{{"avatarUrl", url}}.dump(), true, std::move(callback), Done);
}

// The four leaderboard queries differ only in the body they send; the path and the parser are
// shared.
void HttpBackendClient::leaderboard(std::string body, Callback<LeaderboardPage> callback) {
    call<LeaderboardPage>("leaderboard", std::move(body), true, std::move(callback), PageOf);
}

void HttpBackendClient::getLeaderboard(std::string statistic, int start, int count, Callback<LeaderboardPage> callback) {
    leaderboard(json{{"statistic", statistic}, {"start", start}, {"count", count}}.dump(), std::move(callback));
}

void HttpBackendClient::getLeaderboardAroundPlayer(std::string statistic, std::string accountId, int count,
                                                   Callback<LeaderboardPage> callback) {
    leaderboard(json{{"statistic", statistic}, {"aroundPlayer", true}, {"accountId", accountId}, {"count", count}}.dump(),
                std::move(callback));
}

void HttpBackendClient::getFriendsLeaderboard(std::string statistic, int start, int count, bool includeSocialFriends,
                                              Callback<LeaderboardPage> callback) {
    leaderboard(json{{"statistic", statistic},
                     {"friends", true},
                     {"includeSocialFriends", includeSocialFriends},
                     {"start", start},
                     {"count", count}}
                    .dump(),
                std::move(callback));
}

void HttpBackendClient::getFriendsLeaderboardAroundPlayer(std::string statistic, std::string accountId, int count,
                                                          bool includeSocialFriends, Callback<LeaderboardPage> callback) {
    leaderboard(json{{"statistic", statistic},
                     {"friends", true},
                     {"includeSocialFriends", includeSocialFriends},
                     {"aroundPlayer", true},
                     {"accountId", accountId},
                     {"count", count}}
                    .dump(),
                std::move(callback));
}

void HttpBackendClient::linkSocialAccount(std::string token, bool force, Callback<BackendDone> callback) {
    call<BackendDone>("link-social", json{{"token", token}, {"force", force}}.dump(), true, std::move(callback), Done);
}

void HttpBackendClient::linkPlatformGamesAccount(std::string authorisationCode, Callback<BackendDone> callback) {
    call<BackendDone>("link-games", json{{"code", authorisationCode}}.dump(), true, std::move(callback), Done);
}

void HttpBackendClient::issueLinkToken(const std::string& kind, Callback<LinkToken> callback) {
    // A kind other than "social" is taken as the games service, whose reply holds its token under
    // "code".
    const bool social = kind == "social";
    call<LinkToken>(
        social ? "social-login" : "games-sign-in", "{}", true, std::move(callback), [social](const std::string& text) {
            const json answer = Object(text);
            return LinkToken{answer.at("userId").get<std::string>(), answer.at(social ? "token" : "code").get<std::string>()};
        });
}

void HttpBackendClient::poll() {
    // Local failures are delivered first, so one posted by a callback that runs during _http.poll
    // waits for the next poll.
    _answers.poll("BackendClient");
    _http.poll();
}

}  // namespace platform
