#include "server/relay/RelayServer.h"

#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

#include "server/relay/Relay.h"

namespace server::relay {
namespace {

constexpr std::size_t kMaxPeers = 4000;
constexpr double kTickInterval = 0.05;  // seconds
constexpr double kStopGrace = 0.5;      // seconds for the goodbyes to leave
constexpr double kLongestWaitMs = 50;   // a stop request waits no longer than this to be seen

std::once_flag enetStarted;

}  // namespace

/// The ENet host and the relay's view of its peers.
struct RelayServer::Host final : RelayTransport {
    ENetHost* host = nullptr;
    std::unordered_map<PeerId, ENetPeer*> peers;
    PeerId nextId = 1;
    std::unique_ptr<Relay> relay;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::function<double()> clock;

    double realNow() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(); }
    double now() const { return clock ? clock() : realNow(); }

    void send(std::span<const PeerId> to, const protocol::relay::Bytes& message, std::uint8_t channel) override {
        const bool reliable = channel == protocol::relay::kReliableChannel;
        ENetPacket* packet = enet_packet_create(message.data(), message.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        for (PeerId id : to) {
            const auto found = peers.find(id);
            if (found != peers.end()) enet_peer_send(found->second, channel, packet);
        }
        if (packet->referenceCount == 0) enet_packet_destroy(packet);
    }

    void close(PeerId id) override {
        const auto found = peers.find(id);
        if (found == peers.end()) return;
        enet_peer_disconnect_later(found->second, 0);
        found->second->data = nullptr;  // nothing more of it reaches the relay
        peers.erase(found);
    }
};

RelayServer::RelayServer(Options options) : _options(std::move(options)) {}

RelayServer::~RelayServer() { stop(); }

void RelayServer::start() {
    std::call_once(enetStarted, [] {
        if (enet_initialize() != 0) throw std::runtime_error("ENet could not start");
    });
    ENetAddress address{};
    if (enet_address_set_host_ip(&address, _options.listen.c_str()) != 0 &&
        enet_address_set_host(&address, _options.listen.c_str()) != 0)
        throw std::runtime_error("cannot resolve " + _options.listen);
    address.port = _options.port;
    _host = std::make_unique<Host>();
    _host->clock = _options.clock;
    _host->host = enet_host_create(&address, kMaxPeers, protocol::relay::kChannelCount, 0, 0);
    if (!_host->host) throw std::runtime_error("cannot listen on " + _options.listen + ":" + std::to_string(_options.port));
    // Fragments of an oversized message are refused before they take memory.
    _host->host->maximumPacketSize = protocol::relay::kMaxClientMessageBytes;
    ENetAddress bound{};
    enet_socket_get_address(_host->host->socket, &bound);
    _port = bound.port;
    _host->relay = std::make_unique<Relay>(*_host, Relay::Options{_options.ticketKey, _options.region, {}, _options.log});
    _running = true;
    _thread = std::thread([this] { run(); });
}

void RelayServer::stop() {
    if (!_thread.joinable()) return;
    _running = false;
    _thread.join();
    enet_host_destroy(_host->host);
    _host.reset();
}

void RelayServer::run() {
    Host& h = *_host;
    double lastTick = 0;
    auto serve = [&](std::uint32_t waitMs) {
        ENetEvent event;
        int result = enet_host_service(h.host, &event, waitMs);
        while (result > 0) {
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT: {
                    const PeerId id = h.nextId++;
                    h.peers[id] = event.peer;
                    event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
                    enet_peer_timeout(event.peer, 0, _options.linkTimeoutMs, _options.linkTimeoutMs);
                    h.relay->connected(id, h.now());
                    break;
                }
                case ENET_EVENT_TYPE_RECEIVE:
                    if (event.peer->data)
                        h.relay->received(static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(event.peer->data)),
                                          {event.packet->data, event.packet->dataLength}, event.channelID, h.now());
                    enet_packet_destroy(event.packet);
                    break;
                case ENET_EVENT_TYPE_DISCONNECT:
                    if (event.peer->data) {
                        const auto id = static_cast<PeerId>(reinterpret_cast<std::uintptr_t>(event.peer->data));
                        event.peer->data = nullptr;
                        h.peers.erase(id);
                        h.relay->disconnected(id);
                    }
                    break;
                case ENET_EVENT_TYPE_NONE: break;
            }
            result = enet_host_check_events(h.host, &event);
        }
        enet_host_flush(h.host);
    };
    while (_running) {
        // The socket wakes the wait for every datagram, so between them the thread sleeps until the next tick or,
        // at the longest, until a stop request is due to be seen. On a game's clock the next tick is no real
        // time away, and the wait stays short.
        const double untilTick = h.clock ? 0 : lastTick + kTickInterval - h.now();
        serve(static_cast<std::uint32_t>(std::clamp(std::ceil(untilTick * 1000), 1.0, kLongestWaitMs)));
        const double now = h.now();
        if (now - lastTick >= kTickInterval) {
            lastTick = now;
            h.relay->tick(now);
        }
    }
    h.relay->closeAll(protocol::relay::ErrorCode::ServerStopping, "server stopping");
    // The goodbyes get real time: a game's clock may no longer move while it closes.
    const double until = h.realNow() + kStopGrace;
    while (h.realNow() < until && h.host->connectedPeers > 0) serve(10);
}

}  // namespace server::relay
