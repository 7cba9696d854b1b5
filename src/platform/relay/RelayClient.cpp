/*
 * Turns relay messages into room, player and object state with listener calls, and the game's
 * requests into outgoing messages. poll() drives it: arrivals go from the connection into _inbox,
 * deferred work runs, handle() takes the inbox message by message, then streams and pings go out.
 * Offline there is no connection, so send() does nothing, and pushLocal() feeds the inbox with the
 * echoes a server would give. enterRoom() and dropRoom() switch the room state as a whole; between
 * them the local player lives in _players, otherwise in _local. Callbacks for leaving and
 * disconnecting wait in _deferred until a poll runs them.
 */
#include "platform/relay/RelayClient.h"

#include <algorithm>
#include <atomic>

#include "engine/core/Log.h"
#include "platform/relay/RelayConnection.h"
#include "protocol/RelayCodec.h"

namespace platform::relay {

using namespace protocol::relay;
using engine::Log;

namespace {

constexpr double kFirstPingInterval = 0.2;  // seconds, while the clock settles
constexpr double kPingInterval = 1.0;
constexpr int kSettlingPings = 5;
// Serves as both actor and master of an offline room, which makes the lone player its master
// client.
constexpr std::int32_t kOfflineActor = 1;

// Covers everything but Pong and Goodbye, so Welcome and the lobby and join answers count too: a
// paused queue holds them and dropRoom() discards them.
bool IsRoomEvent(const ServerMessage& message) {
    return !std::holds_alternative<Pong>(message) && !std::holds_alternative<Goodbye>(message);
}

}  // namespace

const char* ClientStateName(ClientState state) {
    switch (state) {
        case ClientState::Uninitialized: return "Uninitialized";
        case ClientState::PeerCreated: return "PeerCreated";
        case ClientState::Connecting: return "Connecting";
        case ClientState::ConnectedToMaster: return "ConnectedToMaster";
        case ClientState::JoinedLobby: return "JoinedLobby";
        case ClientState::Joining: return "Joining";
        case ClientState::Joined: return "Joined";
    }
    // Reached for a value outside the enumeration, such as one made by a cast.
    return "Unknown";
}

// Takes a version at once, so that even an unused client differs from every other client in the
// process.
RelayClient::RelayClient(LocalClock localClock) : _localClock(std::move(localClock)) { controlChanged(); }
// Defined here because the header only declares RelayConnection, and unique_ptr needs the complete
// type to delete it.
RelayClient::~RelayClient() = default;

// Adding a listener twice has no effect, so each one gets an event once.
void RelayClient::addListener(RelayListener* listener) {
    if (std::find(_listeners.begin(), _listeners.end(), listener) == _listeners.end()) _listeners.push_back(listener);
}

void RelayClient::removeListener(RelayListener* listener) { std::erase(_listeners, listener); }

template <class F>
void RelayClient::raise(F&& call) {
    // A listener may remove itself or another one from inside its callback.
    const auto listeners = _listeners;
    // Walks the copy but checks the live list before each call: a listener removed by an earlier
    // one is skipped, and one added meanwhile first hears the next event.
    for (RelayListener* listener : listeners)
        if (std::find(_listeners.begin(), _listeners.end(), listener) != _listeners.end()) call(*listener);
}

double RelayClient::localSeconds() const {
    if (_localClock) return _localClock();
    return std::chrono::duration<double>(Clock::now() - _started).count();
}

// Neither runs backwards nor returns zero. If the last answer was 12.50 and a new offset puts the
// clock at 12.40, it keeps returning 12.50 until the estimate passes that.
double RelayClient::time() const {
    const double local = localSeconds();
    const double now = _connected && !_offline ? local + _clockOffset : local;
    _lastTime = std::max({_lastTime, now, 1e-6});
    return _lastTime;
}

void RelayClient::controlChanged() {
    // One count for every client, so that each change of any of them gives a value never seen before.
    static std::atomic<std::uint64_t> changes{0};
    _controlVersion = ++changes;
}

// at() relies on the local actor being in _players for as long as _room is set: enterRoom() puts
// it there, and handle() ignores a PlayerLeft that names it.
RelayPlayer& RelayClient::self() { return _room ? _players.at(_actor) : _local; }

const RelayPlayer& RelayClient::localPlayer() const { return _room ? _players.at(_actor) : _local; }

const RelayPlayer* RelayClient::player(std::int32_t actor) const {
    const auto found = _players.find(actor);
    return found == _players.end() ? nullptr : &found->second;
}

// The pointers lead into _players, so one ends when its player leaves and all of them end with the
// room. Don't keep them across a poll.
std::vector<const RelayPlayer*> RelayClient::players() const {
    std::vector<const RelayPlayer*> all;
    for (const auto& [actor, player] : _players) all.push_back(&player);
    return all;
}

// Without a connection the message is dropped silently, which lets callers such as setRoomOpen()
// skip the offline check.
void RelayClient::send(const ClientMessage& message) {
    if (!_connection) return;
    // Streams travel on their own channel, where handle() sorts out late ones by sequence number;
    // everything else goes on the reliable one.
    const std::uint8_t channel = std::holds_alternative<SendStream>(message) ? kStreamChannel : kReliableChannel;
    Bytes bytes = Encode(message);
    // The relay drops a peer for a message out of bounds; better to lose the one message than the link.
    std::string error;
    // Decodes its own output to apply the decoder's limits before anything leaves this peer.
    if (!DecodeClientMessage(bytes, &error)) return Log::error("relay: message not sent, {}", error);
    _connection->send(std::move(bytes), channel);
}

// Queues a message as if the server had sent it. It is handled when the inbox is next delivered,
// not inside the call, and a paused queue holds it too.
void RelayClient::pushLocal(ServerMessage message) { _inbox.push_back(std::move(message)); }

// ---- Connection ----

bool RelayClient::connect(const ConnectSettings& settings) {
    if (_offline) disconnect();
    // Only an idle client may start. A client that is connecting, connected or in a room has to
    // disconnect() first.
    if (_state != ClientState::Uninitialized && _state != ClientState::PeerCreated) return false;
    // Forgets the last farewell, or linkLost() would report it as the cause of a later loss.
    _goodbye.clear();
    _goodbyeCode = {};
    // The greeting is encoded now, so it carries the nickname and properties as they stand at this
    // moment.
    _connection = std::make_unique<RelayConnection>(
        settings, Encode(ClientMessage(Hello{settings.appVersion, settings.ticket, _local.nickname, _local.properties})));
    _state = ClientState::Connecting;
    _pingsSent = 0;
    // Makes the first Pong of the new link pass the round-trip test, however slow the link is.
    _bestRoundTrip = 1e9;
    return true;
}

void RelayClient::disconnect() {
    // Nothing is under way in these two states, so a repeated call raises no second
    // onDisconnected.
    if (!_offline && (_state == ClientState::Uninitialized || _state == ClientState::PeerCreated)) return;
    _connection.reset();
    // Read before the reset below. It is false while still connecting, and such an attempt ends
    // without a callback; offline mode counts as connected, so ending it does report
    // onDisconnected.
    const bool wasConnected = _connected;
    // Comes before the defer() below, so that listeners get onLeftRoom ahead of onDisconnected.
    if (_room) dropRoom();
    _inbox.clear();
    _offline = false;
    _connected = false;
    _state = ClientState::PeerCreated;
    _queueRunning = true;
    if (wasConnected) defer([this] { raise([](RelayListener& l) { l.onDisconnected({0, "disconnected"}); }); });
}

void RelayClient::setOfflineMode(bool offline) {
    if (offline == _offline) return;
    if (!offline) return disconnect();
    // Ends any online session first. Its callbacks are already deferred and still arrive at the
    // next poll, when the client is offline.
    disconnect();
    _offline = true;
    _connected = true;
    _state = ClientState::ConnectedToMaster;  // the master server is never reached: no callback says so
}

// Reports a failed attempt or a broken session. Both flags must hold for the latter: a link that
// came up but whose Welcome was not yet handled still gives onFailedToConnect.
void RelayClient::linkLost(bool wasUp, const std::string& reason) {
    _connection.reset();
    const bool wasConnected = _connected && wasUp;
    // The server's own words win over the transport's reason. Without a Goodbye the code is 0.
    const DisconnectCause cause{static_cast<std::int32_t>(_goodbyeCode), _goodbye.empty() ? reason : _goodbye};
    _connected = false;
    _state = ClientState::PeerCreated;
    _inbox.clear();
    _queueRunning = true;
    Log::warn("relay: {}", cause.message);
    if (!wasConnected) {
        raise([&](RelayListener& l) { l.onFailedToConnect(cause); });
        return;
    }
    // Raised while the room still stands, so listeners can read its players and properties for the
    // last time. onLeftRoom and then onDisconnected follow from the deferred work.
    raise([&](RelayListener& l) { l.onConnectionFailed(cause); });
    if (_room) dropRoom();
    defer([this, cause] { raise([&](RelayListener& l) { l.onDisconnected(cause); }); });
}

// ---- Delivery ----

void RelayClient::poll() {
    if (_connection) {
        for (auto& item : _connection->take()) {
            if (item.lost) {
                // What came before the end is delivered first; a paused queue keeps only the server's last word.
                deliver();
                // Reading stops here, since linkLost() releases the connection and empties the
                // inbox.
                linkLost(item.wasUp, item.reason);
                break;
            }
            _inbox.push_back(std::move(item.message));
        }
    }
    // The list is moved out first, so work deferred by these callbacks waits for the next poll
    // instead of growing the list being walked. It runs before deliver(), so the end of an old
    // room is told before newer messages are handled.
    auto deferred = std::move(_deferred);
    _deferred.clear();
    for (auto& work : deferred) work();
    deliver();
    // Comes after deliver(), so a change of master or owner that arrived this frame already
    // decides which views are written.
    if (_room && !_offline && _connected) writeStreams();
    keepClock();
}

bool RelayClient::awaitingAnswer() const {
    return !_offline && _connection && _state == ClientState::Joining && !_connection->hasArrivals();
}

void RelayClient::deliver() {
    if (!_queueRunning) {
        // Held: only what keeps the link and the clock.
        for (auto it = _inbox.begin(); it != _inbox.end();) {
            if (IsRoomEvent(*it)) {
                ++it;
                continue;
            }
            // Taken out of the inbox before handling. The iterator stays valid because the Pong
            // and Goodbye branches raise no callback and leave the inbox alone.
            ServerMessage message = std::move(*it);
            it = _inbox.erase(it);
            handle(message);
        }
        return;
    }
    // Both conditions are tested again for each message, since a callback may pause the queue, or
    // empty the inbox by leaving or disconnecting. For the same reason the message is moved out
    // and popped before it is handled.
    while (_queueRunning && !_inbox.empty()) {
        ServerMessage message = std::move(_inbox.front());
        _inbox.pop_front();
        handle(message);
    }
}

void RelayClient::handle(ServerMessage& message) {
    // The branches fall into two groups. Those above the plain !_room test are handled with or
    // without a room; those below it use _room and _players freely, so a new room message belongs
    // below. A return leaves only the visitor, dropping that one message.
    std::visit(
        [&](auto& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, Welcome>) {
                _connected = true;
                _region = m.region;
                // A first estimate that ignores the travel time of the Welcome; the Pong branch
                // refines it.
                _clockOffset = m.serverTime - localSeconds();
                _state = ClientState::ConnectedToMaster;
                raise([](RelayListener& l) { l.onConnected(); });
                raise([](RelayListener& l) { l.onConnectedToMaster(); });
            } else if constexpr (std::is_same_v<M, LobbyJoined>) {
                // The condition keeps a late lobby answer from overwriting Joining or Joined.
                if (_state == ClientState::ConnectedToMaster) _state = ClientState::JoinedLobby;
                raise([](RelayListener& l) { l.onJoinedLobby(); });
            } else if constexpr (std::is_same_v<M, RoomList>) {
                _roomList = std::move(m.rooms);
                raise([](RelayListener& l) { l.onRoomListUpdated(); });
            } else if constexpr (std::is_same_v<M, JoinFailed>) {
                // Answers are matched to requests by order alone. After create, leave, join,
                // _staleJoins is 1: the first answer, success or failure, is swallowed, and the
                // second belongs to the join.
                if (_staleJoins > 0) return void(--_staleJoins);
                _state = _inLobbyBeforeJoin ? ClientState::JoinedLobby : ClientState::ConnectedToMaster;
                const auto operation = static_cast<JoinOperation>(m.operation);
                raise([&](RelayListener& l) {
                    if (operation == JoinOperation::Create)
                        l.onCreateRoomFailed(m.code, m.message);
                    else if (operation == JoinOperation::Join)
                        l.onJoinRoomFailed(m.code, m.message);
                    else
                        l.onJoinRandomFailed(m.code, m.message);
                });
            } else if constexpr (std::is_same_v<M, Joined>) {
                if (_staleJoins > 0) return void(--_staleJoins);
                enterRoom(m);
            } else if constexpr (std::is_same_v<M, Pong>) {
                const double now = localSeconds();
                // Clamped so that a clientTime ahead of the local clock can't give a negative
                // trip.
                const double roundTrip = std::max(0.0, now - m.clientTime);
                // The quickest exchanges say the most about the offset.
                if (roundTrip <= _bestRoundTrip * 1.25 + 0.002) {
                    // Assumes both directions take equally long. For clientTime 10.0, arrival at
                    // 10.1 and server time 50.03, the trip is 0.1 and the offset 50.03 + 0.05 -
                    // 10.1 = 39.98. With a best trip of 0.040, answers up to 0.052 still count.
                    _bestRoundTrip = std::min(_bestRoundTrip, roundTrip);
                    _clockOffset = m.serverTime + roundTrip / 2 - now;
                }
            } else if constexpr (std::is_same_v<M, Goodbye>) {
                // Kept for linkLost(), which reports it once the link really ends.
                _goodbyeCode = static_cast<ErrorCode>(m.code);
                _goodbye = m.message;
            } else if (!_room) {
                // Room traffic that crossed this peer's leave.
            } else if constexpr (std::is_same_v<M, PlayerJoined>) {
                const std::int32_t actor = m.player.actor;
                // A player announced twice replaces the earlier entry, and the count below is
                // taken from the map, so it can't drift.
                const auto [at, added] = _players.insert_or_assign(
                    actor, RelayPlayer{actor, std::move(m.player.nickname), std::move(m.player.properties), false});
                _room->playerCount = static_cast<std::int32_t>(_players.size());
                const RelayPlayer& joiner = at->second;
                raise([&](RelayListener& l) { l.onPlayerEntered(joiner); });
            } else if constexpr (std::is_same_v<M, PlayerLeft>) {
                const auto found = _players.find(m.actor);
                // This peer's own entry must stay while the room does, because localPlayer() looks
                // it up without a check.
                if (found == _players.end() || m.actor == _actor) return;
                // Moved out before the erase, so onPlayerLeft still has a whole player to show
                // when the room no longer lists it.
                const RelayPlayer leaver = std::move(found->second);
                _players.erase(found);
                _room->playerCount = static_cast<std::int32_t>(_players.size());
                // Tested after the erase, so the leaver itself can't become master. Listeners hear
                // of the new master before they hear who left.
                const bool switched = m.master != _master && _players.contains(m.master);
                if (switched) {
                    _master = m.master;
                    controlChanged();
                }
                if (switched) raise([&](RelayListener& l) { l.onMasterClientSwitched(_players.at(_master)); });
                raise([&](RelayListener& l) { l.onPlayerLeft(leaver); });
            } else if constexpr (std::is_same_v<M, MasterChanged>) {
                // A master this peer doesn't know is ignored, since the at() below would throw for
                // it.
                if (!_players.contains(m.master) || m.master == _master) return;
                _master = m.master;
                controlChanged();
                raise([&](RelayListener& l) { l.onMasterClientSwitched(_players.at(_master)); });
            } else if constexpr (std::is_same_v<M, RoomPropertiesChanged>) {
                applyProperties(_room->properties, _pendingRoomKeys, m.properties, m.sender == _actor);
                raise([&](RelayListener& l) { l.onRoomPropertiesChanged(m.properties); });
            } else if constexpr (std::is_same_v<M, PlayerPropertiesChanged>) {
                const auto found = _players.find(m.actor);
                if (found == _players.end()) return;
                // Only the local player has unconfirmed writes; for others an empty map lets every
                // change through.
                std::map<std::string, int, std::less<>> none;
                applyProperties(found->second.properties, m.actor == _actor ? _pendingPlayerKeys : none, m.properties,
                                m.actor == _actor);
                // Listeners get the change as it was sent, including keys that applyProperties()
                // held back for a newer local write.
                raise([&](RelayListener& l) { l.onPlayerPropertiesChanged(found->second, m.properties); });
            } else if constexpr (std::is_same_v<M, NicknameChanged>) {
                // This peer's own echo is skipped: setNickname() has already stored the name, and
                // an older echo would undo a newer one.
                if (auto found = _players.find(m.actor); found != _players.end() && m.actor != _actor)
                    found->second.nickname = m.nickname;
            } else if constexpr (std::is_same_v<M, RoomOptionsChanged>) {
                _room->maxPlayers = m.maxPlayers;
                _room->open = m.open;
                _room->visible = m.visible;
            } else if constexpr (std::is_same_v<M, RpcCall>) {
                deliverRpc(m.viewId, m.method, m.arguments, {m.sender, m.serverTime});
            } else if constexpr (std::is_same_v<M, ObjectCreated>) {
                if (_objects.contains(m.viewId)) return Log::warn("relay: view {} created twice; dropped", m.viewId);
                const auto& object = _objects[m.viewId] = {m.viewId,   m.owner,    m.creator, std::move(m.path),
                                                           m.position, m.rotation, m.group,   std::move(m.data)};
                // Counted before the factory runs, so a cached isMine() answer is already out of
                // date if the factory asks.
                controlChanged();
                if (_factory) _factory->onObjectCreated(object);
            } else if constexpr (std::is_same_v<M, ObjectDestroyed>) {
                // Erased first, so object() returns null for this id inside the factory's
                // callback. The factory is called even for an id that was not in the map.
                _objects.erase(m.viewId);
                controlChanged();
                if (_factory) _factory->onObjectDestroyed(m.viewId);
            } else if constexpr (std::is_same_v<M, StreamUpdate>) {
                // A new pair starts at 0, and senders number from 1. After 7, a late 6 or a second
                // 7 is dropped. The sender is part of the key so that a view's next controller
                // isn't measured against the numbers of the last one.
                auto& last = _lastStreamSequence[{m.viewId, m.sender}];
                if (m.sequence <= last) return;  // stale
                last = m.sequence;
                const auto view = _views.find(m.viewId);
                if (view != _views.end()) view->second->readStream(m.values, {m.sender, time()});
            }
        },
        message);
}

