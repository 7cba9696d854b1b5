// The relay under a full load: 1,000 players in rooms of 8, each streaming 15 times a second and sending one reliable
// call a second, over loopback. Measures the relay's share of a core, the 99th percentile of its delivery time, and
// the share of a bare ENet forwarder under the same load, the floor of what any relay on ENet can reach.
#include <enet/enet.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "Figure.h"
#include "protocol/RelayCodec.h"
#include "protocol/Ticket.h"

namespace figures {
namespace {

namespace wire = protocol::relay;
using Clock = std::chrono::steady_clock;

constexpr int kPlayers = 1000;
constexpr int kRoomSize = 8;
// Each thread must hold whole rooms, as creatorOf looks for a room's creator among the same
// generator's players. 1,000 / 5 = 200 is a multiple of 8; other counts must keep that.
constexpr int kThreads = 5;  // load generators, 200 players (25 rooms) each
// In all 15,000 streams a second go in and, with seven receivers each, 105,000 come out.
constexpr double kStreamInterval = 1.0 / 15;
constexpr double kCallInterval = 1.0;
constexpr double kSetupLimit = 30;  // seconds
constexpr double kWarmUp = 2;
constexpr double kMeasure = 10;
// Streams are counted by the time they were sent, so those from the end of the window need this
// extra time to arrive. The load keeps running meanwhile.
constexpr double kDrain = 1.5;

// Senders and receivers are threads of one process and share this epoch, so a timestamp written by
// one can be subtracted from the clock of another.
const Clock::time_point kEpoch = Clock::now();
double Now() { return std::chrono::duration<double>(Clock::now() - kEpoch).count(); }
// Travels inside the messages as their first value. A 32-bit count of microseconds lasts about 35
// minutes from kEpoch.
std::int32_t NowMicros() { return static_cast<std::int32_t>(Now() * 1e6); }

/// Seconds of CPU that process `pid` has used so far.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The second field is the program's name in parentheses and may hold spaces, so parsing starts
    // after the last closing parenthesis, at field 3.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double user = 0, system = 0;
    // Fields 14 and 15 are user and system time in clock ticks. At 100 ticks a second, 250 and 50
    // ticks make 3 seconds.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stod(field);
        if (i == 15) system = std::stod(field);
    }
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// What one generator thread saw.
struct Tally {
    std::vector<double> latenciesMs;
    long streamsReceived = 0;  ///< of those sent inside the counting window
    long callsSent = 0, callsReceived = 0, streamsSent = 0;
    // Atomic because RunLoad polls it while the thread runs. The other members are plain and may
    // be read only after the thread has been joined.
    std::atomic<int> joined{0};
};

/// A bare forwarder: every packet goes unread to the other peers of its room of eight, by order of connection.
[[noreturn]] void RunForwarder(int portPipe) {
    // The port stays 0, so the system picks a free one. It is read back from the socket and sent
    // through the pipe, where the parent waits for it.
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    ENetHost* host = enet_host_create(&address, kPlayers + 16, wire::kChannelCount, 0, 0);
    // Leaving with _exit skips the exit handlers and stream buffers that the child inherited from
    // its parent.
    if (!host) _exit(2);
    ENetAddress bound{};
    enet_socket_get_address(host->socket, &bound);
    if (write(portPipe, &bound.port, sizeof bound.port) != static_cast<ssize_t>(sizeof bound.port)) _exit(3);
    std::vector<ENetPeer*> peers;
    // Static, so that the handler, a lambda without captures, can reach it.
    static volatile sig_atomic_t stop = 0;
    signal(SIGTERM, [](int) { stop = 1; });
    while (!stop) {
        ENetEvent event;
        int result = enet_host_service(host, &event, 1);
        // Takes every event that is ready before the flush below, so that the sends of one round
        // go out together.
        while (result > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) {
                // The peer's place in the order of connection is kept in its data pointer, which
                // gives its room without a lookup.
                event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(peers.size()));
                peers.push_back(event.peer);
            } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                const auto index = reinterpret_cast<std::uintptr_t>(event.peer->data);
                // Index 13 gives 13 / 8 * 8 = 8, so its packets go to peers 8 to 15 except itself.
                // The bound in the loop covers a last room that is not yet full.
                const std::size_t first = index / kRoomSize * kRoomSize;
                for (std::size_t i = first; i < std::min(first + kRoomSize, peers.size()); ++i)
                    if (i != index) enet_peer_send(peers[i], event.channelID, event.packet);
                // Each queued send holds a reference, and ENet frees the packet when the last is
                // done. With no reference taken, as for a peer alone in its room, it must be freed
                // here.
                if (event.packet->referenceCount == 0) enet_packet_destroy(event.packet);
            }
            result = enet_host_check_events(host, &event);
        }
        enet_host_flush(host);
    }
    enet_host_destroy(host);
    _exit(0);
}

