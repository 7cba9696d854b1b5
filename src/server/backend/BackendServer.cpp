/*
 * Serves the game's accounts, leaderboards, links and profile backups over HTTP, with the
 * connectivity probes and a store page beside them. A JSON request passes through Serve, which
 * runs its handler and turns exceptions into error answers; the handler usually checks the session
 * first, then parses the body, then calls the store. Request threads share the store, the keys and
 * the rate limiter. The start sets these up before the first request can arrive, and the stop ends
 * the request threads before it closes the store.
 */
#include "server/backend/BackendServer.h"

#include "server/relay/TicketKeyFile.h"

#include "server/backend/AvatarPicture.h"
#include "server/backend/BackendRequests.h"
#include "server/backend/BackendStore.h"
#include "server/backend/RateLimiter.h"
#include "server/backend/ServerLog.h"
#include "server/backend/ServerSecrets.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <thread>

namespace server {

namespace {
/// The success page of the probes: its body's text begins within its first 50 characters.
constexpr const char* kProbeSuccessPage = "<HTML><HEAD><TITLE>Success</TITLE></HEAD><BODY>Success</BODY></HTML>";
/// The text page of the probes: its placeholder text begins at character 109.
constexpr const char* kProbeTextPage =
    "<!DOCTYPE html>\n<html><head><title>Treadline connectivity check</title></head>\n<body><!-- connectivity --><p>"
    "Lorem ipsum dolor sit amet, consectetur adipiscing elit.</p></body></html>\n";
/// The store page: where a player whose version is no longer accepted gets the new one.
constexpr const char* kStorePage =
    "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Treadline</title></head>"
    "<body style=\"background:#121821;color:#F2F5F8;font-family:sans-serif;text-align:center;padding-top:15vh\">"
    "<h1>Treadline</h1><p>A new version of the game is out. Install it to play on.</p></body></html>\n";
}  // namespace
namespace {

using nlohmann::json;

// One MiB, for every route. The ordinary JSON parsers set a much lower limit of their own, so in
// practice this one bounds the profile backup.
constexpr std::size_t kMaxBodyBytes = 1 << 20;
// Ten years of 365 days, 315360000 seconds: a link token is in effect a lasting credential, unlike
// a session.
constexpr std::int64_t kLinkTokenSeconds = 10LL * 365 * 24 * 3600;
constexpr int kMaxLeaderboardCount = 100;
constexpr int kPictureSize = 256;

// Wall-clock time, because expiry times are written into tickets and must still mean the same
// after a restart; a steady clock would not give that.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Reply(httplib::Response& response, int status, const json& body) {
    response.status = status;
    response.set_content(body.dump(), "application/json");
}

void Fail(httplib::Response& response, const RequestError& error) {
    Reply(response, error.status, json{{"error", {{"code", error.code}, {"message", error.what()}}}});
}

json ProfileJson(const AccountProfile& profile) {
    return json{{"displayName", profile.displayName}, {"avatarUrl", profile.avatarUrl}};
}

json PageJson(const std::vector<LeaderboardRow>& rows) {
    // Made as an array from the outset, so that a page without rows is sent as [] and not as null.
    json entries = json::array();
    for (const auto& row : rows)
        entries.push_back({{"position", row.position},
                           {"value", row.value},
                           {"accountId", row.profile.accountId},
                           {"displayName", row.profile.displayName},
                           {"profile", ProfileJson(row.profile)}});
    return json{{"entries", entries}};
}

/// The outside account id that a link token vouches for, made from the back-end account so that no client can
/// choose another's.
std::string ExternalIdFor(const std::string& kind, const std::string& accountId) {
    // The first 20 hex digits, 80 bits of the hash. The same kind and account give the same id
    // each time, while the kind in the hashed text makes an account's social and games ids differ.
    return Sha256Hex(kind + ":" + accountId).substr(0, 20);
}

}  // namespace

