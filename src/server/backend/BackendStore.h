#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace server {

/// A player's public face: what a leaderboard row and a login show of an account.
struct AccountProfile {
    std::string accountId;
    std::string displayName;
    std::string avatarUrl;
};

struct LoginRecord {
    AccountProfile profile;
    bool created = false;
};

struct LeaderboardRow {
    int position = 0;  ///< 0-based place on the board.
    std::int64_t value = 0;
    AccountProfile profile;
};

/// Which accounts a leaderboard query ranks: all of them, or the player and, on request, the player's social friends.
struct LeaderboardScope {
    bool friendsOnly = false;
    bool includeSocialFriends = false;
    std::string playerId;  ///< The player whose friends are ranked; needed with friendsOnly.
};

/// Thrown when the database cannot do what was asked; the request fails with a server error and nothing is acknowledged.
class StoreError final : public std::runtime_error {
public:
    explicit StoreError(const std::string& what) : std::runtime_error(what) {}
};

/// Where the back-end keeps accounts and everything attached to them. Every write is durable when it returns.
/// Implementations are safe to call from many request threads at once.
class BackendStore {
public:
    virtual ~BackendStore() = default;

    /// The account of a device, made when `create` and there is none; none when absent and not `create`.
    virtual std::optional<LoginRecord> login(const std::string& deviceHash, const std::string& titleId, bool create) = 0;
    virtual std::optional<AccountProfile> account(const std::string& accountId) = 0;
    virtual void setDisplayName(const std::string& accountId, const std::string& name) = 0;
    virtual void setAvatarUrl(const std::string& accountId, const std::string& url) = 0;
    /// Overwrites each statistic with its new value.
    virtual void setStatistics(const std::string& accountId, const std::map<std::string, std::int64_t>& values) = 0;

    /// Ranked by value, highest first; equal values keep the order in which the accounts were made.
    virtual std::vector<LeaderboardRow> leaderboardPage(const std::string& statistic, const LeaderboardScope& scope, int start,
                                                        int count) = 0;
    /// The entries around the player within the scope: up to (count - 1) / 2 above, the player, then the rest below.
    /// Empty when the player has no value for the statistic.
    virtual std::vector<LeaderboardRow> leaderboardAroundPlayer(const std::string& statistic, const LeaderboardScope& scope,
                                                                const std::string& accountId, int count) = 0;

    virtual std::map<std::string, std::string> titleData() = 0;
    virtual void setTitleData(const std::string& key, const std::string& value) = 0;

    /// Links an outside account (kind "social" or "games") to a back-end account. Without `force`, a link that
    /// belongs to another account is refused (false); with it, the link moves.
    virtual bool link(const std::string& kind, const std::string& externalId, const std::string& accountId, bool force) = 0;

    virtual std::optional<std::string> profileBackup(const std::string& accountId) = 0;
    virtual void saveProfileBackup(const std::string& accountId, const std::string& profileJson) = 0;
};

/// Opens the store named by `url`: "postgresql://..." (or "postgres://...") for PostgreSQL, otherwise a SQLite file
/// path ("sqlite:PATH" or a bare PATH).
std::unique_ptr<BackendStore> OpenBackendStore(const std::string& url);

}  // namespace server
