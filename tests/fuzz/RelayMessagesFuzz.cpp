// Feeds arbitrary bytes to both ends' decoders and, split into messages from three logged-in peers, to the relay's
// rooms. Input: chunks of [peer and channel byte][length byte][message bytes].
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "protocol/RelayCodec.h"
#include "server/relay/Relay.h"

namespace {

using namespace protocol::relay;
using server::relay::PeerId;

struct NullTransport final : server::relay::RelayTransport {
    void send(std::span<const PeerId>, const Bytes& message, std::uint8_t) override {
        // What the relay sends must always be readable by a client.
        if (!DecodeServerMessage(message)) __builtin_trap();
    }
    void close(PeerId) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)DecodeServerMessage({data, size});
    if (auto message = DecodeClientMessage({data, size})) {
        // Whatever decodes encodes back to something that decodes again.
        if (!DecodeClientMessage(Encode(*message))) __builtin_trap();
    }

    static const protocol::TicketKey key = protocol::MakeTicketKey();
    static const std::vector<std::string> tickets = [] {
        std::vector<std::string> made;
        for (int peer = 1; peer <= 3; ++peer) made.push_back(protocol::MakeTicket(key, {"p" + std::to_string(peer), 2000}));
        return made;
    }();
    NullTransport transport;
    server::relay::Relay relay(transport, {key, "EU", [] { return std::int64_t{1000}; }, {}});
    double now = 0;
    auto send = [&](PeerId peer, const ClientMessage& message) {
        const Bytes bytes = Encode(message);
        relay.received(peer, bytes, kReliableChannel, now);
    };
    for (PeerId peer = 1; peer <= 3; ++peer) {
        relay.connected(peer, now);
        send(peer, Hello{"1.0", tickets[peer - 1], "", {}});
    }
    send(1, CreateRoom{"BattleLobby", "arena", 8, true, true, {{"C0", 5}}, {"C0"}});
    send(2, JoinRoom{"arena"});
    send(3, JoinLobby{"BattleLobby"});

    std::size_t at = 0;
    while (at + 2 <= size) {
        const PeerId peer = 1 + data[at] % 3;
        const std::uint8_t channel = (data[at] >> 2) & 1;
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        now += 0.01;
        relay.received(peer, {data + at + 2, length}, channel, now);
        if (data[at] & 0x80) relay.tick(now);
        at += 2 + length;
    }
    for (PeerId peer = 1; peer <= 3; ++peer) relay.disconnected(peer);
    return 0;
}
