#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/relay/RelayListener.h"
#include "platform/relay/RelayTypes.h"

namespace platform::relay {

class RelayConnection;

/// The game's client of the relay, online or in offline mode (no socket; the player is alone in a local room).
/// Everything runs on the main thread: the network is served by a thread of the connection, and what it received
/// reaches the listeners, the views and the object factory when the game calls poll() between frames.
class RelayClient {
public:
    /// Seconds on this machine's steady clock since some start; empty: the real one. Tests give one of their own.
    using LocalClock = std::function<double()>;

    explicit RelayClient(LocalClock localClock = {});
    ~RelayClient();
    RelayClient(const RelayClient&) = delete;
    RelayClient& operator=(const RelayClient&) = delete;

    void addListener(RelayListener* listener);
    void removeListener(RelayListener* listener);
    /// Receives the objects that other peers create and destroy. Not owned.
    void setObjectFactory(RelayObjectFactory* factory) { _factory = factory; }

    /// Delivers what arrived, streams the views this peer controls and keeps the clock in step. Call once a frame,
    /// also while game time stands still.
    void poll();

    // ---- Connection ----
    /// Starts connecting when not connected (offline mode ends first); false otherwise.
    bool connect(const ConnectSettings& settings);
    /// Takes effect inside the call and ends offline mode; onLeftRoom and onDisconnected follow at the next poll.
    void disconnect();
    void setOfflineMode(bool offline);
    bool offlineMode() const { return _offline; }
    ClientState state() const { return _state; }
    /// True from the end of the handshake until the link ends, through joins and leaves; always true offline.
    bool isConnected() const { return _connected; }
    bool isConnectedAndReady() const { return _connected; }
    /// True while a create or join is on its way to the relay and nothing has come back from it since. A game on
    /// virtual time lets none pass meanwhile: however long the answer takes, it comes in the same frame.
    bool awaitingAnswer() const;
    const std::string& region() const { return _region; }

    // ---- Lobby and rooms ----
    bool joinLobby(const std::string& lobby);
    bool inLobby() const { return _state == ClientState::JoinedLobby; }
    const std::vector<RoomSummary>& roomList() const { return _roomList; }
    /// Online, onCreatedRoom and onJoinedRoom follow; offline they run inside the call.
    bool createRoom(const RoomOptions& options);
    bool joinRoom(const std::string& name);
    /// Joins the oldest open, visible room of `lobby` that passes `filter` and was created for `expectedMaxPlayers`
    /// (0: any size).
    bool joinRandomRoom(const std::string& lobby, const std::string& filter, std::int32_t expectedMaxPlayers);
    /// The room reads as none at once; the room's objects are reported destroyed and onLeftRoom follows at the next
    /// poll, without waiting for the server.
    bool leaveRoom();

    const RelayRoom* room() const { return _room ? &*_room : nullptr; }
    const RelayPlayer& localPlayer() const;
    const RelayPlayer* player(std::int32_t actor) const;
    /// The room's players by actor number.
    std::vector<const RelayPlayer*> players() const;
    std::int32_t masterActor() const { return _room ? _master : 0; }
    /// In a room the local player's actor is _actor, so this needs no look-up of the player.
    bool isMasterClient() const { return _room && _master == _actor; }

    void setNickname(const std::string& nickname);
    /// Merges into the local player's properties at once; in a room every peer, this one included, then gets
    /// onPlayerPropertiesChanged. Outside a room they travel with the next join.
    void setPlayerProperties(const Properties& changes);
    /// Merges into the room's properties at once; every peer, this one included, then gets onRoomPropertiesChanged.
    bool setRoomProperties(const Properties& changes);
    bool setRoomMaxPlayers(std::int32_t maxPlayers);
    bool setRoomOpen(bool open);
    bool setRoomVisible(bool visible);
    /// Asks for `actor` to become master in place of the current one; the first such claim wins.
    bool setMasterClient(std::int32_t actor);
    /// The master removes a player; the server enforces it.
    bool kickPlayer(std::int32_t actor);

    // ---- Incoming queue ----
    /// A paused queue holds every room event, losing no reliable one, until it runs again. Leaving or disconnecting
    /// runs it again.
    void setMessageQueueRunning(bool running) { _queueRunning = running; }
    bool isMessageQueueRunning() const { return _queueRunning; }

