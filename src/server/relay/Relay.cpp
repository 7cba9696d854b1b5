/*
 * Seats connected peers in lobbies and rooms and passes messages between the members of a room.
 * Traffic enters through `received`, which charges the peer's budgets, decodes the message and
 * dispatches it; `tick` handles late logins and room lists. `_peers`, `_rooms` and `_lobbies` own
 * their objects, which refer to each other by raw pointer or id, so `enter`, `leave` and `drop`
 * must keep both ends of a link in step. A dropped peer stays in memory until `reap`, after its
 * handler has returned. Nothing here locks, so calls must not overlap.
 */
#include "server/relay/Relay.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "protocol/RelayCodec.h"
#include "server/relay/LobbyFilter.h"

namespace server::relay {

using namespace protocol::relay;
using protocol::Properties;

namespace {

constexpr double kLoginDeadline = 5.0;                      // seconds from connecting to a checked ticket
constexpr double kRoomListInterval = 0.5;                   // seconds between room list updates to a lobby
constexpr std::size_t kMaxStoredPropertyBytes = 16 * 1024;  // per room and per player
constexpr std::size_t kMaxStoredProperties = 64;
constexpr std::size_t kMaxBufferedEvents = 4096;  // per room
constexpr std::size_t kMaxBufferedBytes = 1024 * 1024;
constexpr std::size_t kMaxRooms = 10000;
constexpr std::size_t kMaxLobbies = 256;
constexpr std::size_t kMaxRoomListBytes = 512 * 1024;  // well inside what a client reads

/// Tokens refill at `rate` a second up to `burst`; a peer that runs dry is cut off.
struct Budget {
    double rate, burst, tokens, last = 0;
    Budget(double r, double b) : rate(r), burst(b), tokens(b) {}
    // The refill since the last call comes first, then the charge, which is taken even when it
    // fails. `Budget{300, 600}` lets 600 single charges through at one instant and refuses the
    // next, at -1; from zero it is full again after two idle seconds. An amount above `burst` can
    // never pass.
    bool spend(double now, double amount) {
        tokens = std::min(burst, tokens + (now - last) * rate);
        last = now;
        tokens -= amount;
        return tokens >= 0;
    }
};

// Names are unique only within an app version: two versions can each have a room of the same name,
// and their peers don't meet in it.
std::string Key(const std::string& appVersion, const std::string& name) { return appVersion + '\n' + name; }

}  // namespace

// `lobby` is set only in phase InLobby, `room` and a nonzero `actor` only in InRoom. The handlers
// of room messages dereference `room` on the strength of the phase alone.
struct Relay::Peer {
    enum class Phase { AwaitingHello, OnMaster, InLobby, InRoom, Closed };
    PeerId id = 0;
    Phase phase = Phase::AwaitingHello;
    double connectedAt = 0;
    std::string account;
    std::string appVersion;
    std::string nickname;
    Properties properties;
    Lobby* lobby = nullptr;
    Room* room = nullptr;
    std::int32_t actor = 0;
    Budget messages{300, 600};
    Budget streams{400, 800};
    Budget bytes{256 * 1024, 512 * 1024};
};

// Its room pointers are borrowed from `_rooms`. A lobby may go only when both `members` and
// `rooms` are empty, since peers and rooms point back at it.
struct Relay::Lobby {
    std::string appVersion, name;
    std::set<PeerId> members;
    std::map<std::uint64_t, Room*> rooms;  ///< by creation order, oldest first
    bool dirty = false;
    double lastSent = 0;
};

// Lives as long as it has members: `createRoom` seats the creator at once, and `leave` destroys
// the room with its last member. In between, `master` is the actor number of a member.
struct Relay::Room {
    struct Object {
        std::int32_t owner = 0;  ///< 0: a room object, controlled by the master
        std::int32_t creator = 0;
    };
    struct Buffered {
        std::int32_t viewId = 0;
        std::int32_t actor = 0;
        bool creation = false;
        Bytes bytes;
    };
    std::string name, key;
    Lobby* lobby = nullptr;
    std::uint64_t serial = 0;
    std::int32_t createdMaxPlayers = 0;
    std::int32_t maxPlayers = 0;
    bool open = true, visible = true;
    Properties properties;
    std::set<std::string, std::less<>> lobbyKeys;
    // Not reused after a leave, so a newcomer cannot get the view id range of someone who left
    // while a room object from that range lives on. It starts at 1, which keeps 0 free to mean no
    // actor.
    std::int32_t nextActor = 1;
    std::int32_t master = 0;
    std::map<std::int32_t, PeerId> actors;
    std::map<std::int32_t, Object> objects;
    std::map<std::uint64_t, Buffered> buffered;  ///< by arrival, replayed to late joiners in this order
    // The sum of the sizes in `buffered`. Each insertion and removal there must adjust it, because
    // the byte limit is checked against this count.
    std::size_t bufferedBytes = 0;

