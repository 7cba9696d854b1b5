/*
 * Turns request bodies into checked values, or throws a RequestError with status 400 at the first
 * rule broken. Bodies go through ParseObject, which bounds the text before building a JSON tree
 * from it; the parsers then take out their members, mostly with Text, Flag and Integer. Members
 * that a parser does not ask for are ignored. Nothing is kept between calls, so requests on
 * different threads do not affect each other here.
 */
#include "server/backend/BackendRequests.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace server {
namespace {

using nlohmann::json;

constexpr int kMaxRequestDepth = 4;
constexpr int kMaxProfileDepth = 16;
constexpr std::size_t kMaxRequestBytes = 16 * 1024;
constexpr std::size_t kMaxIdLength = 128;
constexpr std::size_t kMinDeviceIdLength = 8;
constexpr std::size_t kMaxNameLength = 64;
constexpr std::size_t kMaxUrlLength = 2048;
constexpr std::size_t kMaxTokenLength = 512;
constexpr std::size_t kMaxStatistics = 16;

[[noreturn]] void Bad(const std::string& message) { throw RequestError(400, "InvalidRequest", message); }

/// The deepest nesting of arrays and objects in a JSON text, counted without parsing it.
int Depth(const std::string& text) {
    // A backslash skips the character after it, so an escaped quote does not end the string, and
    // brackets inside strings do not count: {"a":[1,"]"]} gives 2. Unbalanced text is left for the
    // parser to refuse.
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
        } else if (c == '}' || c == ']') {
            --depth;
        }
    }
    return deepest;
}

json ParseObject(const std::string& body, int maxDepth, std::size_t maxBytes) {
    // Size and depth are checked on the text, so that an oversized or deeply nested body is
    // refused before a tree is built.
    if (body.size() > maxBytes) Bad("the request is too large");
    if (Depth(body) > maxDepth) Bad("the request is nested too deeply");
    // A syntax error gives a discarded value instead of an exception; that is not an object
    // either, so the next check catches both cases.
    json value = json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (!value.is_object()) Bad("the request must be a JSON object");
    return value;
}

// `required` concerns absence only: a member that is present must be text, so null is refused even
// when optional. The limit counts bytes, not characters, and an empty text passes.
std::string Text(const json& object, const char* member, std::size_t maxLength, bool required = true) {
    const auto found = object.find(member);
    if (found == object.end()) {
        if (required) Bad(std::string("missing ") + member);
        return {};
    }
    if (!found->is_string()) Bad(std::string(member) + " must be text");
    std::string text = found->get<std::string>();
    if (text.size() > maxLength) Bad(std::string(member) + " is too long");
    // Without the cast, the bytes of non-ASCII UTF-8 letters would be negative where char is
    // signed and count as control characters.
    if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        Bad(std::string(member) + " holds control characters");
    return text;
}

// Absent means false, but 0, null or "true" in quotes is an error.
bool Flag(const json& object, const char* member) {
    const auto found = object.find(member);
    if (found == object.end()) return false;
    if (!found->is_boolean()) Bad(std::string(member) + " must be true or false");
    return found->get<bool>();
}

std::int64_t Integer(const json& object, const char* member, std::int64_t fallback, std::int64_t low, std::int64_t high) {
    const auto found = object.find(member);
    if (found == object.end()) return fallback;
    if (!found->is_number_integer()) Bad(std::string(member) + " must be a whole number");
    const auto value = found->get<std::int64_t>();
    if (value < low || value > high) Bad(std::string(member) + " is out of range");
    return value;
}

bool IsStatisticName(const std::string& name) {
    return !name.empty() && name.size() <= kMaxNameLength && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

}  // namespace

void ParseEmpty(const std::string& body) {
    if (!body.empty()) ParseObject(body, kMaxRequestDepth, kMaxRequestBytes);
}

LoginRequest ParseLogin(const std::string& body) {
    const json request = ParseObject(body, kMaxRequestDepth, kMaxRequestBytes);
    LoginRequest login{Text(request, "titleId", kMaxIdLength), Text(request, "deviceId", kMaxIdLength),
                       Flag(request, "createAccount")};
    if (login.deviceId.size() < kMinDeviceIdLength) Bad("deviceId is too short");
    return login;
}

LeaderboardRequest ParseLeaderboard(const std::string& body, int maxCount) {
    const json request = ParseObject(body, kMaxRequestDepth, kMaxRequestBytes);
    LeaderboardRequest query;
    query.statistic = Text(request, "statistic", kMaxNameLength);
    if (!IsStatisticName(query.statistic)) Bad("statistic is not a statistic name");
    // Both ranges lie within int, so the casts lose nothing. A request without these members asks
    // for ten rows from 0.
    query.start = static_cast<int>(Integer(request, "start", 0, 0, std::numeric_limits<int>::max()));
    query.count = static_cast<int>(Integer(request, "count", 10, 1, maxCount));
    query.aroundPlayer = Flag(request, "aroundPlayer");
    query.friends = Flag(request, "friends");
    query.includeSocialFriends = Flag(request, "includeSocialFriends");
    query.accountId = Text(request, "accountId", kMaxIdLength, /*required=*/false);
    return query;
}

std::map<std::string, std::int64_t> ParseStatistics(const std::string& body) {
    const json request = ParseObject(body, kMaxRequestDepth, kMaxRequestBytes);
    const auto found = request.find("statistics");
    if (found == request.end() || !found->is_object() || found->empty()) Bad("statistics must be a non-empty object");
    if (found->size() > kMaxStatistics) Bad("too many statistics");
    // The values are gathered before anything is returned, so one bad entry refuses the whole
    // request and none of it reaches the store.
    std::map<std::string, std::int64_t> values;
    for (const auto& [name, value] : found->items()) {
        if (!IsStatisticName(name)) Bad("a statistic has a bad name");
        if (!value.is_number_integer()) Bad("a statistic must be a whole number");
        values[name] = value.get<std::int64_t>();
    }
    return values;
}

std::string ParseDisplayName(const std::string& body) {
    return Text(ParseObject(body, kMaxRequestDepth, kMaxRequestBytes), "displayName", kMaxNameLength);
}

std::string ParseAvatarUrl(const std::string& body) {
    std::string url = Text(ParseObject(body, kMaxRequestDepth, kMaxRequestBytes), "avatarUrl", kMaxUrlLength);
    // rfind at position 0 tests the prefix alone. The match is case-sensitive, so an address that
    // begins with "HTTP" is refused.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) Bad("avatarUrl must be an http or https address");
    return url;
}

LinkRequest ParseLink(const std::string& body, const char* tokenMember) {
    const json request = ParseObject(body, kMaxRequestDepth, kMaxRequestBytes);
    // The caller names the member that carries the token, so one parser serves both link requests.
    return LinkRequest{Text(request, tokenMember, kMaxTokenLength), Flag(request, "force")};
}

std::string ParseProfile(const std::string& body) {
    // There is no size limit of its own here: the server's payload limit bounds the body. Dumping
    // the parsed value drops the whitespace between tokens.
    return ParseObject(body, kMaxProfileDepth, std::numeric_limits<std::size_t>::max()).dump();
}

}  // namespace server
