#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "protocol/RelayMessages.h"
#include "protocol/Ticket.h"
#include "server/relay/RelayTransport.h"

namespace server::relay {

/// The relay's rooms: lobbies, rooms, their properties, master clients, remote calls, networked objects and streams.
/// It holds no game rule. Every message is checked before use; a malformed or hostile one costs its sender the
/// connection and touches nobody else. Single-threaded: the server calls it from its network thread only.
class Relay {
public:
    struct Options {
        protocol::TicketKey ticketKey;
        std::string region = "EU";
        std::function<std::int64_t()> unixNow;      ///< Unix seconds, for ticket expiry; the system clock when empty
        std::function<void(std::string_view)> log;  ///< one line an event
    };

    Relay(RelayTransport& transport, Options options);
    ~Relay();

    void connected(PeerId peer, double now);
    void received(PeerId peer, std::span<const std::uint8_t> bytes, std::uint8_t channel, double now);
    void disconnected(PeerId peer);
    /// Timed work: late logins, room lists. Call a few times a second.
    void tick(double now);

    /// Closes every connection with `reason` (the server is stopping).
    void closeAll(protocol::relay::ErrorCode code, std::string_view reason);

    std::size_t peerCount() const { return _peers.size(); }
    std::size_t roomCount() const { return _rooms.size(); }

private:
    struct Peer;
    struct Room;
    struct Lobby;

    void handle(Peer& peer, protocol::relay::ClientMessage& message);
    void handleHello(Peer& peer, protocol::relay::Hello& hello);
    void joinLobby(Peer& peer, const std::string& name);
    void createRoom(Peer& peer, protocol::relay::CreateRoom& request);
    void joinRoom(Peer& peer, const std::string& name);
    void joinRandomRoom(Peer& peer, const protocol::relay::JoinRandomRoom& request);
    void enter(Peer& peer, Room& room, bool created);
    void leave(Peer& peer);
    void setRoomProperties(Peer& peer, const protocol::Properties& properties);
    void setPlayerProperties(Peer& peer, const protocol::Properties& properties);
    void setRoomOptions(Peer& peer, const protocol::relay::SetRoomOptions& options);
    void claimMaster(Peer& peer, const protocol::relay::ClaimMaster& claim);
    void kick(Peer& peer, std::int32_t actor);
    void sendRpc(Peer& peer, protocol::relay::SendRpc& call);
    void createObject(Peer& peer, protocol::relay::CreateObject& request);
    void destroyObject(Peer& peer, std::int32_t viewId);
    void stream(Peer& peer, protocol::relay::SendStream& update);

    bool controls(const Room& room, std::int32_t actor, std::int32_t viewId) const;
    void removeObject(Room& room, std::int32_t viewId);
    void failJoin(Peer& peer, protocol::relay::JoinOperation operation, protocol::relay::ErrorCode code, std::string message);
    void violation(Peer& peer, std::string_view reason);
    void drop(Peer& peer, protocol::relay::ErrorCode code, std::string_view reason);

    void reap();
    void sendTo(const Peer& peer, const protocol::relay::ServerMessage& message);
    void sendToRoom(const Room& room, const protocol::relay::ServerMessage& message, std::int32_t exceptActor = 0,
                    std::uint8_t channel = protocol::relay::kReliableChannel);
    void buffer(Room& room, std::int32_t viewId, std::int32_t actor, bool creation, protocol::relay::Bytes bytes);
    void listChanged(const Room& room);
    void sendRoomList(Lobby& lobby, std::span<const PeerId> to);
    bool lobbyAllowed(const Peer& peer, const std::string& name) const;
    Lobby& lobbyOf(const std::string& appVersion, const std::string& name);
    void log(std::string_view line) const;

    RelayTransport& _transport;
    Options _options;
    double _now = 0;
    std::uint64_t _nextRoomSerial = 1;
    std::uint64_t _nextEventSerial = 1;
    std::unordered_map<PeerId, std::unique_ptr<Peer>> _peers;
    std::vector<PeerId> _closed;                             ///< dropped during the current message, forgotten after it
    std::map<std::string, std::unique_ptr<Room>> _rooms;     ///< by app version and name
    std::map<std::string, std::unique_ptr<Lobby>> _lobbies;  ///< by app version and name
};

}  // namespace server::relay
