#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/relay/RelayTypes.h"
#include "protocol/RelayCodec.h"

namespace platform::relay {

/// One link to a relay, served by a thread of its own so that sending and keep-alive go on while the main thread is
/// busy (a scene load). Messages arrive decoded and checked; the client takes them when it polls.
class RelayConnection {
public:
    struct Inbound {
        bool lost = false;   ///< the link ended: the last item of a connection
        bool wasUp = false;  ///< for a lost link: whether it had been established
        std::string reason;
        protocol::relay::ServerMessage message;
    };

    /// Starts connecting; `hello` is sent as soon as the link is up.
    RelayConnection(const ConnectSettings& settings, protocol::relay::Bytes hello);
    ~RelayConnection();
    RelayConnection(const RelayConnection&) = delete;
    RelayConnection& operator=(const RelayConnection&) = delete;

    /// Queues a message; before the link is up it waits for it.
    void send(protocol::relay::Bytes message, std::uint8_t channel);
    /// Everything that arrived since the last call, in order.
    std::vector<Inbound> take();
    /// Whether anything arrived since the last take().
    bool hasArrivals() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace platform::relay