/// Drives 200 players on one ENet host: the relay's protocol, or raw packets for the forwarder.
class Generator {
public:
    Generator(int first, int count, std::uint16_t port, bool relay, const protocol::TicketKey* key)
        : _first(first), _relay(relay), _key(key) {
        _host = enet_host_create(nullptr, count, wire::kChannelCount, 0, 0);
        if (!_host) throw std::runtime_error("no generator host");
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        _players.resize(count);
        for (int i = 0; i < count; ++i) {
            _players[i].index = first + i;
            _players[i].peer = enet_host_connect(_host, &address, wire::kChannelCount, 0);
            // The peers point into the vector, so it must never be resized after this loop.
            _players[i].peer->data = &_players[i];
            // Spreads the first sends over one interval, so that the players do not send in step:
            // player 100 of 200 is due half an interval after player 0.
            _players[i].nextStream = kStreamInterval * i / count;
            _players[i].nextCall = kCallInterval * i / count;
        }
    }
    ~Generator() { enet_host_destroy(_host); }

    /// Runs until `stopAt`; sends while `sending` holds and records what arrives between `measureFrom` and `measureTo`.
    void run(const std::atomic<bool>& sending, const std::atomic<bool>& stop, const std::atomic<double>& measureFrom,
             const std::atomic<double>& measureTo) {
        while (!stop) {
            ENetEvent event;
            // Waits up to a millisecond for traffic, which is also about how late a due message
            // may be on an idle host.
            int result = enet_host_service(_host, &event, 1);
            while (result > 0) {
                handle(event, measureFrom, measureTo);
                result = enet_host_check_events(_host, &event);
            }
            if (sending) sendDue(measureFrom, measureTo);
            enet_host_flush(_host);
        }
        // Disconnects at once without waiting for the peer's answer, as the loop that would handle
        // it has ended.
        for (auto& player : _players) enet_peer_disconnect_now(player.peer, 0);
        enet_host_flush(_host);
    }

    Tally tally;

private:
    // One simulated client. On the relay it goes from connection through Hello, Welcome and
    // CreateRoom or JoinRoom to Joined, and only then sends load; for the forwarder it counts as
    // in its room once connected.
    struct Player {
        int index = 0;
        ENetPeer* peer = nullptr;
        std::int32_t actor = 0;
        bool connected = false, welcomed = false, inRoom = false;
        double nextStream = 0, nextCall = 0;
        std::int32_t sequence = 0;
    };

    // Decides by the time of sending, with the same bounds that sendDue uses for streamsSent, so
    // both sides of the delivery share cover the same streams. In a window of 10 seconds, one sent
    // at 9.4 counts and one at 9.6 does not.
    static bool inSendWindow(std::int32_t sentMicros, const std::atomic<double>& from, const std::atomic<double>& to) {
        const double sent = sentMicros / 1e6;
        return sent >= from && sent + 0.5 < to;
    }

    int roomOf(const Player& p) const { return p.index / kRoomSize; }
    // Player 205 in the generator that starts at 200 is in room 25, whose creator has index 25 * 8
    // - 200 = 0 in this vector.
    Player& creatorOf(const Player& p) { return _players[roomOf(p) * kRoomSize - _first]; }