    // ---- Views and objects ----
    /// The handlers of a view id: a scene view's fixed id (1..999) or a networked object's. Not owned.
    void registerView(std::int32_t viewId, RelayView* view);
    void unregisterView(std::int32_t viewId);
    /// Creates a networked object of this peer (or, on the master, a room object) and returns it at once; the other
    /// peers' factories create their copies. None outside a room, or for a room object off the master.
    std::optional<NetworkObject> instantiate(const std::string& path, Vector3 position, Quaternion rotation, std::int32_t group,
                                             ValueList data, bool roomObject = false);
    /// Destroys an object this peer controls, on every peer; the caller removes its own copy.
    bool destroy(std::int32_t viewId);
    const NetworkObject* object(std::int32_t viewId) const;
    /// Whether this peer controls the view: its own objects, and on the master the room's and the scene's.
    bool isMine(std::int32_t viewId) const;
    /// The owning player, 0 for room and scene objects.
    std::int32_t ownerOf(std::int32_t viewId) const;
    /// Changes whenever isMine may answer otherwise for some view: a room entered or left, a new master, an object
    /// made or destroyed. No two clients of the process share a value, so an answer kept beside it cannot be taken
    /// for another client's.
    std::uint64_t controlVersion() const { return _controlVersion; }

    /// Calls `method` on view `viewId` of the targets. This peer's own copy runs inside the call, except through the
    /// server; arguments are copied.
    bool rpc(std::int32_t viewId, const std::string& method, RpcTarget target, const ValueList& arguments,
             std::int32_t targetActor = 0);

    // ---- Clock ----
    /// Seconds, positive, equal on every peer of a relay (the server's time since its start); a local clock offline.
    double time() const;
    void setStreamRate(int perSecond) { _streamInterval = 1.0 / perSecond; }

private:
    using Clock = std::chrono::steady_clock;

    double localSeconds() const;
    void send(const protocol::relay::ClientMessage& message);
    void pushLocal(protocol::relay::ServerMessage message);
    void defer(std::function<void()> work) { _deferred.push_back(std::move(work)); }
    template <class F>
    void raise(F&& call);

    void deliver();
    void handle(protocol::relay::ServerMessage& message);
    void linkLost(bool wasUp, const std::string& reason);
    void enterRoom(protocol::relay::Joined& joined);
    /// Forgets the room; reports its objects destroyed and the leave at the next poll.
    void dropRoom();
    void applyProperties(Properties& into, std::map<std::string, int, std::less<>>& pending, const Properties& changes,
                         bool ownEcho);
    void deliverRpc(std::int32_t viewId, const std::string& method, const ValueList& arguments, const RpcInfo& info);
    void writeStreams();
    void keepClock();
    RelayPlayer& self();
    void controlChanged();

    ClientState _state = ClientState::Uninitialized;
    bool _offline = false;
    bool _connected = false;
    bool _queueRunning = true;
    std::unique_ptr<RelayConnection> _connection;
    std::deque<protocol::relay::ServerMessage> _inbox;
    std::vector<std::function<void()>> _deferred;
    std::vector<RelayListener*> _listeners;
    RelayObjectFactory* _factory = nullptr;
    std::map<std::int32_t, RelayView*> _views;
    std::map<std::int32_t, NetworkObject> _objects;
    std::uint64_t _controlVersion = 0;
    std::string _region;
    std::vector<RoomSummary> _roomList;
    protocol::relay::ErrorCode _goodbyeCode{};
    std::string _goodbye;

    std::optional<RelayRoom> _room;
    std::map<std::int32_t, RelayPlayer> _players;  ///< in a room, the local player among them
    std::int32_t _actor = 0;
    std::int32_t _master = 0;
    RelayPlayer _local{0, {}, {}, true};  ///< outside a room
    int _staleJoins = 0;
    bool _inLobbyBeforeJoin = false;                                               ///< answers to joins given up by a leave
    std::map<std::string, int, std::less<>> _pendingRoomKeys, _pendingPlayerKeys;  ///< local writes not yet echoed
    std::int32_t _nextViewNumber = 1;
    std::int32_t _streamSequence = 0;
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> _lastStreamSequence;  ///< by view and sender
    double _streamInterval = 1.0 / 15;
    double _nextStream = 0;  ///< when the views are written next, on the local clock

    LocalClock _localClock;
    Clock::time_point _started = Clock::now();
    double _clockOffset = 0;
    double _bestRoundTrip = 1e9;
    double _lastPing = -1e9;
    int _pingsSent = 0;
    mutable double _lastTime = 0;
};

}  // namespace platform::relay
