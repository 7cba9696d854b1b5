#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <queue>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testing_support {

/// A bad line between players and a UDP server on loopback: every datagram, both ways, is held for a delay with some
/// jitter (so that some overtake others) or lost. Each player that sends to the proxy gets a socket of its own towards
/// the server, as it would behind its own router. Counts what reaches each player.
class UdpProxy {
public:
    struct Line {
        double delay = 0;   ///< seconds, each way
        double jitter = 0;  ///< seconds, up to this much more or less than the delay, drawn for each datagram
        double loss = 0;    ///< share of the datagrams dropped, each way
    };
    /// The bytes of an IPv4 and UDP header, which each datagram carries besides its payload.
    static constexpr std::uint64_t kHeaderBytes = 28;

    UdpProxy(std::uint16_t serverPort, Line line, std::uint32_t seed = 1) : _line(line), _random(seed) {
        _server.sin_family = AF_INET;
        _server.sin_port = htons(serverPort);
        _server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        _front = Bind();
        sockaddr_in bound{};
        socklen_t size = sizeof bound;
        getsockname(_front, reinterpret_cast<sockaddr*>(&bound), &size);
        _port = ntohs(bound.sin_port);
        _thread = std::thread([this] { run(); });
    }
    ~UdpProxy() {
        _stop = true;
        _thread.join();
        close(_front);
        for (auto& [port, player] : _players) close(player.socket);
    }
    UdpProxy(const UdpProxy&) = delete;
    UdpProxy& operator=(const UdpProxy&) = delete;

    /// Where the players send.
    std::uint16_t port() const { return _port; }

    /// The bytes delivered to each player so far, headers included, by the player's port.
    std::map<std::uint16_t, std::uint64_t> received() const {
        std::lock_guard lock(_mutex);
        std::map<std::uint16_t, std::uint64_t> out;
        for (const auto& [port, player] : _players) out[port] = player.received;
        return out;
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Player {
        int socket = -1;
        sockaddr_in address{};
        std::uint64_t received = 0;
    };
    struct Datagram {
        Clock::time_point due;
        std::uint64_t order = 0;
        int socket = -1;  ///< sent from
        sockaddr_in to{};
        std::uint16_t player = 0;  ///< the player's port when it goes to the player, else 0
        std::vector<char> bytes;
        bool operator>(const Datagram& other) const { return due != other.due ? due > other.due : order > other.order; }
    };

    static int Bind() {
        const int s = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK, 0);
        if (s < 0) throw std::runtime_error("no socket");
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) throw std::runtime_error("cannot bind");
        return s;
    }

    /// Holds or drops one datagram.
    void pass(int from, const sockaddr_in& to, std::uint16_t player, const char* bytes, std::size_t size) {
        if (std::uniform_real_distribution<double>(0, 1)(_random) < _line.loss) return;
        const double held =
            std::max(0.0, _line.delay + std::uniform_real_distribution<double>(-_line.jitter, _line.jitter)(_random));
        _held.push({Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(held)), ++_order,
                    from, to, player, std::vector<char>(bytes, bytes + size)});
    }

    void run() {
        std::vector<char> buffer(65536);
        while (!_stop) {
            std::vector<pollfd> watched{{_front, POLLIN, 0}};
            std::vector<std::uint16_t> owners{0};
            {
                std::lock_guard lock(_mutex);
                for (const auto& [port, player] : _players) {
                    watched.push_back({player.socket, POLLIN, 0});
                    owners.push_back(port);
                }
            }
            int wait = 5;
            if (!_held.empty())
                wait =
                    std::clamp(static_cast<int>(
                                   std::chrono::duration_cast<std::chrono::milliseconds>(_held.top().due - Clock::now()).count()),
                               0, 5);
            poll(watched.data(), watched.size(), wait);
            for (std::size_t i = 0; i < watched.size(); ++i) {
                if (!(watched[i].revents & POLLIN)) continue;
                for (;;) {
                    sockaddr_in from{};
                    socklen_t size = sizeof from;
                    const auto got =
                        recvfrom(watched[i].fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
                    if (got < 0) break;
                    if (i == 0) {
                        // From a player, towards the server through the player's own socket.
                        const std::uint16_t port = ntohs(from.sin_port);
                        int upstream = -1;
                        {
                            std::lock_guard lock(_mutex);
                            auto& player = _players[port];
                            if (player.socket < 0) {
                                player.socket = Bind();
                                player.address = from;
                            }
                            upstream = player.socket;
                        }
                        pass(upstream, _server, 0, buffer.data(), static_cast<std::size_t>(got));
                    } else {
                        std::lock_guard lock(_mutex);
                        pass(_front, _players[owners[i]].address, owners[i], buffer.data(), static_cast<std::size_t>(got));
                    }
                }
            }
            while (!_held.empty() && _held.top().due <= Clock::now()) {
                const Datagram& d = _held.top();
                sendto(d.socket, d.bytes.data(), d.bytes.size(), 0, reinterpret_cast<const sockaddr*>(&d.to), sizeof d.to);
                if (d.player) {
                    std::lock_guard lock(_mutex);
                    _players[d.player].received += d.bytes.size() + kHeaderBytes;
                }
                _held.pop();
            }
        }
    }

    Line _line;
    std::mt19937 _random;
    sockaddr_in _server{};
    int _front = -1;
    std::uint16_t _port = 0;
    mutable std::mutex _mutex;
    std::map<std::uint16_t, Player> _players;
    std::priority_queue<Datagram, std::vector<Datagram>, std::greater<>> _held;
    std::uint64_t _order = 0;
    std::atomic<bool> _stop = false;
    std::thread _thread;
};

}  // namespace testing_support
