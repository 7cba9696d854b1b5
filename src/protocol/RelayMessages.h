/*
 * Defines the wire vocabulary as plain structs, so that a field's type, range and place are stated
 * once. Each struct hands its members in order to a visitor through the `fields` template,
 * together with a Text, Range or Count where one applies; the visitor may read the member or fill
 * it. Messages carry a `kId`, 1 to 17 from the client and 64 to 81 from the server, and the two
 * variants at the end gather them by direction. PlayerInfo and RoomSummary have no id because they
 * travel only inside messages.
 */
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "protocol/Value.h"

/// What the game and the relay say to each other. Every message is declared here once, with the type and the range of
/// each field; RelayCodec writes and checks them from these declarations, for both ends.
namespace protocol::relay {

// Limits that both ends hold to. A message that breaks one is refused whole.
inline constexpr std::size_t kMaxClientMessageBytes = 8 * 1024;
// 128 times the client limit, since a server message can carry whole lists: up to 256 rooms in
// RoomList, or 16 players with their properties in Joined.
inline constexpr std::size_t kMaxServerMessageBytes = 1024 * 1024;
inline constexpr std::uint32_t kMaxNesting = 8;       ///< msgpack containers inside one another, the message included
inline constexpr std::uint32_t kMaxValueNesting = 2;  ///< object arrays inside object arrays
inline constexpr std::int32_t kMaxTextBytes = 1024;
inline constexpr std::int32_t kMaxNameBytes = 64;
inline constexpr std::int32_t kMaxKeyBytes = 32;
inline constexpr std::int32_t kMaxItems = 256;  ///< elements of one array value or one list
inline constexpr std::int32_t kMaxPropertiesPerWrite = 64;
inline constexpr std::int32_t kMaxArguments = 32;
inline constexpr std::int32_t kMaxFilterBytes = 512;
// Equal to kMaxTicketLength in Ticket.cpp, which CheckTicket applies again; raise both together,
// or the lower one decides.
inline constexpr std::int32_t kMaxTicketBytes = 512;
inline constexpr std::int32_t kMaxPathBytes = 128;
inline constexpr std::int32_t kMaxPlayersPerRoom = 16;
inline constexpr std::int32_t kMaxListedRooms = 256;
inline constexpr std::int32_t kMaxActor = 2'000'000;
/// View ids: 1..999 belong to the scene, actor * 1000 + 1..999 to what that actor creates.
inline constexpr std::int32_t kViewsPerActor = 1000;
// 2,000,000 * 1000 + 999 = 2,000,000,999, which still fits in an int32. The largest actor limit
// that would fit is 2,147,482; one more gives 2,147,483,999 and overflows. Under this scheme actor
// 3 creates views 3001 to 3999, and dividing such an id by 1000 gives the actor back.
inline constexpr std::int32_t kMaxViewId = kMaxActor * kViewsPerActor + kViewsPerActor - 1;

/// The two ENet channels: everything in one reliable order, and the unreliable streams.
inline constexpr std::uint8_t kReliableChannel = 0;
// A late or lost packet here does not hold up the reliable channel. Order is not promised, which
// is why stream messages carry a sequence number.
inline constexpr std::uint8_t kStreamChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

/// Who a remote call goes to.
enum class RpcTarget : std::int32_t { All, Others, MasterClient, Player, AllBuffered, AllViaServer };
// Must equal the number of RpcTarget enumerators: SendRpc accepts 0 to this minus 1, so a target
// added without raising it would be refused.
inline constexpr std::int32_t kRpcTargetCount = 6;

/// Which request a JoinFailed answers.
enum class JoinOperation : std::int32_t { Create, Join, JoinRandom };

/// Codes of JoinFailed and Goodbye.
enum class ErrorCode : std::int32_t {
    // The numbers themselves go over the wire, so a code in use must keep its number. They need
    // not be contiguous.
    ProtocolViolation = 1,
    BadTicket = 2,
    Kicked = 4,
    ServerStopping = 5,
    TooSlowToLogIn = 6,
    RoomNameInUse = 10,
    RoomNotFound = 11,
    RoomFull = 12,
    RoomClosed = 13,
    NoMatchFound = 14,
    BadRequest = 15,
};

// Field ranges, read by the codec.
struct Text {
    // Lengths count bytes, not characters: 64 bytes hold 64 ASCII letters but only 32 two-byte
    // UTF-8 ones. A minimum of 1 is how a field refuses empty text.
    std::int32_t minBytes = 0, maxBytes = kMaxNameBytes;
};
struct Range {
    // Both ends are inclusive, so a set of three choices is written as 0 to 2.
    std::int32_t min = 0, max = 0;
};
struct Count {
    // There is no lower bound: an empty list is within every Count.
    std::int32_t max = kMaxItems;
};

// Includes 0, which stands for no actor. Fields that must name a real player use Range{1,
// kMaxActor} instead.
inline constexpr Range kActorRange{0, kMaxActor};
// Starts at 1, so a message whose `viewId` was left at its default 0 does not pass.
inline constexpr Range kViewRange{1, kMaxViewId};
inline constexpr Range kRoomSize{0, kMaxPlayersPerRoom};
// Lets every int32 through, for fields where an unfamiliar number must not cost the whole message.
inline constexpr Range kAnyInt{INT32_MIN, INT32_MAX};

// ---- Shared records ----

struct PlayerInfo {
    std::int32_t actor = 0;
    std::string nickname;
    Properties properties;
    // Members are passed by reference, so one body serves writing and reading. A visitor must
    // accept each combination of member type and range used here, and descend into nested records
    // such as this one. The order of the calls is the order in which the visitor meets the fields,
    // so both ends need the same order.
    template <class V>
    void fields(V& v) {
        v(actor, Range{1, kMaxActor});
        v(nickname, Text{0, kMaxNameBytes});
        v(properties);
    }
};

/// A room as the lobby lists it: only its lobby-visible properties.
struct RoomSummary {
    std::string name;
    std::int32_t playerCount = 0;
    std::int32_t maxPlayers = 0;
    bool open = true;
    Properties properties;
    template <class V>
    void fields(V& v) {
        // A listed room must have a name, as JoinRoom accepts no empty one; a nickname, by
        // contrast, may be empty.
        v(name, Text{1, kMaxNameBytes});
        v(playerCount, kRoomSize);
        v(maxPlayers, kRoomSize);
        v(open);
        v(properties);
    }
};

// ---- Client to server ----

/// The first message of a connection; nothing else is accepted before it.
struct Hello {
    // Ids must be unique within a direction and stay fixed, as both ends have to agree on them.
    static constexpr std::int32_t kId = 1;
    std::string appVersion;
    std::string ticket;
    std::string nickname;
    Properties playerProperties;
    template <class V>
    void fields(V& v) {
        v(appVersion, Text{1, kMaxNameBytes});
        v(ticket, Text{1, kMaxTicketBytes});
        v(nickname, Text{0, kMaxNameBytes});
        v(playerProperties);
    }
};

struct JoinLobby {
    static constexpr std::int32_t kId = 2;
    std::string lobby;
    template <class V>
    void fields(V& v) {
        v(lobby, Text{1, kMaxNameBytes});
    }
};

struct CreateRoom {
    static constexpr std::int32_t kId = 3;
    std::string lobby;
    std::string name;  ///< empty: the server names it
    std::int32_t maxPlayers = 0;
    bool open = true;
    bool visible = true;
    Properties properties;
    std::vector<std::string> lobbyKeys;
    template <class V>
    void fields(V& v) {
        v(lobby, Text{1, kMaxNameBytes});
        // Empty text is allowed here, unlike in JoinRoom and Joined, because it asks for a
        // generated name. The joiner learns the result from Joined.
        v(name, Text{0, kMaxNameBytes});
        // The default of 0 lies outside this range, so the sender has to choose a size from 1 to
        // 16.
        v(maxPlayers, Range{1, kMaxPlayersPerRoom});
        v(open);
        v(visible);
        v(properties);
        // The Count bounds the list and the Text bounds each element: at most 64 keys of 1 to 32
        // bytes.
        v(lobbyKeys, Count{kMaxPropertiesPerWrite}, Text{1, kMaxKeyBytes});
    }
};

struct JoinRoom {
    static constexpr std::int32_t kId = 4;
    std::string name;
    template <class V>
    void fields(V& v) {
        v(name, Text{1, kMaxNameBytes});
    }
};

struct JoinRandomRoom {
    static constexpr std::int32_t kId = 5;
    std::string lobby;
    std::string filter;
    std::int32_t expectedMaxPlayers = 0;  ///< 0: any size
    template <class V>
    void fields(V& v) {
        v(lobby, Text{1, kMaxNameBytes});
        v(filter, Text{0, kMaxFilterBytes});
        // kRoomSize admits 0, which is needed here because 0 means that any size will do.
        v(expectedMaxPlayers, kRoomSize);
    }
};

// The id alone is the request. The empty `fields` is still needed, so that a visitor can treat
// every alternative of ClientMessage alike.
struct LeaveRoom {
    static constexpr std::int32_t kId = 6;
    template <class V>
    void fields(V&) {}
};

struct SetRoomProperties {
    static constexpr std::int32_t kId = 7;
    Properties properties;
    template <class V>
    void fields(V& v) {
        v(properties);
    }
};

/// Always the sender's own properties; nobody writes another player's.
struct SetPlayerProperties {
    static constexpr std::int32_t kId = 8;
    Properties properties;
    template <class V>
    void fields(V& v) {
        v(properties);
    }
};

struct SetNickname {
    static constexpr std::int32_t kId = 9;
    std::string nickname;
    template <class V>
    void fields(V& v) {
        // Same range as in Hello and NicknameChanged; a nickname accepted in one must be accepted
        // in the others.
        v(nickname, Text{0, kMaxNameBytes});
    }
};

/// The master's changes to the room; -1 leaves a field as it is.
struct SetRoomOptions {
    static constexpr std::int32_t kId = 10;
    std::int32_t maxPlayers = -1;
    // An integer rather than a bool, because it needs a third state: -1 for unchanged beside 0 and
    // 1. With the defaults, a message changes only what the sender sets.
    std::int32_t open = -1;
    std::int32_t visible = -1;
    template <class V>
    void fields(V& v) {
        v(maxPlayers, Range{-1, kMaxPlayersPerRoom});
        v(open, Range{-1, 1});
        v(visible, Range{-1, 1});
    }
};

/// Asks for the master role for `newMaster`, replacing `currentMaster`; the first claim for a master wins.
struct ClaimMaster {
    static constexpr std::int32_t kId = 11;
    std::int32_t newMaster = 0;
    // Names the master that the sender believes is in office, which settles races. If actors 5 and
    // 7 both claim to replace 3 and the claim for 5 arrives first, the master is then 5, and the
    // other claim still names 3.
    std::int32_t currentMaster = 0;
    template <class V>
    void fields(V& v) {
        v(newMaster, Range{1, kMaxActor});
        // Unlike `newMaster`, this may be 0.
        v(currentMaster, kActorRange);
    }
};

struct KickPlayer {
    static constexpr std::int32_t kId = 12;
    std::int32_t actor = 0;
    template <class V>
    void fields(V& v) {
        v(actor, Range{1, kMaxActor});
    }
};

struct SendRpc {
    static constexpr std::int32_t kId = 13;
    std::int32_t viewId = 0;
    std::string method;
    std::int32_t target = 0;       ///< RpcTarget
    std::int32_t targetActor = 0;  ///< for RpcTarget::Player
    ValueList arguments;
    template <class V>
    void fields(V& v) {
        v(viewId, kViewRange);
        v(method, Text{1, kMaxNameBytes});
        // Kept as an integer and checked against 0 to 5, so a number outside RpcTarget is refused
        // before it is turned into the enum.
        v(target, Range{0, kRpcTargetCount - 1});
        // 0 has to pass, since the other targets name no actor.
        v(targetActor, kActorRange);
        v(arguments, Count{kMaxArguments});
    }
};

struct CreateObject {
    static constexpr std::int32_t kId = 14;
    std::int32_t viewId = 0;
    std::string path;
    Vector3 position;
    Quaternion rotation;
    std::int32_t group = 0;
    ValueList data;
    // Where this is set, ObjectCreated reports owner 0 while `creator` still names the actor.
    bool roomObject = false;
    template <class V>
    void fields(V& v) {
        v(viewId, kViewRange);
        v(path, Text{1, kMaxPathBytes});
        // Position and rotation are passed without a range; this declaration puts no bound on
        // their components.
        v(position);
        v(rotation);
        v(group, Range{0, 255});
        v(data, Count{kMaxArguments});
        v(roomObject);
    }
};

struct DestroyObject {
    static constexpr std::int32_t kId = 15;
    std::int32_t viewId = 0;
    template <class V>
    void fields(V& v) {
        v(viewId, kViewRange);
    }
};

/// One view's stream values, sent unreliably.
struct SendStream {
    static constexpr std::int32_t kId = 16;
    std::int32_t viewId = 0;
    // Lets a receiver tell a late packet from a newer one: after 8 has arrived, 7 is out of date.
    std::int32_t sequence = 0;
    ValueList values;
    template <class V>
    void fields(V& v) {
        v(viewId, kViewRange);
        // Negative numbers are refused, and the range does not provide for wrapping past
        // INT32_MAX.
        v(sequence, Range{0, INT32_MAX});
        v(values, Count{kMaxArguments});
    }
};

struct Ping {
    static constexpr std::int32_t kId = 17;
    // Pong has the same field beside the server's time. With it echoed, the client needs no list
    // of open pings: sent at 10.00 and back at 10.08, the round trip took 0.08.
    double clientTime = 0;
    template <class V>
    void fields(V& v) {
        v(clientTime);
    }
};

// ---- Server to client ----

struct Welcome {
    // Server ids start at 64, apart from the client's, so the number alone shows the direction.
    // Ids 18 to 63 are unused.
    static constexpr std::int32_t kId = 64;
    std::string region;
    double serverTime = 0;
    template <class V>
    void fields(V& v) {
        v(region, Text{0, kMaxNameBytes});
        v(serverTime);
    }
};

struct LobbyJoined {
    static constexpr std::int32_t kId = 65;
    std::string lobby;
    template <class V>
    void fields(V& v) {
        v(lobby, Text{1, kMaxNameBytes});
    }
};

struct RoomList {
    static constexpr std::int32_t kId = 66;
    std::vector<RoomSummary> rooms;
    template <class V>
    void fields(V& v) {
        // Each element is a RoomSummary with its own `fields`, so its ranges apply to every room
        // in the list.
        v(rooms, Count{kMaxListedRooms});
    }
};

struct JoinFailed {
    static constexpr std::int32_t kId = 67;
    std::int32_t operation = 0;  ///< JoinOperation
    std::int32_t code = 0;       ///< ErrorCode
    std::string message;
    template <class V>
    void fields(V& v) {
        // Written out to match the three JoinOperation values; a fourth needs this upper end
        // raised.
        v(operation, Range{0, 2});
        // Not limited to ErrorCode, so an end that does not know a newer code can still read the
        // message and its text.
        v(code, kAnyInt);
        v(message, Text{0, kMaxTextBytes});
    }
};

/// The whole room as the joiner finds it. The buffered events of the room follow before any live one.
struct Joined {
    static constexpr std::int32_t kId = 68;
    std::string name;
    bool created = false;
    std::int32_t maxPlayers = 0;
    bool open = true;
    bool visible = true;
    Properties properties;
    std::vector<std::string> lobbyKeys;
    std::int32_t actor = 0;
    std::int32_t master = 0;
    std::vector<PlayerInfo> players;
    template <class V>
    void fields(V& v) {
        v(name, Text{1, kMaxNameBytes});
        v(created);
        v(maxPlayers, kRoomSize);
        v(open);
        v(visible);
        v(properties);
        v(lobbyKeys, Count{kMaxPropertiesPerWrite}, Text{1, kMaxKeyBytes});
        v(actor, Range{1, kMaxActor});
        // Must be a real actor: someone is in the room once this is sent, at least the joiner.
        v(master, Range{1, kMaxActor});
        v(players, Count{kMaxPlayersPerRoom});
    }
};

struct PlayerJoined {
    static constexpr std::int32_t kId = 69;
    PlayerInfo player;
    template <class V>
    void fields(V& v) {
        v(player);
    }
};

/// `master` is the master once the leaver is gone.
struct PlayerLeft {
    static constexpr std::int32_t kId = 70;
    std::int32_t actor = 0;
    std::int32_t master = 0;
    template <class V>
    void fields(V& v) {
        v(actor, Range{1, kMaxActor});
        // May be 0, unlike in Joined and MasterChanged, because no master remains when the last
        // player leaves.
        v(master, kActorRange);
    }
};

struct MasterChanged {
    static constexpr std::int32_t kId = 71;
    std::int32_t master = 0;
    template <class V>
    void fields(V& v) {
        v(master, Range{1, kMaxActor});
    }
};

struct RoomPropertiesChanged {
    static constexpr std::int32_t kId = 72;
    std::int32_t sender = 0;
    Properties properties;
    template <class V>
    void fields(V& v) {
        // 0 is in range, so a change need not be attributed to a player.
        v(sender, kActorRange);
        v(properties);
    }
};

struct PlayerPropertiesChanged {
    static constexpr std::int32_t kId = 73;
    std::int32_t actor = 0;
    Properties properties;
    template <class V>
    void fields(V& v) {
        v(actor, Range{1, kMaxActor});
        v(properties);
    }
};

struct NicknameChanged {
    static constexpr std::int32_t kId = 74;
    std::int32_t actor = 0;
    std::string nickname;
    template <class V>
    void fields(V& v) {
        v(actor, Range{1, kMaxActor});
        v(nickname, Text{0, kMaxNameBytes});
    }
};

// Carries the full state with plain bools, not the -1 of SetRoomOptions, so a receiver can
// overwrite all three values without knowing the old ones.
struct RoomOptionsChanged {
    static constexpr std::int32_t kId = 75;
    std::int32_t maxPlayers = 0;
    bool open = true;
    bool visible = true;
    template <class V>
    void fields(V& v) {
        v(maxPlayers, kRoomSize);
        v(open);
        v(visible);
    }
};

/// A remote call; the server writes `sender`.
struct RpcCall {
    static constexpr std::int32_t kId = 76;
    // SendRpc has no such field, so a client cannot state who it is. The target is absent here,
    // having served to choose the receivers.
    std::int32_t sender = 0;
    std::int32_t viewId = 0;
    std::string method;
    ValueList arguments;
    double serverTime = 0;
    template <class V>
    void fields(V& v) {
        v(sender, Range{1, kMaxActor});
        v(viewId, kViewRange);
        v(method, Text{1, kMaxNameBytes});
        v(arguments, Count{kMaxArguments});
        v(serverTime);
    }
};

/// A networked object came to be. `owner` is 0 for a room object, which the master controls.
struct ObjectCreated {
    static constexpr std::int32_t kId = 77;
    std::int32_t creator = 0;
    // Differs from `creator` for room objects: one made by actor 3 has creator 3 and owner 0.
    std::int32_t owner = 0;
    std::int32_t viewId = 0;
    std::string path;
    Vector3 position;
    Quaternion rotation;
    std::int32_t group = 0;
    ValueList data;
    double serverTime = 0;
    template <class V>
    void fields(V& v) {
        v(creator, Range{1, kMaxActor});
        v(owner, kActorRange);
        v(viewId, kViewRange);
        v(path, Text{1, kMaxPathBytes});
        v(position);
        v(rotation);
        v(group, Range{0, 255});
        v(data, Count{kMaxArguments});
        v(serverTime);
    }
};

struct ObjectDestroyed {
    static constexpr std::int32_t kId = 78;
    std::int32_t viewId = 0;
    template <class V>
    void fields(V& v) {
        v(viewId, kViewRange);
    }
};

// SendStream's fields with the sender added; ranges shared by both must stay equal, or a stream
// accepted from one client could be refused by another.
struct StreamUpdate {
    static constexpr std::int32_t kId = 79;
    std::int32_t sender = 0;
    std::int32_t viewId = 0;
    std::int32_t sequence = 0;
    ValueList values;
    template <class V>
    void fields(V& v) {
        v(sender, Range{1, kMaxActor});
        v(viewId, kViewRange);
        v(sequence, Range{0, INT32_MAX});
        v(values, Count{kMaxArguments});
    }
};

struct Pong {
    static constexpr std::int32_t kId = 80;
    double clientTime = 0;
    double serverTime = 0;
    template <class V>
    void fields(V& v) {
        v(clientTime);
        v(serverTime);
    }
};

/// The server's last word before it closes the connection.
struct Goodbye {
    static constexpr std::int32_t kId = 81;
    std::int32_t code = 0;  ///< ErrorCode
    std::string message;
    template <class V>
    void fields(V& v) {
        // Any int32 passes, as in JoinFailed, so an unknown code does not hide the reason for the
        // closing.
        v(code, kAnyInt);
        v(message, Text{0, kMaxTextBytes});
    }
};

using ClientMessage =
    std::variant<Hello, JoinLobby, CreateRoom, JoinRoom, JoinRandomRoom, LeaveRoom, SetRoomProperties, SetPlayerProperties,
                 SetNickname, SetRoomOptions, ClaimMaster, KickPlayer, SendRpc, CreateObject, DestroyObject, SendStream, Ping>;
using ServerMessage = std::variant<Welcome, LobbyJoined, RoomList, JoinFailed, Joined, PlayerJoined, PlayerLeft, MasterChanged,
                                   RoomPropertiesChanged, PlayerPropertiesChanged, NicknameChanged, RoomOptionsChanged, RpcCall,
                                   ObjectCreated, ObjectDestroyed, StreamUpdate, Pong, Goodbye>;

}  // namespace protocol::relay