// `pending` counts the local writes per key whose echo is still due. Write A, then B: the count is
// 2 and B is stored. The echo of A lowers it to 1 and is skipped, so the value doesn't jump back;
// the echo of B brings it to 0 and is applied. Another peer's change that arrives in between is
// skipped too, as the echo still to come is newer.
void RelayClient::applyProperties(Properties& into, std::map<std::string, int, std::less<>>& pending, const Properties& changes,
                                  bool ownEcho) {
    for (const auto& [key, value] : changes) {
        const auto waiting = pending.find(key);
        if (ownEcho && waiting != pending.end() && --waiting->second == 0) pending.erase(waiting);
        // A newer local write of the key stands until its own echo.
        if (pending.contains(key)) continue;
        into.insert_or_assign(key, value);
    }
}

// Builds the whole room state before any callback, so listeners see it complete. Online it runs
// for the Joined answer, offline straight from createRoom(). It moves parts out of `joined`.
void RelayClient::enterRoom(Joined& joined) {
    _room = RelayRoom{joined.name,
                      joined.maxPlayers,
                      joined.open,
                      joined.visible,
                      std::move(joined.properties),
                      std::move(joined.lobbyKeys),
                      static_cast<std::int32_t>(joined.players.size())};
    _actor = joined.actor;
    _master = joined.master;
    _players.clear();
    for (auto& player : joined.players)
        _players[player.actor] = {player.actor, std::move(player.nickname), std::move(player.properties), player.actor == _actor};
    // What this peer wrote is the newest it knows of itself.
    RelayPlayer& me = _players[_actor];
    // The copy overwrites the actor number and the local flag, so both are set again. The
    // operator[] above also creates the entry if the list lacked this peer.
    me = _local;
    me.actor = _actor;
    me.isLocal = true;
    // Counts from an earlier room would wait for echoes that can't come and block those keys for
    // good.
    _pendingRoomKeys.clear();
    _pendingPlayerKeys.clear();
    _objects.clear();
    _lastStreamSequence.clear();
    // Can start over because the ids in use belong to the room just entered; instantiate() steps
    // over those already taken.
    _nextViewNumber = 1;
    _state = ClientState::Joined;
    controlChanged();
    if (joined.created) raise([](RelayListener& l) { l.onCreatedRoom(); });
    raise([](RelayListener& l) { l.onJoinedRoom(); });
}