// The state behind the server and the handlers that use it. The handlers capture a pointer to this
// object, so it must stay in place for as long as `http` serves.
struct BackendServer::Impl {
    BackendConfig config;
    // Signs and checks the session tickets, and is what ticketKey() hands out.
    protocol::TicketKey key;
    /// Signs the social and platform games link tokens: a key of their own, so that none passes as a session.
    protocol::TicketKey linkKey;
    std::unique_ptr<BackendStore> store;
    // Null until a start creates it and again after a stop, which is how stop() tells whether
    // there is anything to do.
    std::unique_ptr<httplib::Server> http;
    std::thread thread;
    std::string address;
    // The port really bound, which differs from the configured one when that is 0.
    int port = 0;
    RateLimiter limiter;

    // The limiter reads `config`, not the moved-from `c`. This works because `config` is declared
    // first and members are built in the order of declaration.
    explicit Impl(BackendConfig c) : config(std::move(c)), limiter(config.requestsPerSecond, config.requestBurst) {}

    /// The account of the request's session, or a 401 error.
    std::string Authenticate(const httplib::Request& request) {
        const std::string header = request.get_header_value("Authorization");
        constexpr std::string_view kBearer = "Bearer ";
        if (header.rfind(kBearer, 0) != 0) throw RequestError(401, "NotLoggedIn", "a session is required");
        // The view points into `header`, which therefore has to be a named local and not a
        // temporary.
        const auto claims = protocol::CheckTicket(key, std::string_view(header).substr(kBearer.size()), NowSeconds());
        if (!claims || claims->accountId.empty())
            throw RequestError(401, "SessionInvalid", "the session is not valid or has expired");
        std::string accountId = claims->accountId;
        // Counted after the ticket has passed, so a request with a bad session does not use up an
        // account's allowance. The "a:" prefix keeps accounts apart from the "r:" entries of
        // addresses in the one limiter.
        if (!limiter.allow("a:" + accountId)) throw RequestError(429, "TooManyRequests", "too many requests");
        return accountId;
    }

    void Limit(const httplib::Request& request) {
        // For login, which has no account to count against yet: callers behind one address share
        // its allowance.
        if (!limiter.allow("r:" + request.remote_addr)) throw RequestError(429, "TooManyRequests", "too many requests");
    }

    /// Runs a handler; turns its errors into answers, so that no request can take the server down.
    void Serve(const httplib::Request& request, httplib::Response& response,
               const std::function<json(const httplib::Request&)>& handler) {
        try {
            // A handler that returns gives status 200; any other status has to be thrown as a
            // RequestError.
            Reply(response, 200, handler(request));
        } catch (const RequestError& error) {
            Fail(response, error);
        } catch (const StoreError& error) {
            // The detail goes to the log alone, and the client gets a fixed text. The general
            // std::exception handler has to stay last, or it would take the RequestErrors as well
            // and answer them with 500.
            ServerLog("backend: store error on {}: {}", request.path, error.what());
            Fail(response, RequestError(500, "StoreError", "the request could not be stored"));
        } catch (const std::exception& error) {
            ServerLog("backend: error on {}: {}", request.path, error.what());
            Fail(response, RequestError(500, "ServerError", "the request failed"));
        }
    }

    void Post(const std::string& path, std::function<json(const httplib::Request&)> handler) {
        // The handler is moved into the route's closure, so it lives as long as the route does.
        http->Post(path, [this, handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
            Serve(request, response, handler);
        });
    }

    json Login(const httplib::Request& request) {
        // Counted before the body is parsed, so malformed logins use up the allowance too.
        Limit(request);
        const auto login = ParseLogin(request.body);
        if (!config.titleId.empty() && login.titleId != config.titleId)
            throw RequestError(403, "WrongTitle", "this server serves another title");
        // The store receives only the hash of the device id. The same device id gives the same
        // hash, so the account can be found again at the next login.
        const auto record = store->login(Sha256Hex(login.deviceId), login.titleId, login.createAccount);
        if (!record) throw RequestError(404, "AccountNotFound", "no account for this device");
        // The expiry is computed once, so the time told to the client is exactly the one inside
        // the ticket.
        const std::int64_t expiresAt = NowSeconds() + config.sessionSeconds;
        const std::string ticket = protocol::MakeTicket(key, {record->profile.accountId, expiresAt});
        ServerLog("backend: login account={}{}", record->profile.accountId, record->created ? " (new)" : "");
        return json{{"accountId", record->profile.accountId},
                    {"created", record->created},
                    {"session", {{"ticket", ticket}, {"expiresAt", expiresAt}}},
                    {"profile", ProfileJson(record->profile)}};
    }

