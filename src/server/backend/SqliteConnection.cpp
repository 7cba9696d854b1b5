/*
 * Runs SQL against one SQLite database and hands each result back as rows of text cells. The
 * constructor's settings, the callers' statements and a transaction's BEGIN and COMMIT all go
 * through `query`, which turns a SQLite error into a StoreError. OpenSqlite is the only way in,
 * and callers see just the SqlConnection interface. The connection is opened without SQLite's own
 * mutex, so two threads must not use it at the same time.
 */
#include "server/backend/BackendStore.h"
#include "server/backend/SqlConnection.h"

#include <sqlite3.h>

#include <string>

namespace server {
namespace {

constexpr int kBusyTimeoutMs = 10000;

/// A SQLite connection in write-ahead mode with full sync, so that a commit survives a crash of the process or the
/// machine once it has returned.
class SqliteConnection final : public SqlConnection {
public:
    explicit SqliteConnection(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK) {
            // SQLite usually hands out a handle even when opening fails; its message is copied
            // before the close frees it.
            const std::string message = _db ? sqlite3_errmsg(_db) : "out of memory";
            sqlite3_close(_db);
            throw StoreError("cannot open the database " + path + ": " + message);
        }
        sqlite3_busy_timeout(_db, kBusyTimeoutMs);
        query("PRAGMA journal_mode=WAL", {});
        query("PRAGMA synchronous=FULL", {});
        query("PRAGMA foreign_keys=ON", {});
    }
    ~SqliteConnection() override { sqlite3_close(_db); }

    // Runs only the first statement in `sql`: no tail pointer is taken, so text after it is
    // ignored.
    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params) override {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(_db, sql.c_str(), static_cast<int>(sql.size()), &statement, nullptr) != SQLITE_OK) fail("prepare");
        struct Finalize {
            sqlite3_stmt* s;
            ~Finalize() { sqlite3_finalize(s); }
        } finalize{statement};
        for (std::size_t i = 0; i < params.size(); ++i) {
            // `params[0]` binds to `$1`, `params[1]` to `$2`; a parameter that the text doesn't
            // name is skipped.
            const std::string name = "$" + std::to_string(i + 1);
            const int index = sqlite3_bind_parameter_index(statement, name.c_str());
            if (index == 0) continue;
            const int rc = std::holds_alternative<std::int64_t>(params[i])
                               ? sqlite3_bind_int64(statement, index, std::get<std::int64_t>(params[i]))
                               : sqlite3_bind_text(statement, index, std::get<std::string>(params[i]).data(),
                                                   static_cast<int>(std::get<std::string>(params[i]).size()), SQLITE_TRANSIENT);
            if (rc != SQLITE_OK) fail("bind");
        }
        std::vector<SqlRow> rows;
        for (;;) {
            const int rc = sqlite3_step(statement);
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) fail("step");
            SqlRow row;
            const int columns = sqlite3_column_count(statement);
            for (int c = 0; c < columns; ++c) {
                // The type is read before sqlite3_column_text, which may convert the value: the
                // integer 42 comes back as the text "42".
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.emplace_back();
                } else {
                    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
                    row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void transaction(const std::function<void()>& body) override {
        // The write lock is taken up front, so a body that reads and then writes cannot fail
        // halfway on upgrading its lock. A BEGIN that fails leaves nothing to roll back, hence it
        // stands outside the try.
        query("BEGIN IMMEDIATE", {});
        try {
            body();
            query("COMMIT", {});
        } catch (...) {
            // Not through `query`, whose StoreError would replace the exception being rethrown.
            sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    std::string serialKey() const override { return "INTEGER PRIMARY KEY"; }

private:
    [[noreturn]] void fail(const char* step) { throw StoreError(std::string("sqlite ") + step + ": " + sqlite3_errmsg(_db)); }

    sqlite3* _db = nullptr;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path) { return std::make_unique<SqliteConnection>(path); }

}  // namespace server