    std::int32_t playerCount() const { return static_cast<std::int32_t>(actors.size()); }
    Properties visibleProperties() const {
        Properties shown;
        for (const auto& [key, value] : properties)
            if (lobbyKeys.contains(key)) shown.emplace(key, value);
        return shown;
    }
};

Relay::Relay(RelayTransport& transport, Options options) : _transport(transport), _options(std::move(options)) {
    if (!_options.unixNow)
        _options.unixNow = [] {
            return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
        };
}

Relay::~Relay() = default;

void Relay::log(std::string_view line) const {
    if (_options.log) _options.log(line);
}

void Relay::connected(PeerId id, double now) {
    _now = now;
    auto peer = std::make_unique<Peer>();
    peer->id = id;
    peer->connectedAt = now;
    peer->messages.last = peer->streams.last = peer->bytes.last = now;
    _peers[id] = std::move(peer);
    log(fmt::format("peer {} connected", id));
}

void Relay::disconnected(PeerId id) {
    const auto found = _peers.find(id);
    if (found == _peers.end()) return;
    Peer& peer = *found->second;
    // The peer must be out of its room before it is erased: `enter` and `kick` look members up
    // with `_peers.at`, which throws on an id that is gone.
    leave(peer);
    if (peer.lobby) peer.lobby->members.erase(peer.id);
    log(fmt::format("peer {} disconnected{}", id, peer.account.empty() ? "" : " (account " + peer.account + ")"));
    _peers.erase(found);
}

void Relay::received(PeerId id, std::span<const std::uint8_t> bytes, std::uint8_t channel, double now) {
    _now = now;
    const auto found = _peers.find(id);
    if (found == _peers.end()) return;
    Peer& peer = *found->second;
    if (peer.phase == Peer::Phase::Closed) return;
    const bool isStream = channel == kStreamChannel;
    // Bytes are charged first, and if they run dry the second budget isn't touched. Streams have a
    // budget of their own, so frequent updates don't use up the allowance for other messages.
    if (!peer.bytes.spend(now, static_cast<double>(bytes.size())) || !(isStream ? peer.streams : peer.messages).spend(now, 1)) {
        violation(peer, "sends too much");
        return reap();
    }
    std::string error;
    auto message = DecodeClientMessage(bytes, &error);
    if (!message)
        error = "malformed message: " + error;
    else if (isStream != std::holds_alternative<SendStream>(*message))
        error = "message on the wrong channel";
    // `error` doubles as the verdict: empty means that the message decoded and came on its proper
    // channel, where streams and other messages must not mix.
    if (!error.empty()) {
        violation(peer, error);
        return reap();
    }
    if (peer.phase == Peer::Phase::AwaitingHello) {
        if (auto* hello = std::get_if<Hello>(&*message))
            handleHello(peer, *hello);
        else
            violation(peer, "message before login");
    } else {
        handle(peer, *message);
    }
    // `peer` may be gone after this call, as the handler can have dropped it.
    reap();
}

void Relay::handle(Peer& peer, ClientMessage& message) {
    // The branches ahead of the `!inRoom` one serve a peer wherever it is; those after it may rely
    // on `peer.room`. A handler for a new kind of room message therefore belongs after it.
    const bool inRoom = peer.phase == Peer::Phase::InRoom;
    std::visit(
        [&](auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Hello>) {
                violation(peer, "second login");
            } else if constexpr (std::is_same_v<M, Ping>) {
                sendTo(peer, Pong{m.clientTime, _now});
            } else if constexpr (std::is_same_v<M, JoinLobby>) {
                if (!inRoom) joinLobby(peer, m.lobby);
            } else if constexpr (std::is_same_v<M, CreateRoom>) {
                if (inRoom) return failJoin(peer, JoinOperation::Create, ErrorCode::BadRequest, "already in a room");
                createRoom(peer, m);
            } else if constexpr (std::is_same_v<M, JoinRoom>) {
                if (inRoom) return failJoin(peer, JoinOperation::Join, ErrorCode::BadRequest, "already in a room");
                joinRoom(peer, m.name);
            } else if constexpr (std::is_same_v<M, JoinRandomRoom>) {
                if (inRoom) return failJoin(peer, JoinOperation::JoinRandom, ErrorCode::BadRequest, "already in a room");
                joinRandomRoom(peer, m);
            } else if constexpr (std::is_same_v<M, SetPlayerProperties>) {
                setPlayerProperties(peer, m.properties);
            } else if constexpr (std::is_same_v<M, SetNickname>) {
                peer.nickname = m.nickname;
                if (inRoom) sendToRoom(*peer.room, NicknameChanged{peer.actor, peer.nickname});
            } else if (!inRoom) {
                // Room traffic that crossed the sender's own leave: nothing to do.
            } else if constexpr (std::is_same_v<M, LeaveRoom>) {
                leave(peer);
            } else if constexpr (std::is_same_v<M, SetRoomProperties>) {
                setRoomProperties(peer, m.properties);
            } else if constexpr (std::is_same_v<M, SetRoomOptions>) {
                setRoomOptions(peer, m);
            } else if constexpr (std::is_same_v<M, ClaimMaster>) {
                claimMaster(peer, m);
            } else if constexpr (std::is_same_v<M, KickPlayer>) {
                kick(peer, m.actor);
            } else if constexpr (std::is_same_v<M, SendRpc>) {
                sendRpc(peer, m);
            } else if constexpr (std::is_same_v<M, CreateObject>) {
                createObject(peer, m);
            } else if constexpr (std::is_same_v<M, DestroyObject>) {
                destroyObject(peer, m.viewId);
            } else if constexpr (std::is_same_v<M, SendStream>) {
                stream(peer, m);
            }
        },
        message);
}

