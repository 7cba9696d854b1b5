#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "protocol/RelayMessages.h"
#include "protocol/Value.h"

namespace platform::relay {

using protocol::Properties;
using protocol::Quaternion;
using protocol::Value;
using protocol::ValueList;
using protocol::Vector3;
using protocol::relay::RpcTarget;

/// Where the client stands with the relay.
enum class ClientState {
    Uninitialized,  ///< never connected nor offline
    PeerCreated,    ///< not connected
    Connecting,
    ConnectedToMaster,  ///< logged in, in no lobby and no room
    JoinedLobby,
    Joining,  ///< a create or join is on its way
    Joined,   ///< in a room
};

const char* ClientStateName(ClientState state);

struct ConnectSettings {
    std::string host = "127.0.0.1";
    std::uint16_t port = 0;
    std::string appVersion;            ///< clients of different versions never meet
    std::string ticket;                ///< from the back-end's login
    std::uint32_t timeoutMs = 10'000;  ///< a silent link is given up after this long
};

struct RelayPlayer {
    std::int32_t actor = 0;  ///< 0 outside a room
    std::string nickname;
    Properties properties;
    bool isLocal = false;
};

struct RelayRoom {
    std::string name;
    std::int32_t maxPlayers = 0;
    bool open = true;
    bool visible = true;
    Properties properties;
    std::vector<std::string> lobbyKeys;
    std::int32_t playerCount = 0;
};

struct RoomOptions {
    std::string lobby = "BattleLobby";
    std::string name;  ///< empty: the relay names it
    std::int32_t maxPlayers = 8;
    bool open = true;
    bool visible = true;
    Properties properties;
    std::vector<std::string> lobbyKeys;  ///< the properties that the lobby's room list shows and filters on
};

using RoomSummary = protocol::relay::RoomSummary;

/// A networked object as the relay knows it; the game object that it stands for is the higher layer's.
struct NetworkObject {
    std::int32_t viewId = 0;
    std::int32_t owner = 0;  ///< 0: a room object, controlled by the master client
    std::int32_t creator = 0;
    std::string path;  ///< template path
    Vector3 position;
    Quaternion rotation;
    std::int32_t group = 0;
    ValueList data;  ///< spawn data
};

/// Who sent a remote call, as stamped by the server, and when.
struct RpcInfo {
    std::int32_t sender = 0;
    double sentTime = 0;  ///< relay clock, seconds
};

struct StreamInfo {
    std::int32_t sender = 0;
    double receivedTime = 0;  ///< relay clock, seconds
};

/// Why the link ended.
struct DisconnectCause {
    std::int32_t code = 0;  ///< protocol::relay::ErrorCode, or 0 when the link itself went
    std::string message;
};

}  // namespace platform::relay