void RelayClient::dropRoom() {
    // Must come before the map is cleared and _actor is zeroed: it carries the nickname and
    // properties over to the time outside the room and to the next join.
    _local = _players.at(_actor);
    _local.actor = 0;
    _room.reset();
    _players.clear();
    _actor = _master = 0;
    // A pause doesn't outlive the room it was made in.
    _queueRunning = true;
    // Drops what was queued for the old room, so that it can't be applied to the next one. Pong
    // and Goodbye stay.
    std::erase_if(_inbox, IsRoomEvent);
    std::vector<std::int32_t> gone;
    for (const auto& [viewId, object] : _objects) gone.push_back(viewId);
    _objects.clear();
    controlChanged();
    // Works on a copy of the ids, because _objects is empty by now and may hold another room's
    // objects when this runs. The objects are reported gone before onLeftRoom. The caller sets
    // _state.
    defer([this, gone] {
        if (_factory)
            for (auto viewId : gone) _factory->onObjectDestroyed(viewId);
        raise([](RelayListener& l) { l.onLeftRoom(); });
    });
}

// ---- Lobby and rooms ----

bool RelayClient::joinLobby(const std::string& lobby) {
    // Allowed from inside a lobby too. The state changes when LobbyJoined arrives, not here.
    if (_offline || (_state != ClientState::ConnectedToMaster && _state != ClientState::JoinedLobby)) return false;
    send(JoinLobby{lobby});
    return true;
}