// The account id comes from the checked ticket, while version and nickname are taken as the client
// sent them. Both refusals drop the peer before it reaches OnMaster, so no other message of it
// gets handled.
void Relay::handleHello(Peer& peer, Hello& hello) {
    const auto claims = protocol::CheckTicket(_options.ticketKey, hello.ticket, _options.unixNow());
    if (!claims) return drop(peer, ErrorCode::BadTicket, "ticket refused");
    peer.account = claims->accountId;
    peer.appVersion = std::move(hello.appVersion);
    peer.nickname = std::move(hello.nickname);
    if (protocol::relay::EncodedSize(hello.playerProperties) > kMaxStoredPropertyBytes)
        return violation(peer, "player properties too large");
    peer.properties = std::move(hello.playerProperties);
    peer.phase = Peer::Phase::OnMaster;
    log(fmt::format("peer {} logged in as account {} (version {})", peer.id, peer.account, peer.appVersion));
    sendTo(peer, Welcome{_options.region, _now});
}

// Creates the lobby on first use without looking at the limit, so callers ask `lobbyAllowed`
// first. The object sits behind a unique_ptr, so its address holds when the map changes.
Relay::Lobby& Relay::lobbyOf(const std::string& appVersion, const std::string& name) {
    auto& lobby = _lobbies[Key(appVersion, name)];
    if (!lobby) {
        lobby = std::make_unique<Lobby>();
        lobby->appVersion = appVersion;
        lobby->name = name;
    }
    return *lobby;
}

// At the limit, existing lobbies can still be used and only new names are refused. An empty lobby
// counts until `tick` clears it.
bool Relay::lobbyAllowed(const Peer& peer, const std::string& name) const {
    return _lobbies.size() < kMaxLobbies || _lobbies.contains(Key(peer.appVersion, name));
}

void Relay::joinLobby(Peer& peer, const std::string& name) {
    if (!lobbyAllowed(peer, name)) return log(fmt::format("peer {}: lobby {} refused, too many lobbies", peer.id, name));
    // Removal comes before the insertion, so joining the same lobby again works; the other way
    // round would erase the new entry. A refusal above leaves the peer where it was.
    if (peer.lobby) peer.lobby->members.erase(peer.id);
    Lobby& lobby = lobbyOf(peer.appVersion, name);
    peer.lobby = &lobby;
    lobby.members.insert(peer.id);
    peer.phase = Peer::Phase::InLobby;
    log(fmt::format("peer {} joined lobby {}", peer.id, name));
    sendTo(peer, LobbyJoined{name});
    // The list follows at once, even when empty: a search waits for it.
    const PeerId to[] = {peer.id};
    sendRoomList(lobby, to);
}