    json Leaderboard(const httplib::Request& request) {
        const std::string caller = Authenticate(request);
        const auto query = ParseLeaderboard(request.body, kMaxLeaderboardCount);
        const std::string player = query.accountId.empty() ? caller : query.accountId;
        // The chosen player goes into the scope as well as into the query around a player, so
        // naming an accountId changes whose friends are meant, not just the centre.
        LeaderboardScope scope{query.friends, query.includeSocialFriends, player};
        // `start` counts only here; a page around a player ignores it.
        if (!query.aroundPlayer) return PageJson(store->leaderboardPage(query.statistic, scope, query.start, query.count));
        // A player without a value has no place: an empty page, never position 0.
        return PageJson(store->leaderboardAroundPlayer(query.statistic, scope, player, query.count));
    }

    json LinkToken(const httplib::Request& request, const std::string& kind, const char* tokenMember) {
        const std::string accountId = Authenticate(request);
        ParseEmpty(request.body);
        // The id comes from the session's account and not from the request. The token then carries
        // it with its kind in front, such as "social:" and 20 hex digits, the form that Link takes
        // apart.
        const std::string externalId = ExternalIdFor(kind, accountId);
        return json{{"userId", externalId},
                    {tokenMember, protocol::MakeTicket(linkKey, {kind + ":" + externalId, NowSeconds() + kLinkTokenSeconds})}};
    }

    json Link(const httplib::Request& request, const std::string& kind, const char* tokenMember, bool allowForce) {
        const std::string accountId = Authenticate(request);
        const auto [token, forceAsked] = ParseLink(request.body, tokenMember);
        // Where the caller has no choice, the link is always forced. A "force" member in the
        // request is then without effect, though it must still be a boolean to pass the parser.
        const bool force = allowForce ? forceAsked : true;
        const auto claims = protocol::CheckTicket(linkKey, token, NowSeconds());
        // The kind in front must match the route, so a games code is refused as a social token
        // even though both are signed with the same key.
        if (!claims || claims->accountId.rfind(kind + ":", 0) != 0)
            throw RequestError(403, "LinkRefused", "the token is not valid");
        // Cuts off the kind and its colon: for "social:" that is 6 + 1 = 7 characters, which
        // leaves the outside id. A false result means that the link was not made, and becomes a
        // 409.
        if (!store->link(kind, claims->accountId.substr(kind.size() + 1), accountId, force))
            throw RequestError(409, "LinkedAccountAlreadyClaimed", "the account is linked to another player");
        ServerLog("backend: {} link account={}", kind, accountId);
        return json::object();
    }

    /// The profile backup: the session must be that of the account whose profile is read or written.
    std::string BackupAccount(const httplib::Request& request, const std::string& code) {
        const std::string accountId = Authenticate(request);
        // An absent parameter reads as an empty text, so leaving out the code fails when one is
        // configured. Leaving out the id fails as well, since Authenticate does not return an
        // empty account.
        if (!code.empty() && request.get_param_value("code") != code)
            throw RequestError(403, "WrongCode", "the access code is wrong");
        if (request.get_param_value("id") != accountId)
            throw RequestError(403, "NotYourProfile", "the session belongs to another account");
        return accountId;
    }