    void sendReliable(Player& p, const wire::ClientMessage& message) {
        const auto bytes = wire::Encode(message);
        // ENet copies the bytes into the packet, so the local buffer may go when this returns.
        enet_peer_send(p.peer, wire::kReliableChannel, enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }

    // The first player of each eight creates the room and the other seven join it by name, so the
    // creator must be in before they ask.
    void enterRoom(Player& p) {
        if (p.index % kRoomSize == 0)
            sendReliable(p, wire::CreateRoom{"BattleLobby", "room" + std::to_string(roomOf(p)), kRoomSize, true, true, {}, {}});
        else
            sendReliable(p, wire::JoinRoom{"room" + std::to_string(roomOf(p))});
    }

    void handle(ENetEvent& event, const std::atomic<double>& from, const std::atomic<double>& to) {
        auto& p = *static_cast<Player*>(event.peer->data);
        if (event.type == ENET_EVENT_TYPE_CONNECT) {
            p.connected = true;
            if (_relay) {
                const auto ticket = protocol::MakeTicket(*_key, {"bench" + std::to_string(p.index), 4'000'000'000});
                sendReliable(p, wire::Hello{"bench", ticket, "", {}});
            } else {
                // The forwarder has no login or rooms to ask for, so a connected player counts as
                // joined.
                p.inRoom = true;
                ++tally.joined;
            }
            return;
        }
        // Other events carry no packet. A received one must reach the destroy at the end, so the
        // branches between must not return early.
        if (event.type != ENET_EVENT_TYPE_RECEIVE) return;
        const double now = Now();
        // Latencies and calls are counted by arrival time, unlike the delivered streams, which go
        // by sending time.
        const bool counted = now >= from && now < to;
        std::span<const std::uint8_t> bytes{event.packet->data, event.packet->dataLength};
        if (!_relay) {
            // The forwarder passes the sender's own message along.
            if (auto message = wire::DecodeClientMessage(bytes)) {
                if (auto* stream = std::get_if<wire::SendStream>(&*message)) {
                    // Relies on sendDue putting the timestamp first in the values.
                    const std::int32_t sent = *stream->values[0].get<std::int32_t>();
                    if (counted) tally.latenciesMs.push_back((NowMicros() - sent) / 1000.0);
                    if (inSendWindow(sent, from, to)) ++tally.streamsReceived;
                }
                if (std::holds_alternative<wire::SendRpc>(*message) && counted) ++tally.callsReceived;
            }
        } else if (auto message = wire::DecodeServerMessage(bytes)) {
            std::visit(
                [&](auto& m) {
                    using M = std::decay_t<decltype(m)>;
                    if constexpr (std::is_same_v<M, wire::Welcome>) {
                        // A player joins once both it is logged in and its room's creator is in the room.
                        p.welcomed = true;
                        // If the creator is already in, the player enters now; otherwise the
                        // creator's Joined branch lets it in. One thread handles a whole room, so
                        // exactly one of the two happens.
                        if (p.index % kRoomSize == 0 || creatorOf(p).inRoom) enterRoom(p);
                    } else if constexpr (std::is_same_v<M, wire::Joined>) {
                        p.actor = m.actor;
                        p.inRoom = true;
                        ++tally.joined;
                        // Registers the object whose view id sendDue streams to. Both places must
                        // compute the id in the same way.
                        sendReliable(p, wire::CreateObject{p.actor * wire::kViewsPerActor + 1, "Tank", {}, {}, 0, {}, false});
                        if (p.index % kRoomSize == 0)
                            for (int i = 1; i < kRoomSize; ++i)
                                if (auto& other = _players[p.index - _first + i]; other.welcomed) enterRoom(other);
                    } else if constexpr (std::is_same_v<M, wire::StreamUpdate>) {
                        const auto* sent = m.values.empty() ? nullptr : m.values[0].template get<std::int32_t>();
                        // Only streams feed the latencies, so the 99th percentile says nothing
                        // about the reliable calls.
                        if (counted && sent) tally.latenciesMs.push_back((NowMicros() - *sent) / 1000.0);
                        if (sent && inSendWindow(*sent, from, to)) ++tally.streamsReceived;
                    } else if constexpr (std::is_same_v<M, wire::RpcCall>) {
                        if (counted) ++tally.callsReceived;
                    }
                },
                *message);
        }
        enet_packet_destroy(event.packet);
    }

    void sendDue(const std::atomic<double>& from, const std::atomic<double>& to) {
        const double now = Now();
        for (auto& p : _players) {
            if (!p.inRoom) continue;
            if (now >= p.nextStream) {
                // Advances from the due time and not from now, which keeps the mean rate at 15 a
                // second. A player that has fallen behind sends one stream on each pass until it
                // has caught up.
                p.nextStream += kStreamInterval;
                if (now >= from && now + 0.5 < to) ++tally.streamsSent;
                // Both servers get the same encoded message, so their loads are equal in size. For
                // the forwarder no actor is ever assigned, and max replaces the 0 with 1.
                const wire::ClientMessage stream =
                    wire::SendStream{std::max(1, p.actor) * wire::kViewsPerActor + 1,
                                     ++p.sequence,
                                     {NowMicros(), protocol::Vector3{1.5f, 0.25f, -3.5f},
                                      protocol::Quaternion{0, 0.38f, 0, 0.92f}, 0.5f, 12.5f, 11.75f}};
                const auto bytes = wire::Encode(stream);
                // Without flags the packet is unreliable and may be lost, which is why the
                // delivered share is measured.
                enet_peer_send(p.peer, wire::kStreamChannel, enet_packet_create(bytes.data(), bytes.size(), 0));
            }
            if (now >= p.nextCall) {
                p.nextCall += kCallInterval;
                // Counted when both its sending and its arrival fall inside the window, so the drain catches it.
                if (now >= from && now + 0.5 < to) ++tally.callsSent;
                sendReliable(p, wire::SendRpc{1, "Ping", static_cast<std::int32_t>(wire::RpcTarget::Others), 0, {NowMicros()}});
            }
        }
    }

    int _first;
    bool _relay;
    // Borrowed from the caller, and null when the load goes to the forwarder, where it is not
    // read.
    const protocol::TicketKey* _key;
    ENetHost* _host = nullptr;
    std::vector<Player> _players;
};

struct LoadResult {
    // A coreShare of 1 means one core fully used.
    double coreShare = 0, p99Ms = 0, streamDelivery = 0;
    long callsLost = 0;
    int joined = 0;
};

// Puts one server under the full load: connect and join, warm up, measure, drain, stop, then add
// up the tallies. Used in the same way for the forwarder and the relay, so that their results
// compare.
LoadResult RunLoad(pid_t server, std::uint16_t port, bool relay, const protocol::TicketKey* key) {
    constexpr int perThread = kPlayers / kThreads;
    std::vector<std::unique_ptr<Generator>> generators;
    for (int t = 0; t < kThreads; ++t)
        generators.push_back(std::make_unique<Generator>(t * perThread, perThread, port, relay, key));
    std::atomic<bool> sending{false}, stop{false};
    // Far in the future until the measurement starts, so nothing is counted during setup and
    // warm-up.
    std::atomic<double> from{1e9}, to{1e9};
    std::vector<std::thread> threads;
    // The generator's pointer is captured by value because g changes with the loop. The rest is
    // captured by reference, so the threads must be joined before this function returns.
    for (auto& g : generators) threads.emplace_back([&, gen = g.get()] { gen->run(sending, stop, from, to); });
    auto joined = [&] {
        int sum = 0;
        for (auto& g : generators) sum += g->tally.joined.load();
        return sum;
    };
    // If some players have not joined in time, the run goes on with those that have, and the
    // joined count in the result shows it.
    const double setupUntil = Now() + kSetupLimit;
    while (joined() < kPlayers && Now() < setupUntil) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    LoadResult result;
    result.joined = joined();
    sending = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(kWarmUp));
    const double start = Now();
    from = start;
    to = start + kMeasure;
    const double cpuStart = CpuSeconds(server);
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasure));
    const double cpuEnd = CpuSeconds(server);
    const double end = Now();
    std::this_thread::sleep_for(std::chrono::duration<double>(kDrain));
    sending = false;
    stop = true;
    // Only after the join are the plain counters complete and free to read from this thread.
    for (auto& t : threads) t.join();
    std::vector<double> latencies;
    long sent = 0, received = 0, streams = 0, streamsReceived = 0;
    for (auto& g : generators) {
        streams += g->tally.streamsSent;
        streamsReceived += g->tally.streamsReceived;
        latencies.insert(latencies.end(), g->tally.latenciesMs.begin(), g->tally.latenciesMs.end());
        sent += g->tally.callsSent;
        received += g->tally.callsReceived;
    }
    // Divides by the time that really passed, as a sleep may overrun: 5 CPU seconds over 10
    // seconds give 0.5.
    result.coreShare = (cpuEnd - cpuStart) / (end - start);
    // Of the streams sent in the window (but its last half second), the share that reached the seven others of a room.
    result.streamDelivery = streams ? static_cast<double>(streamsReceived) / static_cast<double>(streams * (kRoomSize - 1)) : 0;
    if (!latencies.empty()) {
        // For 1,000 samples this is position 990; for a single one it is 0, so it always lies
        // inside the vector. Partial ordering is enough to find it.
        const auto at = latencies.begin() + static_cast<long>(latencies.size() * 0.99);
        std::nth_element(latencies.begin(), at, latencies.end());
        result.p99Ms = *at;
    }
    // Each call reaches the other seven of its room; calls sent late in the window may land after it.
    result.callsLost = std::max(0L, sent * (kRoomSize - 1) - received);
    return result;
}