void Relay::sendRoomList(Lobby& lobby, std::span<const PeerId> to) {
    RoomList list;
    std::size_t bytes = 0;
    for (const auto& [serial, room] : lobby.rooms) {
        if (!room->visible) continue;
        Properties shown = room->visibleProperties();
        // An estimate of the encoded size: a 20-byte name with 44 bytes of properties counts as
        // 80. Rooms come oldest first, so at either limit the newest are left out, starting with
        // the one that crosses it.
        bytes += room->name.size() + protocol::relay::EncodedSize(shown) + 16;
        if (list.rooms.size() == std::size_t(kMaxListedRooms) || bytes > kMaxRoomListBytes) break;
        list.rooms.push_back({room->name, room->playerCount(), room->maxPlayers, room->open, std::move(shown)});
    }
    if (!to.empty()) _transport.send(to, Encode(ServerMessage(std::move(list))), kReliableChannel);
}

// Only marks the lobby. The list goes out in `tick`, so a burst of changes costs one list.
void Relay::listChanged(const Room& room) {
    if (room.lobby) room.lobby->dirty = true;
}

// Each check comes before anything is created, so a refused request leaves neither a lobby nor a
// room behind.
void Relay::createRoom(Peer& peer, CreateRoom& request) {
    if (_rooms.size() >= kMaxRooms || !lobbyAllowed(peer, request.lobby))
        return failJoin(peer, JoinOperation::Create, ErrorCode::BadRequest, "server full");
    std::string name = request.name.empty() ? fmt::format("room-{}", _nextRoomSerial) : request.name;
    const std::string key = Key(peer.appVersion, name);
    if (_rooms.contains(key))
        return failJoin(peer, JoinOperation::Create, ErrorCode::RoomNameInUse, "a room of that name exists");
    if (protocol::relay::EncodedSize(request.properties) > kMaxStoredPropertyBytes)
        return violation(peer, "room properties too large");
    auto room = std::make_unique<Room>();
    room->name = std::move(name);
    room->key = key;
    room->serial = _nextRoomSerial++;
    room->createdMaxPlayers = room->maxPlayers = request.maxPlayers;
    room->open = request.open;
    room->visible = request.visible;
    room->properties = std::move(request.properties);
    room->lobbyKeys.insert(request.lobbyKeys.begin(), request.lobbyKeys.end());
    room->lobby = &lobbyOf(peer.appVersion, request.lobby);
    // The lobby's pointer has to be taken before ownership moves into `_rooms`. `created` outlives
    // that move, because the room itself stays in place.
    room->lobby->rooms.emplace(room->serial, room.get());
    Room& created = *room;
    _rooms.emplace(key, std::move(room));
    log(fmt::format("peer {} created room {} of {}", peer.id, created.name, created.maxPlayers));
    enter(peer, created, true);
}

// Visibility isn't checked: a hidden room can be joined by name, from any lobby of the same app
// version.
void Relay::joinRoom(Peer& peer, const std::string& name) {
    const auto found = _rooms.find(Key(peer.appVersion, name));
    if (found == _rooms.end()) return failJoin(peer, JoinOperation::Join, ErrorCode::RoomNotFound, "no such room");
    Room& room = *found->second;
    if (!room.open) return failJoin(peer, JoinOperation::Join, ErrorCode::RoomClosed, "the room is closed");
    if (room.playerCount() >= room.maxPlayers)
        return failJoin(peer, JoinOperation::Join, ErrorCode::RoomFull, "the room is full");
    enter(peer, room, false);
}

// Takes the first fit, oldest room first, so older rooms fill before newer ones. A lobby that
// doesn't exist isn't created for the search and ends in the same reply as one without a match.
void Relay::joinRandomRoom(Peer& peer, const JoinRandomRoom& request) {
    const auto filter = LobbyFilter::Parse(request.filter);
    if (!filter) return failJoin(peer, JoinOperation::JoinRandom, ErrorCode::NoMatchFound, "malformed filter");
    const auto lobby = _lobbies.find(Key(peer.appVersion, request.lobby));
    if (lobby != _lobbies.end()) {
        for (const auto& [serial, room] : lobby->second->rooms) {
            if (!room->visible || !room->open || room->playerCount() >= room->maxPlayers) continue;
            // The size a room was created with: its current maximum falls as players leave a battle.
            if (request.expectedMaxPlayers > 0 && room->createdMaxPlayers != request.expectedMaxPlayers) continue;
            if (!filter->matches(room->properties, room->lobbyKeys)) continue;
            return enter(peer, *room, false);
        }
    }
    failJoin(peer, JoinOperation::JoinRandom, ErrorCode::NoMatchFound, "no room matches");
}

