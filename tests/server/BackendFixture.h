/*
 * Starts a real back-end for each test, on a temporary folder or a throw-away PostgreSQL database,
 * and talks to it over HTTP. SetUp only prepares the configuration; a test may still change it
 * before calling Start, which builds the server and then the client. Call and Login wrap the
 * requests, and the destructors remove folder and database afterwards.
 */
#pragma once

#include "server/backend/BackendServer.h"
#include "server/backend/SqlConnection.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace server::testing {

using nlohmann::json;

/// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder final {
public:
    TempFolder() {
        // Random parts in the name keep test processes running side by side out of each other's
        // folders.
        std::random_device random;
        _path =
            std::filesystem::temp_directory_path() / ("treadline-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~TempFolder() {
        std::error_code ignored;
        // With an error code the removal reports failure without throwing, which a destructor must
        // not do; at worst the folder stays behind.
        std::filesystem::remove_all(_path, ignored);
    }
    const std::filesystem::path& path() const { return _path; }

private:
    std::filesystem::path _path;
};

/// A throw-away PostgreSQL database on the cluster that the environment names (PGHOST and friends, as
/// pg_virtualenv sets them), or none when no cluster is given.
class PostgresDatabase final {
public:
    // Looks only at whether a variable is set, not at whether a server answers; a wrong setting
    // shows up later as a failed connection.
    static bool Available() { return std::getenv("PGHOST") != nullptr || std::getenv("PGPORT") != nullptr; }

    PostgresDatabase() {
        std::random_device random;
        _name = "treadline_test_" + std::to_string(random() % 1000000000u);
        // A database has to be created from a connection to another one, hence "postgres". The
        // name goes into the text because SQL takes no parameter in its place; it consists of a
        // fixed prefix and digits.
        OpenPostgres("postgresql:///postgres")->query("CREATE DATABASE " + _name, {});
    }
    ~PostgresDatabase() {
        try {
            // FORCE ends connections still open to the database, which would otherwise block the
            // drop. Errors are swallowed because this is a destructor.
            OpenPostgres("postgresql:///postgres")->query("DROP DATABASE IF EXISTS " + _name + " WITH (FORCE)", {});
        } catch (...) {
        }
    }
    std::string url() const { return "postgresql:///" + _name; }

private:
    std::string _name;
};

enum class StoreKind { Sqlite, Postgres };

// GoogleTest appends this to the test's name, where only letters, digits and underscores may
// stand.
inline std::string StoreKindName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "Sqlite" : "Postgres";
}

/// A running back-end on loopback and an HTTP client for it; run against each kind of store.
class BackendTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override {
        if (GetParam() == StoreKind::Postgres) {
            // A skip in SetUp keeps the test body from running, so Start is not reached without a
            // database.
            if (!PostgresDatabase::Available()) GTEST_SKIP() << "no PostgreSQL cluster in the environment";
            postgres = std::make_unique<PostgresDatabase>();
        }
        config.dataDir = folder.path();
        config.appVersions = "1.0.0;1.0.1";
        // Set high so that ordinary tests do not run into the rate limit; the flood test lowers
        // both.
        config.requestsPerSecond = 1000;
        config.requestBurst = 1000;
        if (postgres) config.databaseUrl = postgres->url();
    }

    void Start() {
        backend = std::make_unique<BackendServer>(config);
        backend->start();
        // Made after the start, because the port is asked from the running server.
        client = std::make_unique<httplib::Client>("127.0.0.1", backend->port());
    }

    struct Answer {
        int status = 0;
        json body;
    };

    Answer Call(const std::string& path, const json& body, const std::string& session = {}) {
        return CallRaw(path, body.dump(), session);
    }

    // Sends the body untouched, so it may be broken JSON. Without any reply the status stays 0,
    // which matches no expected code, and a reply that is not JSON becomes a discarded value and
    // no exception.
    Answer CallRaw(const std::string& path, const std::string& body, const std::string& session = {}) {
        httplib::Headers headers;
        if (!session.empty()) headers.emplace("Authorization", "Bearer " + session);
        auto result = client->Post(path.c_str(), headers, body, "application/json");
        if (!result) return {};
        return {result->status, json::parse(result->body, nullptr, false)};
    }

    struct Player {
        std::string id;
        std::string session;
    };

    Player Login(const std::string& device, bool create = true) {
        const auto answer = Call("/client/login", {{"titleId", "T"}, {"deviceId", device}, {"createAccount", create}});
        EXPECT_EQ(answer.status, 200) << answer.body.dump();
        return {answer.body.value("accountId", ""), answer.body["session"].value("ticket", "")};
    }

    // Members are destroyed from the last to the first: the client, then the server, then the
    // database and the folder. The server is thus gone before its storage is removed.
    TempFolder folder;
    std::unique_ptr<PostgresDatabase> postgres;
    BackendConfig config;
    std::unique_ptr<BackendServer> backend;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace server::testing
