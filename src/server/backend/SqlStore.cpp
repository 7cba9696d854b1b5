/*
 * Keeps accounts, statistics, links, title data and profile backups in SQL that SQLite and
 * PostgreSQL share; OpenBackendStore() chooses between them by the form of the URL. Each public
 * method leases a pooled connection for its own work, and writes that must land together run in
 * one transaction. Callers know an account by its random text id, while statistics, links and
 * profiles refer to its auto-numbered seq, which also orders equal values on a leaderboard. The
 * constructor creates the tables, so they exist before the first call.
 */
#include "server/backend/BackendStore.h"
#include "server/backend/SqlConnection.h"

#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace server {
namespace {

// Each store call holds one connection, so a seventeenth call at the same time waits in the pool.
constexpr std::size_t kPoolSize = 16;
constexpr int kAccountIdBytes = 8;

std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// A fresh account id: 16 upper-case hexadecimal digits.
std::string NewAccountId() {
    unsigned char bytes[kAccountIdBytes];
    if (RAND_bytes(bytes, sizeof bytes) != 1) throw StoreError("no random bytes for an account id");
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string id;
    for (unsigned char b : bytes) {
        id += kHex[b >> 4];
        id += kHex[b & 15];
    }
    return id;
}

// NULL reads as empty text here and as 0 in Integer().
std::string Text(const std::optional<std::string>& column) { return column.value_or(std::string()); }
std::int64_t Integer(const std::optional<std::string>& column) { return column ? std::stoll(*column) : 0; }

// The scope clause of a leaderboard query. Only these fixed texts enter the SQL; the player's id is parameter $P.
std::string ScopeClause(const LeaderboardScope& scope, int playerParam) {
    if (!scope.friendsOnly) return {};
    // The clause begins with AND and wraps its alternatives in parentheses, so that the OR cannot
    // loosen the statistic's own condition before it. With playerParam 4 and no social friends it
    // reads " AND (s.account = (SELECT seq FROM accounts WHERE id = $4))". The number may appear
    // twice, as both places read the same bound value.
    const std::string me = "(SELECT seq FROM accounts WHERE id = $" + std::to_string(playerParam) + ")";
    std::string clause = " AND (s.account = " + me;
    if (scope.includeSocialFriends)
        clause += " OR (EXISTS (SELECT 1 FROM links l WHERE l.kind = 'social' AND l.account = " + me +
                  ") AND s.account IN (SELECT account FROM links WHERE kind = 'social'))";
    return clause + ")";
}

// A statement binds exactly the parameters that it names, so the player's id goes in only with a scope clause.
std::vector<SqlValue> WithPlayer(std::vector<SqlValue> params, const LeaderboardScope& scope) {
    if (scope.friendsOnly) params.emplace_back(scope.playerId);
    return params;
}

/// The store on any SQL database that speaks the common dialect of SQLite and PostgreSQL.
class SqlStore final : public BackendStore {
public:
    explicit SqlStore(SqlConnectionPool::Factory factory) : _pool(std::move(factory), kPoolSize) { createTables(); }

    std::optional<LoginRecord> login(const std::string& deviceHash, const std::string& titleId, bool create) override {
        auto db = _pool.acquire();
        // A device that is already known is answered without any write.
        if (auto found = findByDevice(*db, deviceHash)) return LoginRecord{*found, false};
        if (!create) return std::nullopt;
        // Two first logins of one device can both get here. The unique device_hash lets one insert
        // through and DO NOTHING gives the other no returned row; both then read the same account,
        // and only the one that inserted reports it as created. The conflict clause names
        // device_hash alone, so a clash of random ids would still be an error and not another
        // player's account.
        const auto inserted = db->query(
            "INSERT INTO accounts (id, device_hash, title, display_name, avatar_url, created_at) "
            "VALUES ($1, $2, $3, '', '', $4) ON CONFLICT (device_hash) DO NOTHING RETURNING id",
            {NewAccountId(), deviceHash, titleId, NowSeconds()});
        auto found = findByDevice(*db, deviceHash);
        if (!found) throw StoreError("an account vanished while it was made");
        return LoginRecord{*found, !inserted.empty()};
    }

    std::optional<AccountProfile> account(const std::string& accountId) override {
        auto db = _pool.acquire();
        const auto rows = db->query("SELECT id, display_name, avatar_url FROM accounts WHERE id = $1", {accountId});
        if (rows.empty()) return std::nullopt;
        return AccountProfile{Text(rows[0][0]), Text(rows[0][1]), Text(rows[0][2])};
    }