// Doesn't check whether the room is open or full; that is up to the callers.
void Relay::enter(Peer& peer, Room& room, bool created) {
    if (peer.lobby) {
        peer.lobby->members.erase(peer.id);
        peer.lobby = nullptr;
    }
    peer.phase = Peer::Phase::InRoom;
    peer.room = &room;
    peer.actor = room.nextActor++;
    // The newcomer is entered, and the master settled, before `joined` is built, so the message
    // lists the newcomer too and names a valid master even in a new room.
    room.actors.emplace(peer.actor, peer.id);
    if (room.master == 0) room.master = peer.actor;

    Joined joined{room.name,
                  created,
                  room.maxPlayers,
                  room.open,
                  room.visible,
                  room.properties,
                  std::vector<std::string>(room.lobbyKeys.begin(), room.lobbyKeys.end()),
                  peer.actor,
                  room.master,
                  {}};
    for (const auto& [actor, id] : room.actors) {
        const Peer& member = *_peers.at(id);
        joined.players.push_back({actor, member.nickname, member.properties});
    }
    sendTo(peer, std::move(joined));
    const PeerId to[] = {peer.id};
    // Replayed after `Joined`, so the newcomer knows the room and its players before events refer
    // to them. These are the bytes encoded when each event arrived, so they carry their original
    // times.
    for (const auto& [serial, event] : room.buffered) _transport.send(to, event.bytes, kReliableChannel);
    sendToRoom(room, PlayerJoined{{peer.actor, peer.nickname, peer.properties}}, peer.actor);
    listChanged(room);
    log(fmt::format("peer {} joined room {} as actor {}", peer.id, room.name, peer.actor));
}

// Does nothing outside a room, so `drop` and `disconnected` can call it for a peer in any phase.
void Relay::leave(Peer& peer) {
    if (peer.phase != Peer::Phase::InRoom || !peer.room) return;
    Room& room = *peer.room;
    const std::int32_t actor = peer.actor;
    room.actors.erase(actor);
    peer.room = nullptr;
    peer.actor = 0;
    if (peer.phase == Peer::Phase::InRoom) peer.phase = Peer::Phase::OnMaster;
    log(fmt::format("peer {} left room {} (actor {})", peer.id, room.name, actor));

    if (room.actors.empty()) {
        log(fmt::format("room {} closed", room.name));
        // The lobby's pointer goes before `_rooms` destroys the room. After that `room` dangles,
        // hence the early return.
        if (room.lobby) {
            room.lobby->rooms.erase(room.serial);
            room.lobby->dirty = true;
        }
        _rooms.erase(room.key);
        return;
    }
    if (room.master == actor) {
        // Actor numbers only grow and the map is sorted, so the first entry is the member who has
        // been there longest: with 2, 5 and 7 left, 2 takes over.
        room.master = room.actors.begin()->first;
        log(fmt::format("room {}: actor {} is master", room.name, room.master));
    }
    // The leaver's calls go, and its objects with their records; room objects stay.
    for (auto it = room.buffered.begin(); it != room.buffered.end();) {
        // Creation records are spared because a room object made by the leaver has the leaver as
        // `actor` but 0 as owner, and late joiners still need its record. The records of owned
        // objects go with `removeObject` below.
        if (!it->second.creation && it->second.actor == actor) {
            room.bufferedBytes -= it->second.bytes.size();
            it = room.buffered.erase(it);
        } else {
            ++it;
        }
    }
    sendToRoom(room, PlayerLeft{actor, room.master});
    // Collected first, because `removeObject` erases from the map that is being walked.
    std::vector<std::int32_t> owned;
    for (const auto& [viewId, object] : room.objects)
        if (object.owner == actor) owned.push_back(viewId);
    for (auto viewId : owned) {
        removeObject(room, viewId);
        sendToRoom(room, ObjectDestroyed{viewId});
    }
    listChanged(room);
}

// The limits apply to the merged result, so small changes can't add up past them, and merging into
// a copy leaves the room as it was when one is refused. `violation` makes the peer leave, which
// may destroy `room`, so nothing may use it afterwards.
void Relay::setRoomProperties(Peer& peer, const Properties& properties) {
    Room& room = *peer.room;
    Properties merged = room.properties;
    protocol::MergeProperties(merged, properties);
    if (merged.size() > kMaxStoredProperties || protocol::relay::EncodedSize(merged) > kMaxStoredPropertyBytes)
        return violation(peer, "room properties too large");
    room.properties = std::move(merged);
    sendToRoom(room, RoomPropertiesChanged{peer.actor, properties});
    if (std::any_of(properties.begin(), properties.end(), [&](const auto& p) { return room.lobbyKeys.contains(p.first); }))
        listChanged(room);
}

