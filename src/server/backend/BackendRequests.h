#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

namespace server {

/// A request that cannot be served, with the HTTP status and the error code that the client receives.
class RequestError final : public std::runtime_error {
public:
    RequestError(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status(status), code(std::move(code)) {}
    int status;
    std::string code;
};

// The checked forms of the back-end's request bodies. Each parser throws RequestError (400) on anything malformed:
// bodies that are not JSON objects, nesting deeper than a few levels, missing or mistyped members, overlong texts.

/// A request without members: an empty body or an object.
void ParseEmpty(const std::string& body);

struct LoginRequest {
    std::string titleId;
    std::string deviceId;
    bool createAccount = false;
};
LoginRequest ParseLogin(const std::string& body);

struct LeaderboardRequest {
    std::string statistic;
    int start = 0;
    int count = 10;
    bool aroundPlayer = false;
    bool friends = false;
    bool includeSocialFriends = false;
    std::string accountId;  ///< The player to centre on; empty means the caller.
};
LeaderboardRequest ParseLeaderboard(const std::string& body, int maxCount);

std::map<std::string, std::int64_t> ParseStatistics(const std::string& body);
std::string ParseDisplayName(const std::string& body);
/// Only http and https addresses are accepted.
std::string ParseAvatarUrl(const std::string& body);

struct LinkRequest {
    std::string token;
    bool force = false;
};
LinkRequest ParseLink(const std::string& body, const char* tokenMember);

/// A profile backup: any JSON object, returned in its compact form.
std::string ParseProfile(const std::string& body);

}  // namespace server