/// Starts treadline-server on a free loopback port with a fresh data folder; returns its pid and port.
std::pair<pid_t, std::uint16_t> StartServer(const std::filesystem::path& data) {
    // The server's binary is looked for beside the running program, whatever the working
    // directory.
    const auto binary = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "treadline-server";
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("no pipe");
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        execl(binary.c_str(), binary.c_str(), "--listen", "127.0.0.1", "--port", "0", "--data", data.c_str(),
              static_cast<char*>(nullptr));
        // Reached only when the program could not be started. The pipe then closes, the loop below
        // ends and the parent throws.
        _exit(127);
    }
    // With its own copy of the write end open, the parent would never see the end of the pipe if
    // the server died.
    close(out[1]);
    FILE* log = fdopen(out[0], "r");
    char line[512];
    while (fgets(line, sizeof line, log)) {
        const std::string text = line;
        const auto at = text.find("relay listening on 127.0.0.1:");
        if (at == std::string::npos) continue;
        // 29 is the length of the text searched for, so the two must change together. The server
        // picks the port, as it was started with port 0.
        const auto port = static_cast<std::uint16_t>(std::stoi(text.substr(at + 29)));
        // The server logs a line a join: keep reading so that it never waits on the pipe.
        std::thread([log] {
            char rest[512];
            while (fgets(rest, sizeof rest, log)) {
            }
            // The detached thread owns the stream from here on and closes it when the server's end
            // of the pipe closes.
            fclose(log);
        }).detach();
        return {pid, port};
    }
    throw std::runtime_error("treadline-server did not start");
}