// Works outside a room too: the merged set stays with the peer and goes out in `Joined` and
// `PlayerJoined` when it next enters one.
void Relay::setPlayerProperties(Peer& peer, const Properties& properties) {
    Properties merged = peer.properties;
    protocol::MergeProperties(merged, properties);
    if (merged.size() > kMaxStoredProperties || protocol::relay::EncodedSize(merged) > kMaxStoredPropertyBytes)
        return violation(peer, "player properties too large");
    peer.properties = std::move(merged);
    if (peer.phase == Peer::Phase::InRoom) sendToRoom(*peer.room, PlayerPropertiesChanged{peer.actor, properties});
}

// A maximum of 0 or less, or a flag below 0, means no change: maximum 0, open 0 and visible -1
// only closes the room. `createdMaxPlayers` stays, so random joins still find the room by its
// first size.
void Relay::setRoomOptions(Peer& peer, const SetRoomOptions& options) {
    Room& room = *peer.room;
    if (room.master != peer.actor) return log(fmt::format("peer {}: room options refused, not the master", peer.id));
    // A lower maximum evicts nobody; it only keeps newcomers out.
    if (options.maxPlayers > 0) room.maxPlayers = options.maxPlayers;
    if (options.open >= 0) room.open = options.open == 1;
    if (options.visible >= 0) room.visible = options.visible == 1;
    sendToRoom(room, RoomOptionsChanged{room.maxPlayers, room.open, room.visible});
    listChanged(room);
}

// A member may name itself or another. The new master must be in the room, because `sendRpc` looks
// the master up with `actors.at`, which throws on a missing number.
void Relay::claimMaster(Peer& peer, const ClaimMaster& claim) {
    Room& room = *peer.room;
    // The claim names the master it replaces, so of two claims for one master only the first takes effect.
    if (claim.currentMaster != room.master || !room.actors.contains(claim.newMaster)) return;
    room.master = claim.newMaster;
    log(fmt::format("room {}: actor {} is master, claimed by actor {}", room.name, room.master, peer.actor));
    sendToRoom(room, MasterChanged{room.master});
}

void Relay::kick(Peer& peer, std::int32_t actor) {
    Room& room = *peer.room;
    if (room.master != peer.actor) return log(fmt::format("peer {}: kick refused, not the master", peer.id));
    const auto target = room.actors.find(actor);
    if (target == room.actors.end() || actor == peer.actor) return;
    // `drop` makes the victim leave, which erases the entry behind `target`, so the peer is looked
    // up first. The room survives, since the master is still in it.
    Peer& victim = *_peers.at(target->second);
    log(fmt::format("room {}: master {} removes actor {}", room.name, peer.actor, actor));
    // The server acts on its own: a frozen peer cannot delay its removal.
    drop(victim, ErrorCode::Kicked, "removed by the master client");
}

// An owned object obeys its owner, a room object the current master, whoever made it. An id that
// is not on record counts as a scene view only below `kViewsPerActor`, a range in which
// `createObject` accepts nothing; other unknown ids obey nobody.
bool Relay::controls(const Room& room, std::int32_t actor, std::int32_t viewId) const {
    const auto object = room.objects.find(viewId);
    if (object != room.objects.end()) return object->second.owner == actor || (object->second.owner == 0 && room.master == actor);
    return viewId < kViewsPerActor && room.master == actor;  // a scene view
}

