#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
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
/// the server, as it would behind its own router. Counts what reaches each player. For a server whose HTTP side
/// shares its port number, the proxy can also pass TCP on its own port number, untouched and uncounted.
class UdpProxy {
public:
    struct Line {
        double delay = 0;   ///< seconds, each way
        double jitter = 0;  ///< seconds, up to this much more or less than the delay, drawn for each datagram
        double loss = 0;    ///< share of the datagrams dropped, each way
    };
    /// The bytes of an IPv4 and UDP header, which each datagram carries besides its payload.
    static constexpr std::uint64_t kHeaderBytes = 28;

    UdpProxy(std::uint16_t serverPort, Line line, std::uint32_t seed = 1, bool passTcp = false) : _line(line), _random(seed) {
        _server.sin_family = AF_INET;
        _server.sin_port = htons(serverPort);
        _server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        for (int attempt = 0;; ++attempt) {
            _front = Bind(SOCK_DGRAM, 0);
            sockaddr_in bound{};
            socklen_t size = sizeof bound;
            getsockname(_front, reinterpret_cast<sockaddr*>(&bound), &size);
            _port = ntohs(bound.sin_port);
            if (!passTcp) break;
            // The same number in TCP; when another program holds it, another draw.
            _listener = Bind(SOCK_STREAM, _port, false);
            if (_listener >= 0 && listen(_listener, 16) == 0) break;
            if (_listener >= 0) close(_listener);
            close(_front);
            if (attempt >= 20) throw std::runtime_error("no port free in both UDP and TCP");
        }
        _thread = std::thread([this] { run(); });
        if (_listener >= 0) _tcpThread = std::thread([this] { passTcpConnections(); });
    }
    ~UdpProxy() {
        _stop = true;
        _thread.join();
        if (_tcpThread.joinable()) _tcpThread.join();
        for (auto& pump : _pumps) pump.join();
        if (_listener >= 0) close(_listener);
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
    /// The datagrams delivered to all players so far.
    std::uint64_t datagramsReceived() const {
        std::lock_guard lock(_mutex);
        std::uint64_t sum = 0;
        for (const auto& [port, player] : _players) sum += player.datagrams;
        return sum;
    }

private:
    using Clock = std::chrono::steady_clock;
    struct Player {
        int socket = -1;
        sockaddr_in address{};
        std::uint64_t received = 0;
        std::uint64_t datagrams = 0;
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

    /// A loopback socket of `type` on `port` (0: any); -1 when the port is taken and `orThrow` is false.
    static int Bind(int type = SOCK_DGRAM, std::uint16_t port = 0, bool orThrow = true) {
        const int s = socket(AF_INET, type | SOCK_NONBLOCK, 0);
        if (s < 0) throw std::runtime_error("no socket");
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(port);
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) return s;
        close(s);
        if (orThrow) throw std::runtime_error("cannot bind");
        return -1;
    }

    void passTcpConnections() {
        while (!_stop) {
            pollfd waiting{_listener, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0) continue;
            const int player = accept(_listener, nullptr, nullptr);
            if (player < 0) continue;
            const int server = socket(AF_INET, SOCK_STREAM, 0);
            if (connect(server, reinterpret_cast<const sockaddr*>(&_server), sizeof _server) != 0) {
                close(server);
                close(player);
                continue;
            }
            _pumps.emplace_back([this, player, server] { pump(player, server); });
        }
    }

    /// Copies both ways until either side closes.
    void pump(int a, int b) {
        std::vector<char> buffer(65536);
        bool open = true;
        while (open && !_stop) {
            pollfd ends[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
            if (poll(ends, 2, 20) <= 0) continue;
            for (int i = 0; i < 2 && open; ++i) {
                if (!(ends[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                const auto got = recv(ends[i].fd, buffer.data(), buffer.size(), MSG_DONTWAIT);
                if (got <= 0) {
                    open = got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
                    continue;
                }
                for (ssize_t sent = 0; sent < got && open;) {
                    const auto n = send(ends[1 - i].fd, buffer.data() + sent, static_cast<std::size_t>(got - sent), MSG_NOSIGNAL);
                    open = n > 0;
                    sent += n > 0 ? n : 0;
                }
            }
        }
        close(a);
        close(b);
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
                    ++_players[d.player].datagrams;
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
    int _listener = -1;
    std::thread _tcpThread;
    std::vector<std::thread> _pumps;
};

}  // namespace testing_support
