/*
 * Runs SQL over one libpq connection and returns the results as text rows. The constructor opens
 * the connection and the destructor closes it. Apart from ROLLBACK, statements go through query(),
 * session settings and the BEGIN and COMMIT of a transaction included, so a failed one surfaces as
 * a StoreError that transaction() can roll back and pass on.
 */
#include "server/backend/BackendStore.h"
#include "server/backend/SqlConnection.h"

#include <libpq-fe.h>

#include <string>

namespace server {
namespace {

/// A PostgreSQL connection. Commits wait for the server's write-ahead log, which is PostgreSQL's default.
class PostgresConnection final : public SqlConnection {
public:
    explicit PostgresConnection(const std::string& url) : _connection(PQconnectdb(url.c_str())) {
        // libpq hands back a connection object even when connecting failed, and the destructor
        // does not run for a constructor that throws, so the object is released here by hand.
        if (PQstatus(_connection) != CONNECTION_OK) {
            // The message may repeat the address, which can hold a password: keep it out of the error.
            PQfinish(_connection);
            throw StoreError("cannot connect to the PostgreSQL database");
        }
        query("SET synchronous_commit = on", {});
        query("SET client_min_messages = warning", {});
    }
    ~PostgresConnection() override { PQfinish(_connection); }

    std::vector<SqlRow> query(const std::string& sql, const std::vector<SqlValue>& params) override {
        // The pointers passed to libpq point into these strings, so the vector is filled
        // completely before the first c_str() is taken and outlives the call.
        std::vector<std::string> texts;
        texts.reserve(params.size());
        for (const auto& param : params)
            texts.push_back(std::holds_alternative<std::int64_t>(param) ? std::to_string(std::get<std::int64_t>(param))
                                                                        : std::get<std::string>(param));
        std::vector<const char*> values;
        for (const auto& text : texts) values.push_back(text.c_str());
        PGresult* result =
            PQexecParams(_connection, sql.c_str(), static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
        // Frees the result on every way out, the throw below included.
        struct Clear {
            PGresult* r;
            ~Clear() { PQclear(r); }
        } clear{result};
        const auto status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            const std::string message = PQresultErrorMessage(result);
            // A server that restarted leaves this connection broken: mend it for the next request.
            if (PQstatus(_connection) == CONNECTION_BAD) PQreset(_connection);
            throw StoreError("postgresql: " + message);
        }
        std::vector<SqlRow> rows;
        const int count = PQntuples(result);
        const int columns = PQnfields(result);
        for (int r = 0; r < count; ++r) {
            SqlRow row;
            for (int c = 0; c < columns; ++c) {
                // PQgetvalue gives an empty string for NULL too; this check is what keeps NULL and
                // '' apart.
                if (PQgetisnull(result, r, c))
                    row.emplace_back();
                else
                    row.emplace_back(std::string(PQgetvalue(result, r, c), static_cast<std::size_t>(PQgetlength(result, r, c))));
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void transaction(const std::function<void()>& body) override {
        query("BEGIN", {});
        try {
            body();
            query("COMMIT", {});
        } catch (...) {
            // Sent directly and not through query(), so that a rollback that fails cannot throw
            // and hide the error that caused it.
            PQclear(PQexec(_connection, "ROLLBACK"));
            throw;
        }
    }

    std::string serialKey() const override { return "BIGSERIAL PRIMARY KEY"; }

private:
    PGconn* _connection;
};

}  // namespace

std::unique_ptr<SqlConnection> OpenPostgres(const std::string& url) { return std::make_unique<PostgresConnection>(url); }

}  // namespace server
