#pragma once

#include <cstdint>
#include <span>

#include "protocol/RelayCodec.h"

namespace server::relay {

using PeerId = std::uint32_t;

/// How the relay's rooms reach their peers; the ENet host in the server, a recorder in tests.
class RelayTransport {
public:
    virtual ~RelayTransport() = default;
    /// Sends one encoded message to every peer in `to` on `channel` (reliable on the reliable channel).
    virtual void send(std::span<const PeerId> to, const protocol::relay::Bytes& message, std::uint8_t channel) = 0;
    /// Closes a peer's connection once what was sent to it has left; nothing more of it reaches the relay.
    virtual void close(PeerId peer) = 0;
};

}  // namespace server::relay
