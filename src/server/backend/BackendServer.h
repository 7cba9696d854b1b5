#pragma once

#include "protocol/Ticket.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace server {

class BackendStore;

struct BackendConfig {
    std::string host = "127.0.0.1";
    int port = 0;  ///< 0 takes a free port.
    std::filesystem::path dataDir;
    /// Empty: SQLite in dataDir/backend.db. "postgresql://..." shares one store between several processes.
    std::string databaseUrl;
    /// Empty accepts any title at login.
    std::string titleId;
    /// A given certificate; without one, an address off loopback gets a self-signed one made at first start.
    std::filesystem::path tlsCertificate;
    std::filesystem::path tlsPrivateKey;
    /// TLS on loopback too (off loopback it is always on).
    bool forceTls = false;
    /// The access codes of the profile backup; an empty code is not checked (the session always is).
    std::string downloadCode;
    std::string uploadCode;
    std::int64_t sessionSeconds = 24 * 3600;
    /// The versions of the game that may log in, joined by ";": written to the title data key "AppVersions" at
    /// every start when given, so that a server shipped with the game always accepts that game.
    std::string appVersions;
    /// Requests a second that one account or, before login, one address may make, and the burst above it.
    double requestsPerSecond = 20;
    double requestBurst = 60;
};

/// The game's back-end: accounts by device, statistics, leaderboards, title data, links and profile backups over
/// HTTP and JSON. Requests run on a pool of threads; every write is durable before it is answered.
///
/// Every call is a POST of a JSON object to /client/NAME and answers a JSON object, or an error status with
/// {"error": {"code", "message"}}. All but "login" need "Authorization: Bearer SESSION", the session being the
/// login's relay ticket. "login" {titleId, deviceId, createAccount} answers {accountId, created, session: {ticket,
/// expiresAt}, profile: {displayName, avatarUrl}}; then "title-data", "statistics" {statistics: {NAME: int}},
/// "display-name", "avatar", "leaderboard" {statistic, start, count, aroundPlayer, accountId, friends,
/// includeSocialFriends}, "social-login", "games-sign-in", "link-social" {token, force} and "link-games" {code}.
/// The profile backup is GET /api/GetUserProfile?code=&id= and POST /api/SaveUserProfile?code=&id=, with the same
/// session header, which must be that of account `id`. GET /connectivity answers 204 with no body, and
/// GET /{id}/picture a large picture of a sandboxed social user.
class BackendServer final {
public:
    explicit BackendServer(BackendConfig config);
    ~BackendServer();
    BackendServer(const BackendServer&) = delete;
    BackendServer& operator=(const BackendServer&) = delete;

    /// Opens the store, binds and serves in the background. Throws when the store or the port cannot be had.
    void start();
    /// Finishes the requests in flight and closes the port. Safe to call twice.
    void stop();

    /// What players give the game: "http://HOST:PORT" on loopback, else "https://HOST:PORT", followed by
    /// "#sha256//..." when the certificate is self-signed and must be pinned.
    std::string address() const;
    int port() const;
    const protocol::TicketKey& ticketKey() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

/// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const std::string& host);

}  // namespace server