    void setDisplayName(const std::string& accountId, const std::string& name) override {
        // The temporary lease lasts to the end of the full expression, so the connection goes back
        // once the statement has run.
        _pool.acquire()->query("UPDATE accounts SET display_name = $1 WHERE id = $2", {name, accountId});
    }

    void setAvatarUrl(const std::string& accountId, const std::string& url) override {
        _pool.acquire()->query("UPDATE accounts SET avatar_url = $1 WHERE id = $2", {url, accountId});
    }

    void setStatistics(const std::string& accountId, const std::map<std::string, std::int64_t>& values) override {
        auto db = _pool.acquire();
        // One transaction for the whole map: either all the statistics change or, when one fails,
        // none does. The INSERT takes its row from a SELECT on accounts, which turns the text id
        // into the seq without a separate lookup.
        db->transaction([&] {
            for (const auto& [name, value] : values)
                db->query(
                    "INSERT INTO statistics (account, name, value) "
                    "SELECT seq, $2, $3 FROM accounts WHERE id = $1 "
                    "ON CONFLICT (name, account) DO UPDATE SET value = excluded.value",
                    {accountId, name, value});
        });
    }

    std::vector<LeaderboardRow> leaderboardPage(const std::string& statistic, const LeaderboardScope& scope, int start,
                                                int count) override {
        auto db = _pool.acquire();
        // The order is stated twice on purpose: the inner one decides which rows make the page,
        // and the outer one is needed because a join does not promise to keep it. The account
        // column settles equal values, so rows with the same value do not change places between
        // pages.
        const auto rows = db->query(
            // The page is cut from the ranking index alone; only its rows are joined to their accounts.
            "SELECT a.id, a.display_name, a.avatar_url, s.value FROM (SELECT s.account, s.value FROM statistics s "
            "WHERE s.name = $1" +
                ScopeClause(scope, 4) +
                " ORDER BY s.value DESC, s.account ASC LIMIT $2 OFFSET $3) s JOIN accounts a ON a.seq = s.account "
                "ORDER BY s.value DESC, s.account ASC",
            WithPlayer({statistic, std::int64_t{count}, std::int64_t{start}}, scope));
        std::vector<LeaderboardRow> page;
        // The size is read before the row is added: with start 20, the third row gets 20 + 2 = 22.
        for (const auto& row : rows)
            page.push_back({start + static_cast<int>(page.size()), Integer(row[3]),
                            AccountProfile{Text(row[0]), Text(row[1]), Text(row[2])}});
        return page;
    }