void Relay::sendRpc(Peer& peer, SendRpc& call) {
    Room& room = *peer.room;
    const auto target = static_cast<RpcTarget>(call.target);
    // Encoded once, so present members and late joiners get the same bytes with the same time.
    // `method` and `arguments` are moved out of `call` here and must not be read below.
    const Bytes bytes =
        Encode(ServerMessage(RpcCall{peer.actor, call.viewId, std::move(call.method), std::move(call.arguments), _now}));
    std::vector<PeerId> to;
    auto addAllBut = [&](std::int32_t except) {
        for (const auto& [actor, id] : room.actors)
            if (actor != except) to.push_back(id);
    };
    // All and Others reach the same peers, as the sender gets no copy back. Only AllViaServer
    // includes it, since no actor has the number 0. A master calling the master, or a player
    // calling itself, sends nothing.
    switch (target) {
        case RpcTarget::All:
        case RpcTarget::Others: addAllBut(peer.actor); break;
        case RpcTarget::AllBuffered:
            // Checked before the call is stored or sent, so a refused one reaches nobody.
            if (room.buffered.size() >= kMaxBufferedEvents || room.bufferedBytes + bytes.size() > kMaxBufferedBytes)
                return violation(peer, "too many buffered calls");
            buffer(room, call.viewId, peer.actor, false, bytes);
            addAllBut(peer.actor);
            break;
        case RpcTarget::AllViaServer: addAllBut(0); break;
        case RpcTarget::MasterClient:
            if (room.master != peer.actor) to.push_back(room.actors.at(room.master));
            break;
        case RpcTarget::Player: {
            const auto found = room.actors.find(call.targetActor);
            if (found != room.actors.end() && call.targetActor != peer.actor) to.push_back(found->second);
            break;
        }
    }
    if (!to.empty()) _transport.send(to, bytes, kReliableChannel);
}

// The serial is shared by all rooms: keys within one room may have gaps but still rise, which
// keeps the arrival order. Limits are the callers' business.
void Relay::buffer(Room& room, std::int32_t viewId, std::int32_t actor, bool creation, Bytes bytes) {
    room.bufferedBytes += bytes.size();
    room.buffered.emplace(_nextEventSerial++, Room::Buffered{viewId, actor, creation, std::move(bytes)});
}

void Relay::createObject(Peer& peer, CreateObject& request) {
    Room& room = *peer.room;
    // The quotient must be the sender's actor number and the remainder nonzero: actor 3 may use 3
    // * kViewsPerActor + 1 up to 4 * kViewsPerActor - 1. The ranges don't overlap, so two clients
    // can pick ids without asking the server.
    if (request.viewId / kViewsPerActor != peer.actor || request.viewId % kViewsPerActor == 0)
        return violation(peer, "view id outside the sender's range");
    if (room.objects.contains(request.viewId)) return violation(peer, "view id in use");
    if (request.roomObject && room.master != peer.actor)
        return log(fmt::format("peer {}: room object refused, not the master", peer.id));
    if (room.buffered.size() >= kMaxBufferedEvents || room.bufferedBytes > kMaxBufferedBytes)
        return violation(peer, "too many objects");
    // Owner 0 lets a room object outlive its creator, as `leave` removes only objects owned by the
    // leaver.
    const std::int32_t owner = request.roomObject ? 0 : peer.actor;
    room.objects.emplace(request.viewId, Room::Object{owner, peer.actor});
    Bytes bytes = Encode(ServerMessage(ObjectCreated{peer.actor, owner, request.viewId, std::move(request.path), request.position,
                                                     request.rotation, request.group, std::move(request.data), _now}));
    std::vector<PeerId> to;
    for (const auto& [actor, id] : room.actors)
        if (actor != peer.actor) to.push_back(id);
    if (!to.empty()) _transport.send(to, bytes, kReliableChannel);
    // Comes last because it takes the bytes over. Present members have been sent them by now;
    // later ones get them in `enter`.
    buffer(room, request.viewId, peer.actor, true, std::move(bytes));
}

// Takes the creation record and the buffered calls on this view, whoever made them. Left behind,
// they would be replayed to late joiners for an object that is gone.
void Relay::removeObject(Room& room, std::int32_t viewId) {
    room.objects.erase(viewId);
    for (auto it = room.buffered.begin(); it != room.buffered.end();) {
        if (it->second.viewId == viewId) {
            room.bufferedBytes -= it->second.bytes.size();
            it = room.buffered.erase(it);
        } else {
            ++it;
        }
    }
}

void Relay::destroyObject(Peer& peer, std::int32_t viewId) {
    Room& room = *peer.room;
    // Scene views are not on record either, so an unknown id below `kViewsPerActor` goes on to the
    // controller check.
    const bool known = room.objects.contains(viewId);
    if (!known && viewId >= kViewsPerActor) return;  // already gone
    if (!controls(room, peer.actor, viewId))
        return log(fmt::format("peer {}: destruction of view {} refused, not its controller", peer.id, viewId));
    removeObject(room, viewId);
    sendToRoom(room, ObjectDestroyed{viewId}, peer.actor);
}

