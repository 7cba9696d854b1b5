#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace server {

/// A bound parameter: SQL text never carries a value, so no input can change what a statement does.
using SqlValue = std::variant<std::int64_t, std::string>;
/// One result row; a NULL column reads as none.
using SqlRow = std::vector<std::optional<std::string>>;

/// One connection to a SQL database. Statements write their parameters as $1, $2 ... in order of first use.
class SqlConnection {
public:
    virtual ~SqlConnection() = default;
    virtual std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params = {}) = 0;
    /// Runs `body` inside a transaction that takes the write lock at once; commits when it returns, rolls back when
    /// it throws. The commit is durable before this returns.
    virtual void transaction(const std::function<void()>& body) = 0;
    /// The column type of an auto-numbered primary key in this dialect.
    virtual std::string serialKey() const = 0;
};

/// Opens connections of one database on demand, so that each request thread works on its own.
class SqlConnectionPool {
public:
    using Factory = std::function<std::unique_ptr<SqlConnection>()>;
    SqlConnectionPool(Factory factory, std::size_t capacity);
    ~SqlConnectionPool();

    /// A connection held for the lifetime of the lease.
    class Lease {
    public:
        Lease(SqlConnectionPool& pool, std::unique_ptr<SqlConnection> connection);
        Lease(Lease&&) = default;
        ~Lease();
        SqlConnection* operator->() const { return _connection.get(); }
        SqlConnection& operator*() const { return *_connection; }

    private:
        SqlConnectionPool* _pool;
        std::unique_ptr<SqlConnection> _connection;
    };

    Lease acquire();

private:
    struct State;
    void release(std::unique_ptr<SqlConnection> connection);
    std::unique_ptr<State> _state;
};

std::unique_ptr<SqlConnection> OpenSqlite(const std::string& path);
std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url);

}  // namespace server
