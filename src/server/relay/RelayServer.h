#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "protocol/Ticket.h"

namespace server::relay {

/// The relay on an ENet host, served by a thread of its own between start() and stop().
class RelayServer {
public:
    struct Options {
        std::string listen = "0.0.0.0";
        std::uint16_t port = 0;  ///< 0: any free port
        protocol::TicketKey ticketKey;
        std::string region = "EU";
        std::uint32_t linkTimeoutMs = 10'000;  ///< a peer silent this long is dropped
        std::function<void(std::string_view)> log;
        /// Seconds on the relay's clock, which its budgets, ticks and waits run on; the steady clock when empty. A
        /// relay inside a game that runs on game time takes that time, or a game run faster than real time would send
        /// more a second than a player can.
        std::function<double()> clock;
    };

    explicit RelayServer(Options options);
    ~RelayServer();
    RelayServer(const RelayServer&) = delete;
    RelayServer& operator=(const RelayServer&) = delete;

    /// Binds the host and starts serving; throws std::runtime_error when the address cannot be bound.
    void start();
    /// Says goodbye to every peer and stops serving.
    void stop();

    /// The bound port, once started.
    std::uint16_t port() const { return _port; }

private:
    struct Host;
    void run();

    Options _options;
    std::unique_ptr<Host> _host;
    std::thread _thread;
    std::atomic<bool> _running{false};
    std::uint16_t _port = 0;
};

}  // namespace server::relay