    void Routes() {
        // Needs `http` to exist and must run before listening begins. The handlers look up `store`
        // through `this` at each request, so it must stay open while they can run.
        http->set_payload_max_length(kMaxBodyBytes);
        http->set_read_timeout(10, 0);
        http->set_write_timeout(10, 0);
        http->set_keep_alive_max_count(1000);
        // Headers and body leave in separate writes: without this, each answer waits for a delayed acknowledgement.
        http->set_tcp_nodelay(true);
        Post("/client/login", [this](const auto& r) { return Login(r); });
        Post("/client/title-data", [this](const auto& r) {
            Authenticate(r);
            // The body carries nothing of use here, but a malformed one is still refused.
            ParseEmpty(r.body);
            return json{{"data", store->titleData()}};
        });
        Post("/client/statistics", [this](const auto& r) {
            const std::string accountId = Authenticate(r);
            // Here and in the routes below, the account comes from the session and is checked
            // before the body is parsed, so a caller writes only to its own account.
            store->setStatistics(accountId, ParseStatistics(r.body));
            return json::object();
        });
        Post("/client/display-name", [this](const auto& r) {
            const std::string accountId = Authenticate(r);
            store->setDisplayName(accountId, ParseDisplayName(r.body));
            return json::object();
        });
        Post("/client/avatar", [this](const auto& r) {
            const std::string accountId = Authenticate(r);
            store->setAvatarUrl(accountId, ParseAvatarUrl(r.body));
            return json::object();
        });
        Post("/client/leaderboard", [this](const auto& r) { return Leaderboard(r); });
        // Both sign-ins share one handler; only the kind and the name of the member that carries
        // the token differ, and the matching link route must use the same pair.
        Post("/client/social-login", [this](const auto& r) { return LinkToken(r, "social", "token"); });
        Post("/client/games-sign-in", [this](const auto& r) { return LinkToken(r, "games", "code"); });
        Post("/client/link-social", [this](const auto& r) { return Link(r, "social", "token", true); });
        // A platform games account moves to whoever holds its code.
        Post("/client/link-games", [this](const auto& r) { return Link(r, "games", "code", false); });
        http->Get("/api/GetUserProfile", [this](const httplib::Request& request, httplib::Response& response) {
            // A GET does not pass through Post, so it calls Serve itself to get the same error
            // answers.
            Serve(request, response, [this](const httplib::Request& r) {
                const auto backup = store->profileBackup(BackupAccount(r, config.downloadCode));
                // No stored profile is a successful answer without a "profile" member.
                if (!backup) return json::object();
                // The backup is stored as text; parsing it puts it into the answer as an object
                // and not as a quoted string.
                return json{{"profile", json::parse(*backup)}};
            });
        });
        Post("/api/SaveUserProfile", [this](const auto& r) {
            // The same checks as for reading, but with the upload code, so the two directions can
            // have different codes.
            const std::string accountId = BackupAccount(r, config.uploadCode);
            store->saveProfileBackup(accountId, ParseProfile(r.body));
            ServerLog("backend: profile saved account={}", accountId);
            return json::object();
        });
        // The sandboxed social network's profile pictures.
        http->Get(R"(/([A-Za-z0-9_-]{1,64})/picture)", [](const httplib::Request& request, httplib::Response& response) {
            // The id is hashed into colours and not looked up, so any id that fits the pattern
            // gets a picture, whether or not a user has it. No session is needed.
            response.set_content(AvatarPicturePng(request.matches[1].str(), kPictureSize), "image/png");
        });
        // The internet probes, one for each way of telling the internet from a login page: an empty answer with
        // status 204, a blank page, a text file, a success page, a page with its text at a known place, and the
        // success page under any path.
        http->Get("/connectivity", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        http->Get("/connectivity/blank",
                  [](const httplib::Request&, httplib::Response& response) { response.set_content("", "text/html"); });
        http->Get("/connectivity/ncsi.txt", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("Microsoft NCSI", "text/plain");
        });
        http->Get(
            R"(/connectivity/(success\.html|r/[a-z]{8}/[a-z]{8}))",
            [](const httplib::Request&, httplib::Response& response) { response.set_content(kProbeSuccessPage, "text/html"); });
        http->Get("/connectivity/page", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kProbeTextPage, "text/html");
        });
        // The game's store page, which the update alert opens.
        http->Get("/store", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kStorePage, "text/html; charset=utf-8");
        });
    }

    void SetAcceptedVersions() {
        // Without configured versions, whatever the store already holds under this key is left as
        // it is.
        if (!config.appVersions.empty()) store->setTitleData("AppVersions", config.appVersions);
    }
};

// Only keeps the configuration; folders, keys, the store and the port wait for start().
BackendServer::BackendServer(BackendConfig config) : _impl(std::make_unique<Impl>(std::move(config))) {}

// Needed because destroying a thread that is still joinable would end the process.
BackendServer::~BackendServer() { stop(); }