bool RelayClient::createRoom(const RoomOptions& options) {
    if (_offline) {
        // Offline has no Joining state, so the open room itself is what refuses a second one.
        if (_room) return false;
        Joined joined{options.name.empty() ? "offline" : options.name,
                      true,
                      options.maxPlayers,
                      options.open,
                      options.visible,
                      options.properties,
                      options.lobbyKeys,
                      kOfflineActor,
                      kOfflineActor,
                      {{kOfflineActor, _local.nickname, _local.properties}}};
        enterRoom(joined);
        return true;
    }
    if (_state != ClientState::ConnectedToMaster && _state != ClientState::JoinedLobby) return false;
    // Read before _state is overwritten; a JoinFailed uses it to return to the lobby or to the
    // master state.
    _inLobbyBeforeJoin = _state == ClientState::JoinedLobby;
    _state = ClientState::Joining;
    send(CreateRoom{options.lobby, options.name, options.maxPlayers, options.open, options.visible, options.properties,
                    options.lobbyKeys});
    return true;
}

bool RelayClient::joinRoom(const std::string& name) {
    // No other room exists offline, so the call is accepted and the failure comes through the
    // listener at a later poll, as it would online.
    if (_offline) {
        defer([this] {
            raise([](RelayListener& l) { l.onJoinRoomFailed(static_cast<std::int32_t>(ErrorCode::RoomNotFound), "offline"); });
        });
        return true;
    }
    if (_state != ClientState::ConnectedToMaster && _state != ClientState::JoinedLobby) return false;
    _inLobbyBeforeJoin = _state == ClientState::JoinedLobby;
    _state = ClientState::Joining;
    send(JoinRoom{name});
    return true;
}

