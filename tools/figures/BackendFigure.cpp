// The back-end under a mixed load of game requests, with 100,000 accounts on the board.
#include "Figure.h"

#include "protocol/Ticket.h"
#include "server/backend/BackendServer.h"
#include "server/backend/SqlConnection.h"

#include <fmt/format.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <random>
#include <thread>

namespace figures {
namespace {

// Starts a back-end inside this process on an empty folder, fills its SQLite file through a
// separate connection, then has client threads post requests over loopback until a shared
// deadline. The threads read one id list, count in atomics and merge their latencies under a
// mutex. Seeding comes after start() because it inserts into tables it does not create, and every
// client is joined before the server stops and the folder goes.
constexpr int kAccounts = 100000;
constexpr int kClients = 8;
constexpr auto kLoadTime = std::chrono::seconds(6);
constexpr int kMaxRating = 3000;
constexpr unsigned kScrolledPages = 20;

// Wall-clock seconds for created_at and the tickets; the deadline and latencies use steady_clock,
// which a clock adjustment cannot move.
std::int64_t Now() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

/// Fills the store with accounts that all have a rating, in one transaction, as a long-running server would have them.
std::vector<std::string> SeedAccounts(const std::filesystem::path& database) {
    auto db = server::OpenSqlite(database.string());
    std::vector<std::string> ids;
    // The fixed seed gives the board the same ratings on every run.
    std::mt19937 random(7);
    db->transaction([&] {
        for (int i = 0; i < kAccounts; ++i) {
            // Sixteen hex digits, zero-padded: i = 255 gives 00010000000000FF.
            const std::string id = fmt::format("{:016X}", 0x1000000000000ULL + static_cast<unsigned>(i));
            db->query(
                "INSERT INTO accounts (id, device_hash, title, display_name, avatar_url, created_at) "
                "VALUES ($1, $2, 'T', $3, '', $4)",
                {id, "bench-device-" + id, "Player " + std::to_string(i), Now()});
            // The rating is keyed by the account's seq, so the account row must exist first;
            // otherwise the SELECT matches nothing and no rating is inserted. The inner cast
            // avoids a narrowing error in the braces.
            db->query("INSERT INTO statistics (account, name, value) SELECT seq, 'Rating', $2 FROM accounts WHERE id = $1",
                      {id, std::int64_t{static_cast<int>(random() % kMaxRating)}});
            ids.push_back(id);
        }
    });
    return ids;
}

std::vector<Reading> MeasureBackend() {
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("treadline-bench-backend-{}", getpid());
    // Process ids are reused, so an interrupted run may have left a folder of this name.
    std::filesystem::remove_all(folder);
    server::BackendConfig config;
    config.dataDir = folder;
    config.appVersions = "1.0.0";
    server::BackendServer backend(config);
    backend.start();
    const auto ids = SeedAccounts(folder / "backend.db");

    std::atomic<long> requests{0};
    std::atomic<long> failures{0};
    std::vector<double> aroundMs;
    std::mutex aroundMutex;
    const auto deadline = std::chrono::steady_clock::now() + kLoadTime;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        // c is copied because the loop changes it; the references stay valid because the threads
        // are joined below.
        clients.emplace_back([&, c] {
            httplib::Client http("127.0.0.1", backend.port());
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            // A seed for each client, so that they do not all send the same sequence.
            std::mt19937 random(static_cast<unsigned>(c) + 1);
            std::vector<double> mine;
            while (std::chrono::steady_clock::now() < deadline) {
                const std::string& id = ids[random() % ids.size()];
                // Made before the clock starts, so the ticket's cost stays out of the latency.
                const httplib::Headers headers{
                    {"Authorization", "Bearer " + protocol::MakeTicket(backend.ticketKey(), {id, Now() + 3600})}};
                const int kind = static_cast<int>(random() % 10);
                std::string path = "/client/leaderboard";
                std::string body;
                if (kind < 5) {
                    body = R"({"statistic":"Rating","aroundPlayer":true,"count":10})";
                } else if (kind < 7) {
                    // A player scrolling the board from the top: one of its first twenty pages.
                    body = fmt::format(R"({{"statistic":"Rating","start":{},"count":50}})", 50 * (random() % kScrolledPages));
                } else if (kind < 9) {
                    path = "/client/statistics";
                    body = fmt::format(R"({{"statistics":{{"Rating":{}}}}})", random() % kMaxRating);
                } else {
                    path = "/client/title-data";
                    body = "{}";
                }
                const auto start = std::chrono::steady_clock::now();
                const auto answer = http.Post(path.c_str(), headers, body, "application/json");
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
                // A transport failure leaves no response, so that is tested before the status.
                if (!answer || answer->status != 200) ++failures;
                ++requests;
                if (kind < 5) mine.push_back(ms);
            }
            std::lock_guard lock(aroundMutex);
            aroundMs.insert(aroundMs.end(), mine.begin(), mine.end());
        });
    }
    for (auto& client : clients) client.join();
    backend.stop();
    std::filesystem::remove_all(folder);

    std::sort(aroundMs.begin(), aroundMs.end());
    // With 1,000 samples this takes index 990; with none it reports 0.
    const double p99 = aroundMs.empty() ? 0 : aroundMs[std::min(aroundMs.size() - 1, aroundMs.size() * 99 / 100)];
    const double seconds = std::chrono::duration<double>(kLoadTime).count();
    // Failures are also counted in requests, hence the subtraction: 60,300 requests with 300
    // failures over 6 seconds give 10,000.
    return {{"backend_rps", static_cast<double>(requests - failures) / seconds, "requests/s"},
            {"leaderboard_p99_ms", p99, "ms"},
            {"backend_failed_requests", static_cast<double>(failures.load()), "requests"}};
}

}  // namespace

// Registration happens during static initialisation and only stores the function; nothing is
// measured until it is called.
TL_FIGURE("backend",
          "back-end requests a second from 8 clients with 100,000 rated accounts (half pages of 10 around a random "
          "player, a fifth pages of 50 among the first 1,000 places, a fifth rating writes, a tenth title data), and "
          "the p99 of the around-player page",
          MeasureBackend);

}  // namespace figures