    std::vector<LeaderboardRow> leaderboardAroundPlayer(const std::string& statistic, const LeaderboardScope& scope,
                                                        const std::string& accountId, int count) override {
        // Finds the player's own value, counts the place on the board, then gathers the neighbours
        // in up to four pieces: older ties and higher values above, ties from the player on and
        // lower values below. The pieces carry only account and value; names are looked up at the
        // end.
        auto db = _pool.acquire();
        const auto mine = db->query(
            "SELECT s.value, s.account FROM statistics s "
            "WHERE s.name = $1 AND s.account = (SELECT seq FROM accounts WHERE id = $2)",
            {statistic, accountId});
        if (mine.empty()) return {};
        const std::int64_t value = Integer(mine[0][0]);
        const std::int64_t seq = Integer(mine[0][1]);
        // Each part is one seek into the ranking index; no query walks the board up to the player's place.
        // A statement names exactly its parameters, $1 the statistic and $2 the player's value, so the scope's
        // player id comes after the others.
        const auto part = [&](const std::string& where, const char* order, bool withSeq, int limit) {
            if (limit <= 0) return std::vector<SqlRow>{};
            std::vector<SqlValue> params{statistic, value};
            if (withSeq) params.emplace_back(seq);
            params.emplace_back(std::int64_t{limit});
            const int limitParam = static_cast<int>(params.size());
            return db->query("SELECT s.account, s.value FROM statistics s WHERE s.name = $1 AND " + where +
                                 ScopeClause(scope, limitParam + 1) + " ORDER BY " + order + " LIMIT $" +
                                 std::to_string(limitParam),
                             WithPlayer(std::move(params), scope));
        };
        const auto higherCount =
            db->query("SELECT COUNT(*) FROM statistics s WHERE s.name = $1 AND s.value > $2" + ScopeClause(scope, 3),
                      WithPlayer({statistic, value}, scope));
        const auto tiedCount = db->query(
            "SELECT COUNT(*) FROM statistics s WHERE s.name = $1 AND s.value = $2 AND s.account < $3" + ScopeClause(scope, 4),
            WithPlayer({statistic, value, seq}, scope));
        // The 0-based place is the number of entries ahead. Take the values 90, 70, 50, 50, 30, 10
        // with the player at the second 50: two are higher and one tie is older, so the place is
        // 3.
        const int position = static_cast<int>(Integer(higherCount.at(0).at(0)) + Integer(tiedCount.at(0).at(0)));
        // An even count leaves the extra entry below: 10 gives at most 4 above, then the player
        // and 5 more. In the example a count of 5 allows min(3, 2) = 2 above.
        const int wantedAbove = std::min(position, (count - 1) / 2);
        // Above the player, nearest first: the equal values of older accounts, then the higher values.
        auto ranked = part("s.value = $2 AND s.account < $3", "s.account DESC", true, wantedAbove);
        // This order is the exact reverse of the board's, so the limit drops the entries farthest
        // from the player, and the reversal below restores board order. In the example the older
        // 50 is taken first, then 70 with the one place left, which reverses to 70, 50.
        const auto higher =
            part("s.value > $2", "s.value ASC, s.account DESC", false, wantedAbove - static_cast<int>(ranked.size()));
        ranked.insert(ranked.end(), higher.begin(), higher.end());
        std::reverse(ranked.begin(), ranked.end());
        // Counted from the rows actually found: 3 - 2 = 1 in the example. The space below is then
        // 5 - 2 = 3, filled by the player's 50, 30 and 10, at places 3 to 5. A player at the top
        // has nothing above and gets the whole count from there down.
        const int first = position - static_cast<int>(ranked.size());
        // The player and below: the equal values from the player on, then the lower values.
        const int wantedBelow = count - static_cast<int>(ranked.size());
        const auto tied = part("s.value = $2 AND s.account >= $3", "s.account ASC", true, wantedBelow);
        const auto lower =
            part("s.value < $2", "s.value DESC, s.account ASC", false, wantedBelow - static_cast<int>(tied.size()));
        ranked.insert(ranked.end(), tied.begin(), tied.end());
        ranked.insert(ranked.end(), lower.begin(), lower.end());

        std::vector<LeaderboardRow> rows;
        int at = first;
        // One lookup by primary key for each entry, and there are at most count of them.
        for (const auto& entry : ranked) {
            const auto account =
                db->query("SELECT id, display_name, avatar_url FROM accounts WHERE seq = $1", {Integer(entry[0])});
            if (account.empty()) continue;
            rows.push_back(
                {at++, Integer(entry[1]), AccountProfile{Text(account[0][0]), Text(account[0][1]), Text(account[0][2])}});
        }
        return rows;
    }

    std::map<std::string, std::string> titleData() override {
        std::map<std::string, std::string> data;
        // The rows are a vector of their own and need no open connection while the loop reads
        // them.
        for (const auto& row : _pool.acquire()->query("SELECT key, value FROM title_data")) data[Text(row[0])] = Text(row[1]);
        return data;
    }

    void setTitleData(const std::string& key, const std::string& value) override {
        _pool.acquire()->query(
            "INSERT INTO title_data (key, value) VALUES ($1, $2) ON CONFLICT (key) DO UPDATE SET value = excluded.value",
            {key, value});
    }

    bool link(const std::string& kind, const std::string& externalId, const std::string& accountId, bool force) override {
        auto db = _pool.acquire();
        bool linked = false;
        db->transaction([&] {
            const auto owner = db->query(
                "SELECT a.id FROM links l JOIN accounts a ON a.seq = l.account WHERE l.kind = $1 AND l.external_id = $2",
                {kind, externalId});
            // The owner is read in the same transaction as the writes that depend on it. Returning
            // here ends the body normally, so the transaction commits with nothing changed and
            // linked stays false. An account that repeats its own link passes this test without
            // force.
            if (!owner.empty() && Text(owner[0][0]) != accountId && !force) return;
            // An account holds one link of each kind: a new one replaces the old.
            db->query("DELETE FROM links WHERE kind = $1 AND account = (SELECT seq FROM accounts WHERE id = $2)",
                      {kind, accountId});
            // After the delete, a conflict can only come from an outside account linked to someone
            // else, which gets this far only with force; the update then moves that row to the new
            // account. Both statements share the transaction, so the old link is not lost if the
            // insert fails.
            db->query(
                "INSERT INTO links (kind, external_id, account) SELECT $1, $2, seq FROM accounts WHERE id = $3 "
                "ON CONFLICT (kind, external_id) DO UPDATE SET account = excluded.account",
                {kind, externalId, accountId});
            linked = true;
        });
        return linked;
    }