// Shares the state handling of joinRoom(); only the message and the offline error code differ.
bool RelayClient::joinRandomRoom(const std::string& lobby, const std::string& filter, std::int32_t expectedMaxPlayers) {
    if (_offline) {
        defer([this] {
            raise([](RelayListener& l) { l.onJoinRandomFailed(static_cast<std::int32_t>(ErrorCode::NoMatchFound), "offline"); });
        });
        return true;
    }
    if (_state != ClientState::ConnectedToMaster && _state != ClientState::JoinedLobby) return false;
    _inLobbyBeforeJoin = _state == ClientState::JoinedLobby;
    _state = ClientState::Joining;
    send(JoinRandomRoom{lobby, filter, expectedMaxPlayers});
    return true;
}

bool RelayClient::leaveRoom() {
    if (_state == ClientState::Joining) {
        // The request can't be recalled, so its answer is marked to be swallowed. The LeaveRoom
        // after it takes this peer out again if the join succeeds. No room was entered, so no
        // onLeftRoom follows.
        ++_staleJoins;
        send(LeaveRoom{});
        _state = ClientState::ConnectedToMaster;
        return true;
    }
    if (!_room) return false;
    send(LeaveRoom{});
    dropRoom();
    _state = ClientState::ConnectedToMaster;
    if (!_offline)
        defer([this] {
            // Checked again at the poll, because an onLeftRoom listener that runs just before may
            // already have started another join or disconnected.
            if (_state == ClientState::ConnectedToMaster && !_offline) raise([](RelayListener& l) { l.onConnectedToMaster(); });
        });
    return true;
}