std::vector<Reading> MeasureRelay() {
    // Comes before the fork, so that the child has ENet ready as well.
    if (enet_initialize() != 0) throw std::runtime_error("ENet could not start");
    // The forwarder forks first, while this process has no threads.
    int portPipe[2];
    if (pipe(portPipe) != 0) throw std::runtime_error("no pipe");
    const pid_t forwarder = fork();
    if (forwarder == 0) RunForwarder(portPipe[1]);
    std::uint16_t forwarderPort = 0;
    if (read(portPipe[0], &forwarderPort, sizeof forwarderPort) != static_cast<ssize_t>(sizeof forwarderPort))
        throw std::runtime_error("the forwarder did not start");
    close(portPipe[0]);
    close(portPipe[1]);
    // The forwarder is measured and ended before the server starts, so neither takes CPU time from
    // the other.
    const LoadResult floor = RunLoad(forwarder, forwarderPort, false, nullptr);
    kill(forwarder, SIGTERM);
    waitpid(forwarder, nullptr, 0);

    char pattern[] = "/tmp/treadline-bench-relay-XXXXXX";
    const std::filesystem::path data = mkdtemp(pattern);
    const auto [server, port] = StartServer(data);
    // The folder was empty, so the key in it is the server's own. It can be read only once
    // StartServer has seen the server listening.
    std::ifstream keyFile(data / "ticket.key", std::ios::binary);
    const protocol::TicketKey key{std::istreambuf_iterator<char>(keyFile), std::istreambuf_iterator<char>()};
    const LoadResult relay = RunLoad(server, port, true, &key);
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    // Only after the server has ended, so that it no longer writes into the folder.
    std::filesystem::remove_all(data);

    // The relay's figures hold for the full load only if relay_players_joined is 1,000.
    return {
        {"relay_core_share", relay.coreShare, "cores"},
        {"relay_p99_ms", relay.p99Ms, "ms"},
        {"relay_floor_share", floor.coreShare, "cores"},
        {"relay_reliable_lost", static_cast<double>(relay.callsLost), "calls"},
        {"relay_stream_delivery", relay.streamDelivery, "share"},
        {"relay_players_joined", static_cast<double>(relay.joined), "players"},
        {"relay_floor_p99_ms", floor.p99Ms, "ms"},
    };
}

}  // namespace

TL_FIGURE("relay", "1,000 players in rooms of 8 streaming 15/s on the relay, against a bare ENet forwarder", MeasureRelay);

}  // namespace figures
