/*
 * Runs one ENet client link on a worker thread and hands its traffic to the calling thread through
 * two queues under one mutex. The constructor stores the settings and hello, then starts the
 * thread, which connects, sends the hello and loops over network events. Decoded messages and the
 * final loss notice go into the inbox, which take() empties; send() fills the outbox, which the
 * loop drains once the link is up. The ENet host and peer are touched by the worker alone, so ENet
 * itself needs no lock.
 */
#include "platform/relay/RelayConnection.h"

#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace platform::relay {
namespace {

// Bounds how long one pass waits for the network, and so roughly how long a queued message or a
// stop request waits while the link is idle.
constexpr std::uint32_t kServiceWaitMs = 2;
std::once_flag enetStarted;

}  // namespace

struct RelayConnection::Impl {
    ConnectSettings settings;
    protocol::relay::Bytes hello;
    std::mutex mutex;
    std::vector<std::pair<protocol::relay::Bytes, std::uint8_t>> outbox;
    std::vector<Inbound> inbox;
    std::atomic<bool> stopping{false};
    std::thread thread;

    void push(Inbound item) {
        const std::lock_guard lock(mutex);
        inbox.push_back(std::move(item));
    }

    // Queues the closing item. run() calls it at most once, just before it ends, and not at all
    // when the destructor stops a running loop.
    void lose(bool wasUp, std::string reason) { push({true, wasUp, std::move(reason), {}}); }

    void run() {
        ENetHost* host = enet_host_create(nullptr, 1, protocol::relay::kChannelCount, 0, 0);
        if (!host) return lose(false, "no network host");
        // ENet drops packets above this size itself, so an oversized one never reaches the
        // decoder.
        host->maximumPacketSize = protocol::relay::kMaxServerMessageBytes;
        ENetAddress address{};
        // A numeric address is parsed first, and only when that fails does the name look-up run,
        // which can block this thread.
        if (enet_address_set_host_ip(&address, settings.host.c_str()) != 0 &&
            enet_address_set_host(&address, settings.host.c_str()) != 0) {
            enet_host_destroy(host);
            return lose(false, "cannot resolve " + settings.host);
        }
        address.port = settings.port;
        ENetPeer* peer = enet_host_connect(host, &address, protocol::relay::kChannelCount, 0);
        if (!peer) {
            enet_host_destroy(host);
            return lose(false, "cannot connect");
        }
        // The 0 keeps ENet's default retry limit; equal minimum and maximum make an unanswered
        // reliable packet break the link after about timeoutMs.
        enet_peer_timeout(peer, 0, settings.timeoutMs, settings.timeoutMs);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(settings.timeoutMs);
        bool up = false;
        bool ended = false;
        while (!stopping && !ended) {
            ENetEvent event;
            int result = enet_host_service(host, &event, kServiceWaitMs);
            while (result > 0 && !ended) {
                if (event.type == ENET_EVENT_TYPE_CONNECT) {
                    up = true;
                    // ENet copies the bytes into the packet. The outbox is drained only later in
                    // this pass, so the hello is queued ahead of every message sent while
                    // connecting.
                    enet_peer_send(peer, protocol::relay::kReliableChannel,
                                   enet_packet_create(hello.data(), hello.size(), ENET_PACKET_FLAG_RELIABLE));
                } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
                    std::string error;
                    // The decoder reads the packet's own memory, so the packet may be destroyed
                    // only after this call.
                    auto message = protocol::relay::DecodeServerMessage({event.packet->data, event.packet->dataLength}, &error);
                    enet_packet_destroy(event.packet);
                    if (!message) {
                        // This kind of disconnect raises no event on this side, so the loss has to
                        // be reported here by hand.
                        enet_peer_disconnect_now(peer, 0);
                        lose(true, "malformed message from the relay: " + error);
                        ended = true;
                        break;
                    }
                    push({false, true, {}, std::move(*message)});
                } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
                    lose(up, up ? "the link to the relay broke" : "the relay cannot be reached");
                    ended = true;
                    break;
                }
                // Takes further events that are already queued without waiting, so a burst is
                // handled in one pass.
                result = enet_host_check_events(host, &event);
            }
            if (ended) break;
            if (!up && std::chrono::steady_clock::now() > deadline) {
                lose(false, "the relay did not answer");
                break;
            }
            if (up) {
                std::vector<std::pair<protocol::relay::Bytes, std::uint8_t>> sending;
                {
                    const std::lock_guard lock(mutex);
                    // Swapping keeps the lock short: send() on another thread never waits for
                    // ENet.
                    sending.swap(outbox);
                }
                for (auto& [bytes, channel] : sending) {
                    const bool reliable = channel == protocol::relay::kReliableChannel;
                    enet_peer_send(peer, channel,
                                   enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0));
                }
                enet_host_flush(host);
            }
        }
        // Tells the relay at once that this peer leaves, instead of letting it wait for a timeout.
        // After a loss the peer is already disconnected and this does nothing.
        if (stopping && up) {
            enet_peer_disconnect_now(peer, 0);
            enet_host_flush(host);
        }
        enet_host_destroy(host);
    }
};

RelayConnection::RelayConnection(const ConnectSettings& settings, protocol::relay::Bytes hello)
    : _impl(std::make_unique<Impl>()) {
    // ENet starts once per process. If it fails, the exception leaves the flag unset, so the next
    // connection tries again; no thread exists yet at this point.
    std::call_once(enetStarted, [] {
        if (enet_initialize() != 0) throw std::runtime_error("ENet could not start");
    });
    _impl->settings = settings;
    _impl->hello = std::move(hello);
    // Started last, because the thread reads settings and hello without the lock. The raw pointer
    // stays valid because the destructor joins before Impl is freed.
    _impl->thread = std::thread([impl = _impl.get()] { impl->run(); });
}

// Blocks until run() returns: a few milliseconds in the loop, longer while a host name is being
// resolved. Messages still in the outbox are dropped.
RelayConnection::~RelayConnection() {
    _impl->stopping = true;
    _impl->thread.join();
}

// Once the link has ended nothing drains the outbox, so the caller learns of the end from the lost
// item, not from here.
void RelayConnection::send(protocol::relay::Bytes message, std::uint8_t channel) {
    const std::lock_guard lock(_impl->mutex);
    _impl->outbox.emplace_back(std::move(message), channel);
}

std::vector<RelayConnection::Inbound> RelayConnection::take() {
    std::vector<Inbound> taken;
    const std::lock_guard lock(_impl->mutex);
    taken.swap(_impl->inbox);
    return taken;
}

bool RelayConnection::hasArrivals() const {
    const std::lock_guard lock(_impl->mutex);
    return !_impl->inbox.empty();
}

}  // namespace platform::relay