void RelayClient::setNickname(const std::string& nickname) {
    self().nickname = nickname;
    if (_connected && !_offline) send(SetNickname{nickname});
}

void RelayClient::setPlayerProperties(const Properties& changes) {
    // Applied before the server confirms. In a room, each key is then counted so that older echoes
    // can't overwrite it.
    protocol::MergeProperties(self().properties, changes);
    if (!_room) {
        if (_connected && !_offline) send(SetPlayerProperties{changes});
        return;
    }
    for (const auto& [key, value] : changes) ++_pendingPlayerKeys[key];
    if (_offline)
        pushLocal(PlayerPropertiesChanged{_actor, changes});
    else
        send(SetPlayerProperties{changes});
}

// Open to any peer in the room, not just the master. True means the change was stored and sent,
// not that the server accepted it.
bool RelayClient::setRoomProperties(const Properties& changes) {
    if (!_room) return false;
    protocol::MergeProperties(_room->properties, changes);
    for (const auto& [key, value] : changes) ++_pendingRoomKeys[key];
    if (_offline)
        pushLocal(RoomPropertiesChanged{_actor, changes});
    else
        send(SetRoomProperties{changes});
    return true;
}

bool RelayClient::setRoomMaxPlayers(std::int32_t maxPlayers) {
    if (!isMasterClient() || maxPlayers < 1) return false;
    _room->maxPlayers = maxPlayers;
    // -1 marks the options this call leaves as they are.
    send(SetRoomOptions{maxPlayers, -1, -1});
    return true;
}