// Each step needs the ones before it: the folder holds the keys and the default database, the
// store must be open before requests come, and the routes must be set before listening. A failure
// at any step leaves by exception.
void BackendServer::start() {
    auto& impl = *_impl;
    if (impl.config.dataDir.empty()) throw std::invalid_argument("the back-end needs a data folder");
    std::filesystem::create_directories(impl.config.dataDir);
    impl.key = relay::LoadOrCreateTicketKey(impl.config.dataDir);
    impl.linkKey = DeriveKey(impl.key, "link tokens");
    // Without a database address, the store is a file in the data folder.
    impl.store = OpenBackendStore(impl.config.databaseUrl.empty() ? (impl.config.dataDir / "backend.db").string()
                                                                  : impl.config.databaseUrl);
    impl.SetAcceptedVersions();

    const bool tls = impl.config.forceTls || !IsLoopbackHost(impl.config.host);
    std::string pin;
    if (tls) {
        TlsIdentity identity{impl.config.tlsCertificate, impl.config.tlsPrivateKey, {}};
        // The certificate alone decides: when it is not given, the whole identity is replaced, a
        // configured private key included. The pin is set only in this case, so an address with a
        // configured certificate carries none.
        if (identity.certificate.empty()) {
            identity = LoadOrMakeTlsIdentity(impl.config.dataDir, impl.config.host);
            pin = identity.publicKeyPin;
        }
        impl.http = std::make_unique<httplib::SSLServer>(identity.certificate.c_str(), identity.privateKey.c_str());
        if (!impl.http->is_valid()) throw std::runtime_error("cannot load the TLS certificate");
    } else {
        impl.http = std::make_unique<httplib::Server>();
    }
    impl.Routes();
    // The two ways of binding report differently, one with a port and the other with a bool. Both
    // are brought to a port number, or -1 on failure, so that one check below covers them.
    impl.port = impl.config.port == 0 ? impl.http->bind_to_any_port(impl.config.host)
                                      : (impl.http->bind_to_port(impl.config.host, impl.config.port) ? impl.config.port : -1);
    if (impl.port <= 0) throw std::runtime_error("cannot listen on " + impl.config.host);
    // An IPv6 host holds colons of its own and needs brackets before the port: "::1" with port
    // 8080 becomes "[::1]:8080".
    const std::string host = impl.config.host.find(':') != std::string::npos ? "[" + impl.config.host + "]" : impl.config.host;
    impl.address = (tls ? "https://" : "http://") + host + ":" + std::to_string(impl.port) + (pin.empty() ? "" : "#" + pin);
    // The port is already bound by now, so a port in use is reported to the caller of start() and
    // not lost on this thread.
    impl.thread = std::thread([this] { _impl->http->listen_after_bind(); });
    // A stop before the loop runs would be lost, so start returns only once it serves.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!impl.http->is_running()) {
        if (std::chrono::steady_clock::now() > deadline) {
            impl.http->stop();
            // Joined before the throw, so that the thread no longer uses the server when it is
            // freed. With `http` null, a later stop() does nothing.
            impl.thread.join();
            impl.http.reset();
            throw std::runtime_error("the back-end did not start serving");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ServerLog("backend: serving at {}", impl.address);
}

void BackendServer::stop() {
    if (!_impl->http) return;
    // The order matters: the handlers use the store, so the listening thread must have ended
    // before the store is closed.
    _impl->http->stop();
    // A start that failed while binding leaves a server without a thread, which is why joinable is
    // asked first.
    if (_impl->thread.joinable()) _impl->thread.join();
    _impl->http.reset();
    // Closing the store folds its write-ahead log back into the database file.
    _impl->store.reset();
    ServerLog("backend: stopped");
}

// Empty before the first start. A stop does not clear it, so the last address remains readable;
// the same goes for the port.
std::string BackendServer::address() const { return _impl->address; }
int BackendServer::port() const { return _impl->port; }
// Refers to the key inside this object, so the reference must not outlive the server. The key is
// set by start().
const protocol::TicketKey& BackendServer::ticketKey() const { return _impl->key; }

// Compares the text and resolves no names. The match is case-sensitive, so "Localhost" counts as
// off loopback and is served over TLS.
bool IsLoopbackHost(const std::string& host) { return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0; }

}  // namespace server
