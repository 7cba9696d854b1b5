/*
 * Drives the relay directly, with no network: tests hand it encoded client messages and explicit
 * times, and a recording transport keeps what it sends and whom it closes. Peers log in with
 * tickets made from the same key that the relay was given. Since time is an argument, limits and
 * timeouts are tested without waiting.
 */
#include "server/relay/Relay.h"

#include <gtest/gtest.h>

#include <map>

#include "protocol/RelayCodec.h"

namespace server::relay {
namespace {

using namespace protocol::relay;

/// Keeps what the relay sends, decoded, and which peers it closed.
struct Recorder final : RelayTransport {
    std::map<PeerId, std::vector<ServerMessage>> received;
    std::set<PeerId> closed;
    // One call can address several peers; each gets its own decoded copy. value() throws if the
    // relay sends something that does not decode.
    void send(std::span<const PeerId> to, const Bytes& message, std::uint8_t) override {
        for (PeerId id : to) received[id].push_back(DecodeServerMessage(message).value());
    }
    void close(PeerId peer) override { closed.insert(peer); }
    template <class M>
    int count(PeerId peer) const {
        // Uses find, as operator[] is not available in a const method; a peer that was sent
        // nothing counts as 0.
        const auto found = received.find(peer);
        if (found == received.end()) return 0;
        return static_cast<int>(std::count_if(found->second.begin(), found->second.end(),
                                              [](const auto& m) { return std::holds_alternative<M>(m); }));
    }
};

class RelayRules : public ::testing::Test {
protected:
    // The relay's clock stands at 1000 and login's tickets run to 2000, so they never expire
    // during a test.
    RelayRules() : relay(transport, {key, "EU", [] { return std::int64_t{1000}; }, {}}) {}

    // `now` is the arrival time in seconds; with the default, all messages fall in the same
    // instant.
    void send(PeerId peer, const ClientMessage& message, double now = 1, std::uint8_t channel = kReliableChannel) {
        const Bytes bytes = Encode(message);
        relay.received(peer, bytes, channel, now);
    }
    void login(PeerId peer) {
        relay.connected(peer, 0);
        send(peer, Hello{"1.0", protocol::MakeTicket(key, {"account" + std::to_string(peer), 2000}), "", {}});
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(transport.count<Welcome>(peer), 1);
    }

    // Members are built in the order of declaration, so `relay`, which is constructed from the
    // other two, has to stay last.
    protocol::TicketKey key = protocol::MakeTicketKey();
    Recorder transport;
    Relay relay;
};

TEST_F(RelayRules, NothingButALoginIsHeardBeforeOne) {
    relay.connected(1, 0);
    send(1, JoinLobby{"BattleLobby"});
    EXPECT_TRUE(transport.closed.contains(1));
    EXPECT_EQ(transport.count<LobbyJoined>(1), 0);
    EXPECT_EQ(relay.peerCount(), 0u);

    relay.connected(2, 0);
    // The limit lies between these ticks, at about five seconds after connecting: 4.9 keeps the
    // peer, 5.1 closes it.
    relay.tick(4.9);
    EXPECT_FALSE(transport.closed.contains(2));
    relay.tick(5.1);
    EXPECT_TRUE(transport.closed.contains(2)) << "a peer that never logs in is let go";
}

TEST_F(RelayRules, AFloodOrAnOversizedStoreCostsOnlyTheSender) {
    login(1);
    login(2);
    login(3);
    send(1, CreateRoom{"BattleLobby", "arena", 8, true, true, {}, {}});
    send(2, JoinRoom{"arena"});
    send(3, JoinRoom{"arena"});
    // Time stands still at 1.0, so no allowance can build up again between the messages.
    for (int i = 0; i < 2000 && !transport.closed.contains(2); ++i) send(2, SendRpc{5, "Spam", 1, 0, {}}, 1.0);
    EXPECT_TRUE(transport.closed.contains(2)) << "a peer past its message rate is cut off";
    const protocol::Properties big{{"TU", std::vector<std::int32_t>(200, 1)}};
    // One message per second keeps the sender under the rate limit, so it is the stored amount
    // that closes it. Each round adds a new key with 900 characters.
    for (int i = 0; i < 64 && !transport.closed.contains(3); ++i)
        send(3, SetPlayerProperties{{{"K" + std::to_string(i), std::string(900, 'x')}}}, 2.0 + i);
    EXPECT_TRUE(transport.closed.contains(3)) << "what a player stores is bounded";
    EXPECT_FALSE(transport.closed.contains(1));
    // One for each of the two peers that were cut off; the room itself goes on.
    EXPECT_EQ(transport.count<PlayerLeft>(1), 2);
    // A list of 200 integers is still within bounds, and the sender hears of its own change.
    send(1, SetRoomProperties{big}, 100);
    EXPECT_EQ(transport.count<RoomPropertiesChanged>(1), 1);
}

TEST_F(RelayRules, AStreamGoesOnItsOwnChannelFromTheControllerOnly) {
    login(1);
    login(2);
    send(1, CreateRoom{"BattleLobby", "arena", 8, true, true, {}, {}});
    send(2, JoinRoom{"arena"});
    // Creating the object makes peer 1 its controller, on which the next two streams depend.
    send(1, CreateObject{1001, "Tank", {}, {}, 0, {}, false});
    send(2, SendStream{1001, 1, {1.0f}}, 1, kStreamChannel);  // not its tank: dropped
    send(1, SendStream{1001, 1, {1.0f}}, 1, kStreamChannel);
    // Exactly one: peer 1's stream. Peer 2's own was dropped, and a sender does not get its stream
    // back.
    EXPECT_EQ(transport.count<StreamUpdate>(2), 1);
    EXPECT_EQ(transport.count<StreamUpdate>(1), 0);
    // The wrong channel costs the connection, whereas a stream for someone else's object is merely
    // ignored.
    send(1, SendStream{1001, 2, {1.0f}}, 1, kReliableChannel);
    EXPECT_TRUE(transport.closed.contains(1)) << "a stream on the reliable channel is a fault";
    EXPECT_EQ(transport.count<ObjectDestroyed>(2), 1) << "the leaver's objects go with it";
}

}  // namespace
}  // namespace server::relay