bool RelayClient::setRoomOpen(bool open) {
    if (!isMasterClient()) return false;
    _room->open = open;
    send(SetRoomOptions{-1, open ? 1 : 0, -1});
    return true;
}

bool RelayClient::setRoomVisible(bool visible) {
    if (!isMasterClient()) return false;
    _room->visible = visible;
    send(SetRoomOptions{-1, -1, visible ? 1 : 0});
    return true;
}

bool RelayClient::setMasterClient(std::int32_t actor) {
    if (!_room || !_players.contains(actor)) return false;
    // The lone player is the only actor, and already master, so there is nothing to claim.
    if (_offline) return actor == _master;
    // Names the master this claim means to replace. _master itself changes only when the server's
    // message arrives.
    send(ClaimMaster{actor, _master});
    return true;
}

bool RelayClient::kickPlayer(std::int32_t actor) {
    // Offline this refuses every call, since the only player is this peer. Online the player stays
    // listed until PlayerLeft arrives.
    if (!isMasterClient() || actor == _actor || !_players.contains(actor)) return false;
    send(KickPlayer{actor});
    return true;
}

// ---- Views and objects ----

void RelayClient::registerView(std::int32_t viewId, RelayView* view) { _views[viewId] = view; }

void RelayClient::unregisterView(std::int32_t viewId) { _views.erase(viewId); }

std::optional<NetworkObject> RelayClient::instantiate(const std::string& path, Vector3 position, Quaternion rotation,
                                                      std::int32_t group, ValueList data, bool roomObject) {
    if (!_room || (roomObject && !isMasterClient())) return std::nullopt;
    std::int32_t viewId = 0;
    // Each actor has its own block of ids, so peers can create objects at the same time without
    // asking the server. If kViewsPerActor were 1000, actor 3 would use 3001 to 3999. The counter
    // only rises within a room, so destroyed ids are not handed out again.
    while (_nextViewNumber < kViewsPerActor && !viewId) {
        const std::int32_t candidate = _actor * kViewsPerActor + _nextViewNumber++;
        if (!_objects.contains(candidate)) viewId = candidate;
    }
    if (!viewId) {
        Log::error("relay: no view ids left for actor {}", _actor);
        return std::nullopt;
    }
    // Owner 0 makes it a room object that follows the master, though its id still comes from the
    // creator's block.
    NetworkObject object{viewId, roomObject ? 0 : _actor, _actor, path, position, rotation, group, std::move(data)};
    _objects[viewId] = object;
    controlChanged();
    send(CreateObject{viewId, path, position, rotation, group, object.data, roomObject});
    return object;
}