    std::optional<std::string> profileBackup(const std::string& accountId) override {
        const auto rows = _pool.acquire()->query(
            "SELECT p.body FROM profiles p JOIN accounts a ON a.seq = p.account WHERE a.id = $1", {accountId});
        // No backup gives none, which a caller can tell from a stored body that is empty.
        if (rows.empty()) return std::nullopt;
        return Text(rows[0][0]);
    }

    void saveProfileBackup(const std::string& accountId, const std::string& profileJson) override {
        // The account is the table's key, so a save replaces the previous backup and its time.
        _pool.acquire()->query(
            "INSERT INTO profiles (account, body, saved_at) SELECT seq, $2, $3 FROM accounts WHERE id = $1 "
            "ON CONFLICT (account) DO UPDATE SET body = excluded.body, saved_at = excluded.saved_at",
            {accountId, profileJson, NowSeconds()});
    }

private:
    // Works on the caller's connection. Leasing a second one while holding the first could leave
    // every thread waiting for another once the pool is used up.
    std::optional<AccountProfile> findByDevice(SqlConnection& db, const std::string& deviceHash) {
        const auto rows = db.query("SELECT id, display_name, avatar_url FROM accounts WHERE device_hash = $1", {deviceHash});
        if (rows.empty()) return std::nullopt;
        return AccountProfile{Text(rows[0][0]), Text(rows[0][1]), Text(rows[0][2])};
    }

    void createTables() {
        auto db = _pool.acquire();
        const std::string serial = db->serialKey();
        // Runs at each start: IF NOT EXISTS leaves existing tables as they are, so a changed
        // column here does not reach a database that already has the table. accounts comes first
        // because the later tables reference it.
        db->transaction([&] {
            db->query("CREATE TABLE IF NOT EXISTS accounts (seq " + serial +
                      ", id TEXT NOT NULL UNIQUE, device_hash TEXT NOT NULL UNIQUE, title TEXT NOT NULL, "
                      "display_name TEXT NOT NULL, avatar_url TEXT NOT NULL, created_at BIGINT NOT NULL)");
            // The key on name and account gives an account one value for each statistic; the
            // upsert in setStatistics() names these columns as its conflict target and needs the
            // key to exist.
            db->query(
                "CREATE TABLE IF NOT EXISTS statistics (account BIGINT NOT NULL REFERENCES accounts (seq), "
                "name TEXT NOT NULL, value BIGINT NOT NULL, PRIMARY KEY (name, account))");
            // Matches the leaderboard order within one statistic, so pages and neighbours can be
            // read from the index without sorting the board.
            db->query("CREATE INDEX IF NOT EXISTS statistics_rank ON statistics (name, value DESC, account)");
            // The key gives an outside account at most one owner. That an account has one link of
            // each kind is not a constraint here; the delete in link() keeps that rule.
            db->query(
                "CREATE TABLE IF NOT EXISTS links (kind TEXT NOT NULL, external_id TEXT NOT NULL, "
                "account BIGINT NOT NULL REFERENCES accounts (seq), PRIMARY KEY (kind, external_id))");
            db->query("CREATE INDEX IF NOT EXISTS links_account ON links (account, kind)");
            db->query("CREATE TABLE IF NOT EXISTS title_data (key TEXT PRIMARY KEY, value TEXT NOT NULL)");
            db->query(
                "CREATE TABLE IF NOT EXISTS profiles (account BIGINT PRIMARY KEY REFERENCES accounts (seq), "
                "body TEXT NOT NULL, saved_at BIGINT NOT NULL)");
        });
    }

    SqlConnectionPool _pool;
};

// Searching backwards from position 0 can only match at the very start, so the rest of the text is
// not scanned.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

std::unique_ptr<BackendStore> OpenBackendStore(const std::string& url) {
    // The lambda keeps its own copy of the URL, because the pool calls it again whenever it opens
    // a further connection, long after this function has returned.
    if (StartsWith(url, "postgresql://") || StartsWith(url, "postgres://"))
        return std::make_unique<SqlStore>([url] { return OpenPostgres(url); });
    // Cuts the 7 characters of "sqlite:", so "sqlite:data.db" opens "data.db"; a bare path passes
    // unchanged.
    const std::string path = StartsWith(url, "sqlite:") ? url.substr(7) : url;
    return std::make_unique<SqlStore>([path] { return OpenSqlite(path); });
}

}  // namespace server
