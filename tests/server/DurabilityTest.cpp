/*
 * Checks that a write the back-end has acknowledged outlives a SIGKILL, in both stores, and how it
 * behaves over TLS. The durability case makes its accounts through the fixture's in-process
 * server, stops that one, and serves the same config from a forked child. Six threads write to the
 * child until it is killed; the fixture's server then starts again on the same config, and the
 * stored ratings are compared with what each thread noted. The TLS case stands alone and starts
 * twice on one folder to compare the two identities.
 */
#include "BackendFixture.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace server::testing {
namespace {

using Durability = BackendTest;

/// Runs a back-end in a child process and returns its pid and port. The child never returns.
std::pair<pid_t, int> ForkServer(const BackendConfig& config) {
    // The child learns its port only once its server has started, so it crosses the pipe as a raw
    // int; the read in the parent doubles as the wait for that start.
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return {-1, 0};
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeEnds[0]);
        BackendServer child(config);
        child.start();
        const int port = child.port();
        if (write(pipeEnds[1], &port, sizeof port) != sizeof port) _exit(1);
        // pause() returns after a handled signal, hence the loop. Leaving it would run the rest of
        // the test a second time in the child.
        for (;;) pause();
    }
    // Must come before the read: while the parent holds a write end, a child that died early would
    // leave the read blocked instead of at end of file. That case gives port 0, which the caller
    // asserts against.
    close(pipeEnds[1]);
    int port = 0;
    if (read(pipeEnds[0], &port, sizeof port) != sizeof port) port = 0;
    close(pipeEnds[0]);
    return {pid, port};
}

TEST_P(Durability, NoAcknowledgedWriteIsLostWhenTheServerIsKilled) {
    Start();
    constexpr int kWriters = 6;
    std::vector<Player> players;
    for (int i = 0; i < kWriters; ++i) players.push_back(Login("device-durable-" + std::to_string(i) + "000"));
    // fork() copies only the calling thread, so the in-process server has to be gone before
    // ForkServer.
    backend->stop();
    backend.reset();

    const auto [pid, port] = ForkServer(config);
    ASSERT_GT(pid, 0);
    ASSERT_GT(port, 0);
    std::vector<int> acknowledged(kWriters, 0);
    std::atomic<int> total{0};
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        // `w` is captured by value because the loop goes on changing it while the threads start.
        writers.emplace_back([&, w, port = port] {
            httplib::Client http("127.0.0.1", port);
            http.set_read_timeout(5, 0);
            const httplib::Headers headers{{"Authorization", "Bearer " + players[w].session}};
            // Each writer sends rising values one at a time, so the stored number shows how far it
            // came: with 37 acknowledged, only 37 or 38 can be stored.
            for (int value = 1; value < 100000; ++value) {
                const json body = {{"statistics", {{"Rating", value}}}};
                const auto answer = http.Post("/client/statistics", headers, body.dump(), "application/json");
                // The way out after the kill: the request fails and the thread ends, which lets
                // the join below return.
                if (!answer || answer->status != 200) return;
                // Each thread writes only its own element, so no lock is needed; the main thread
                // reads them after the join.
                acknowledged[w] = value;
                ++total;
            }
        });
    }
    // Kill it in the middle of the writes, once a good number have been acknowledged.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (total < 200 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // SIGKILL cannot be caught, so the child gets no chance to flush or close its store.
    kill(pid, SIGKILL);
    for (auto& writer : writers) writer.join();
    waitpid(pid, nullptr, 0);
    // The wait above may also have ended at its deadline, and then too few writes would have been
    // at stake.
    ASSERT_GE(total.load(), 200);

    Start();
    for (int w = 0; w < kWriters; ++w) {
        const auto page =
            Call("/client/leaderboard", {{"statistic", "Rating"}, {"aroundPlayer", true}, {"count", 1}}, players[w].session);
        ASSERT_EQ(page.status, 200);
        // A writer that got no write in before the kill has no rating at all.
        const int stored = page.body["entries"].empty() ? 0 : page.body["entries"][0]["value"].get<int>();
        // The write in flight at the kill may or may not have landed; every acknowledged one has.
        EXPECT_TRUE(stored == acknowledged[w] || stored == acknowledged[w] + 1)
            << "writer " << w << " stored " << stored << " acknowledged " << acknowledged[w];
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, Durability, ::testing::Values(StoreKind::Sqlite, StoreKind::Postgres), StoreKindName);

TEST(BackendSecurity, OffLoopbackItSpeaksOnlyTlsWithAPinnedSelfSignedCertificate) {
    TempFolder folder;
    BackendConfig config;
    config.dataDir = folder.path();
    config.forceTls = true;
    BackendServer backend(config);
    backend.start();
    const std::string address = backend.address();
    EXPECT_EQ(address.rfind("https://127.0.0.1:", 0), 0u) << address;
    EXPECT_NE(address.find("#sha256//"), std::string::npos) << address;

    httplib::SSLClient tls("127.0.0.1", backend.port());
    // A self-signed certificate chains to no known authority, so the client's usual verification
    // would reject it.
    tls.enable_server_certificate_verification(false);
    const auto login =
        tls.Post("/client/login", R"({"titleId":"T","deviceId":"device-tls-00001","createAccount":true})", "application/json");
    ASSERT_TRUE(login);
    EXPECT_EQ(login->status, 200);
    httplib::Client plain("127.0.0.1", backend.port());
    plain.set_read_timeout(2, 0);
    const auto unencrypted = plain.Get("/connectivity");
    // Passes when the request fails outright as well as when it gets a status other than 204.
    EXPECT_FALSE(unencrypted && unencrypted->status == 204) << "plain HTTP is refused";

    for (const char* secret : {"ticket.key", "tls-key.pem"}) {
        struct stat info{};
        ASSERT_EQ(stat((folder.path() / secret).c_str(), &info), 0) << secret;
        // The mask drops the file type bits; 0600 leaves reading and writing to the owner alone.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << secret << " is readable by others";
    }
    // The same identity at the next start, so that pinned clients still connect.
    backend.stop();
    BackendServer again(config);
    again.start();
    // Only the part from '#' on, the certificate's pin, is compared, since the port before it may
    // differ between starts.
    EXPECT_EQ(again.address().substr(again.address().find('#')), address.substr(address.find('#')));
}

}  // namespace
}  // namespace server::testing