void Relay::stream(Peer& peer, SendStream& update) {
    Room& room = *peer.room;
    if (!controls(room, peer.actor, update.viewId)) return;  // stale after a change of master, or forged: dropped
    sendToRoom(room, StreamUpdate{peer.actor, update.viewId, update.sequence, std::move(update.values)}, peer.actor,
               kStreamChannel);
}

// Only the request fails: unlike `violation`, this keeps the peer connected.
void Relay::failJoin(Peer& peer, JoinOperation operation, ErrorCode code, std::string message) {
    log(fmt::format("peer {}: {} failed: {}", peer.id,
                    operation == JoinOperation::Create ? "create"
                    : operation == JoinOperation::Join ? "join"
                                                       : "random join",
                    message));
    sendTo(peer, JoinFailed{static_cast<std::int32_t>(operation), static_cast<std::int32_t>(code), std::move(message)});
}

void Relay::violation(Peer& peer, std::string_view reason) { drop(peer, ErrorCode::ProtocolViolation, reason); }

void Relay::drop(Peer& peer, ErrorCode code, std::string_view reason) {
    // Keeps a second drop from sending another goodbye or listing the peer in `_closed` twice.
    if (peer.phase == Peer::Phase::Closed) return;
    log(fmt::format("peer {} dropped: {}", peer.id, reason));
    sendTo(peer, Goodbye{static_cast<std::int32_t>(code), std::string(reason)});
    // Must come before the phase becomes Closed, because `leave` acts only on a peer that is
    // InRoom.
    leave(peer);
    if (peer.lobby) {
        peer.lobby->members.erase(peer.id);
        peer.lobby = nullptr;
    }
    peer.phase = Peer::Phase::Closed;
    _transport.close(peer.id);
    _closed.push_back(peer.id);
}

// Erasing waits until here because handlers still hold references to a peer they have dropped.
// `drop` has already taken these peers out of their room and lobby, so nothing else refers to
// them.
void Relay::reap() {
    for (PeerId id : _closed) {
        const auto found = _peers.find(id);
        if (found == _peers.end()) continue;
        log(fmt::format("peer {} disconnected{}", id,
                        found->second->account.empty() ? "" : " (account " + found->second->account + ")"));
        _peers.erase(found);
    }
    _closed.clear();
}

void Relay::sendTo(const Peer& peer, const ServerMessage& message) {
    const PeerId to[] = {peer.id};
    _transport.send(to, Encode(message), kReliableChannel);
}

// Encodes once for all recipients, and not at all when there are none.
void Relay::sendToRoom(const Room& room, const ServerMessage& message, std::int32_t exceptActor, std::uint8_t channel) {
    std::vector<PeerId> to;
    to.reserve(room.actors.size());
    for (const auto& [actor, id] : room.actors)
        if (actor != exceptActor) to.push_back(id);
    if (!to.empty()) _transport.send(to, Encode(message), channel);
}

void Relay::tick(double now) {
    _now = now;
    std::vector<Peer*> late;
    for (auto& [id, peer] : _peers)
        if (peer->phase == Peer::Phase::AwaitingHello && now - peer->connectedAt > kLoginDeadline) late.push_back(peer.get());
    for (Peer* peer : late) drop(*peer, ErrorCode::TooSlowToLogIn, "no login in time");
    reap();
    // Peers and rooms are taken out of their lobby when they go, so nothing points at a lobby that
    // is empty of both.
    std::erase_if(_lobbies, [](const auto& entry) { return entry.second->members.empty() && entry.second->rooms.empty(); });
    for (auto& [key, lobby] : _lobbies) {
        // With a list sent at 10.0 and a change at 10.1, the next list goes out on the first tick
        // from 10.5 on. `dirty` stays set meanwhile, so the change isn't lost.
        if (!lobby->dirty || now - lobby->lastSent < kRoomListInterval) continue;
        lobby->dirty = false;
        lobby->lastSent = now;
        const std::vector<PeerId> to(lobby->members.begin(), lobby->members.end());
        sendRoomList(*lobby, to);
    }
}

// Peers are dropped one by one, so those still waiting see the others leave, and a room passes its
// master on until it is empty. `reap` follows the loop because `all` holds raw pointers.
void Relay::closeAll(ErrorCode code, std::string_view reason) {
    std::vector<Peer*> all;
    for (auto& [id, peer] : _peers) all.push_back(peer.get());
    for (Peer* peer : all) drop(*peer, code, reason);
    reap();
}

}  // namespace server::relay
