// treadline-server [--listen HOST] [--port N] [--data DIR] [--database URL] [--certificate FILE --key FILE]: the relay
// that players meet on, and the back-end that keeps their accounts, ratings and backups.
#include <fmt/chrono.h>
#include <fmt/format.h>
#include <unistd.h>
#include <CLI/CLI.hpp>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "server/backend/BackendServer.h"
#include "server/relay/RelayServer.h"
#include "server/relay/TicketKeyFile.h"

namespace {

std::filesystem::path DefaultDataFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "treadline-server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "treadline-server";
    return "treadline-server-data";
}

/// The address players type: the listening host, or this machine's name when it listens on every interface.
std::string AddressForPlayers(const std::string& listen, std::uint16_t port) {
    std::string host = listen;
    if (listen == "0.0.0.0" || listen.empty()) {
        char name[256] = {};
        host = ::gethostname(name, sizeof name - 1) == 0 && name[0] ? name : "127.0.0.1";
    }
    return fmt::format("{}:{}", host, port);
}

void LogLine(std::string_view line) {
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    const auto now = std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now());
    fmt::print("{:%FT%T}Z {}\n", now, line);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Treadline server: the relay that players meet on, and the back-end of their accounts"};
    std::string listen = "0.0.0.0";
    int port = 7350;
    std::string data;
    std::string database;
    std::string versions = TREADLINE_VERSION;
    std::string certificate;
    std::string privateKey;
    app.add_option("--listen", listen, "Address to listen on");
    app.add_option("--port", port, "Port of the relay (UDP) and of the back-end (TCP); 0 takes free ones")
        ->check(CLI::Range(0, 65535));
    app.add_option("--data", data, "Folder of the server's keys and stores");
    app.add_option("--database", database,
                   "postgresql://... to share one store between servers (default: SQLite in the data folder)");
    app.add_option("--accept-versions", versions, "Game versions that may play, joined by ';'");
    auto* certificateOption =
        app.add_option("--certificate", certificate,
                       "PEM certificate of the back-end's TLS, on loopback too (default: off loopback, one made at first start "
                       "and pinned by the address)")
            ->check(CLI::ExistingFile);
    auto* keyOption = app.add_option("--key", privateKey, "PEM private key of that certificate")->check(CLI::ExistingFile);
    certificateOption->needs(keyOption);
    keyOption->needs(certificateOption);
    CLI11_PARSE(app, argc, argv);
    const std::filesystem::path folder = data.empty() ? DefaultDataFolder() : std::filesystem::path(data);

    // The signals wait for sigwait below; every thread started from here on inherits the mask.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    try {
        const auto ticketKey = server::relay::LoadOrCreateTicketKey(folder);
        server::BackendConfig config;
        config.host = listen;
        config.dataDir = folder;
        config.databaseUrl = database;
        config.appVersions = versions;
        // A given certificate is checked as any other by the players' machines, so the address carries no pin.
        config.tlsCertificate = certificate;
        config.tlsPrivateKey = privateKey;
        config.forceTls = !certificate.empty();
        // The back-end listens on the TCP port of the relay's UDP port. With --port 0 the relay takes a free UDP
        // port, whose TCP twin another program may hold: then both try again on another.
        constexpr int kPortAttempts = 20;
        std::unique_ptr<server::relay::RelayServer> relay;
        std::unique_ptr<server::BackendServer> backend;
        for (int attempt = 1;; ++attempt) {
            relay = std::make_unique<server::relay::RelayServer>(
                server::relay::RelayServer::Options{listen, static_cast<std::uint16_t>(port), ticketKey, "EU", 10'000, LogLine});
            relay->start();
            config.port = relay->port();
            backend = std::make_unique<server::BackendServer>(config);
            try {
                backend->start();
                break;
            } catch (const std::exception&) {
                if (port != 0 || attempt == kPortAttempts) throw;
                backend.reset();
                relay->stop();
            }
        }
        LogLine(fmt::format("relay listening on {}:{}, data in {}", listen, relay->port(), folder.string()));
        LogLine(fmt::format("back-end listening on {}:{}", listen, backend->port()));
        // The back-end's own address (with the certificate's pin off loopback), on the host that players can reach;
        // the relay listens on the same host and port.
        std::string address = backend->address();
        const std::string hostPort = AddressForPlayers(listen, relay->port());
        const auto hostStart = address.find("//") + 2;
        address.replace(hostStart, address.find(':', hostStart) - hostStart, hostPort.substr(0, hostPort.rfind(':')));
        LogLine(fmt::format("players connect to {}", address));

        int signal = 0;
        sigwait(&stopSignals, &signal);
        LogLine(fmt::format("stopping on signal {}", signal));
        backend->stop();
        relay->stop();
        LogLine("stopped");
    } catch (const std::exception& error) {
        LogLine(fmt::format("cannot run: {}", error.what()));
        return 1;
    }
    return 0;
}