bool RelayClient::destroy(std::int32_t viewId) {
    if (!_room || !isMine(viewId)) return false;
    // Removed here without calling the factory, which hears only of destructions that arrive as
    // messages or come with the end of the room.
    _objects.erase(viewId);
    controlChanged();
    send(DestroyObject{viewId});
    return true;
}

const NetworkObject* RelayClient::object(std::int32_t viewId) const {
    const auto found = _objects.find(viewId);
    return found == _objects.end() ? nullptr : &found->second;
}

bool RelayClient::isMine(std::int32_t viewId) const {
    if (!_room) return false;
    const auto found = _objects.find(viewId);
    // An id without an object is taken for a scene view if it lies below the first actor's block;
    // those belong to the master.
    if (found == _objects.end()) return viewId < kViewsPerActor && isMasterClient();
    return found->second.owner == _actor || (found->second.owner == 0 && isMasterClient());
}

// Also 0 for an id that is not known at all.
std::int32_t RelayClient::ownerOf(std::int32_t viewId) const {
    const auto found = _objects.find(viewId);
    return found == _objects.end() ? 0 : found->second.owner;
}

// Splits the call into a part for others and a part run here. True means it was accepted; a
// missing view or handler is only logged.
bool RelayClient::rpc(std::int32_t viewId, const std::string& method, RpcTarget target, const ValueList& arguments,
                      std::int32_t targetActor) {
    if (!_room) {
        Log::warn("relay: remote call {} outside a room dropped", method);
        return false;
    }
    bool local = false;
    bool remote = true;
    switch (target) {
        case RpcTarget::All:
        case RpcTarget::AllBuffered: local = true; break;
        case RpcTarget::Others: break;
        case RpcTarget::MasterClient:
            // When this peer is the target itself, nothing is sent and the call just runs here.
            local = _master == _actor;
            remote = !local;
            break;
        case RpcTarget::Player:
            local = targetActor == _actor;
            remote = !local;
            break;
        // Not run here directly: this peer's copy comes through the inbox like everyone else's, so
        // offline it has to be queued below.
        case RpcTarget::AllViaServer: break;
    }
    if (remote) {
        if (!_offline)
            send(SendRpc{viewId, method, static_cast<std::int32_t>(target), targetActor, arguments});
        else if (target == RpcTarget::AllViaServer)
            pushLocal(RpcCall{_actor, viewId, method, arguments, time()});
    }
    // Runs after the send, so whatever the handler sends goes out behind this call.
    if (local) deliverRpc(viewId, method, ValueList(arguments), {_actor, time()});
    return true;
}

void RelayClient::deliverRpc(std::int32_t viewId, const std::string& method, const ValueList& arguments, const RpcInfo& info) {
    const auto view = _views.find(viewId);
    if (view == _views.end()) return Log::warn("relay: remote call {} for unknown view {} dropped", method, viewId);
    if (!view->second->onRpc(method, arguments, info))
        Log::warn("relay: remote call {} on view {} from actor {} dropped: no handler takes these arguments", method, viewId,
                  info.sender);
}

void RelayClient::writeStreams() {
    const double now = localSeconds();
    if (now < _nextStream) return;
    // The writes keep to their own schedule, so that frames that do not divide it still give the full rate; after a
    // stall they start afresh instead of catching up in a burst.
    _nextStream = now - _nextStream < _streamInterval ? _nextStream + _streamInterval : now + _streamInterval;
    for (const auto& [viewId, view] : _views) {
        if (!isMine(viewId)) continue;
        ValueList values;
        // One counter serves all views and isn't reset between rooms. Receivers need only rising
        // numbers, so gaps within a view do no harm.
        if (view->writeStream(values)) send(SendStream{viewId, ++_streamSequence, std::move(values)});
    }
}

// The first five pings are 0.2 seconds apart to find a quick exchange soon, the later ones a
// second apart. The local time sent is what the Pong branch measures the trip from.
void RelayClient::keepClock() {
    if (!_connected || _offline) return;
    const double now = localSeconds();
    const double interval = _pingsSent < kSettlingPings ? kFirstPingInterval : kPingInterval;
    if (now - _lastPing < interval) return;
    _lastPing = now;
    ++_pingsSent;
    send(Ping{now});
}

}  // namespace platform::relay
