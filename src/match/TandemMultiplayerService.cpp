#include "match/TandemMultiplayerService.h"

#include "engine/core/World.h"
#include "framework/util/MyRandom.h"

namespace match {

using platform::relay::ClientState;

TandemMultiplayerService::TandemMultiplayerService() { _relay.addListener(this); }

TandemMultiplayerService::~TandemMultiplayerService() { _relay.removeListener(this); }

void TandemMultiplayerService::initialize(framework::INotificationDispatcher* dispatcher) {
    Service::initialize(dispatcher);
    _relay.setStreamRate(15);
    SwitchToOffline();
}

void TandemMultiplayerService::update() { tick(world().time().unscaledDeltaTime()); }

void TandemMultiplayerService::tick(float dt) {
    _relay.poll();
    if (_keeperOn) keepConnection(dt);
}

void TandemMultiplayerService::Connect() {
    if (_relay.offlineMode()) Disconnect();
    if (_relay.state() != ClientState::PeerCreated && _relay.state() != ClientState::Uninitialized) return;
    _relay.setOfflineMode(false);
    _keeperOn = true;
    if (!_relay.connect(connectSettings)) logWarn("Couldn't connect to server");
}

void TandemMultiplayerService::Disconnect() {
    if (_relay.state() == ClientState::PeerCreated || _relay.state() == ClientState::Uninitialized) return;
    _relay.disconnect();
}

void TandemMultiplayerService::SwitchToOffline() {
    Disconnect();
    _relay.setOfflineMode(true);
    _keeperOn = false;
    // Leaving the search leaves for good: no room is made later, and the game does not reconnect.
    _searching = false;
    _retryIn = -1;
}

void TandemMultiplayerService::keepConnection(float dt) {
    if (_relay.offlineMode()) return;
    const ClientState state = _relay.state();
    if (state != _lastPeerState) log("{}", platform::relay::ClientStateName(state));
    if (state == ClientState::JoinedLobby || state == ClientState::Joined) {
        if (_retryIn >= 0) {
            _retryIn = -1;
            _connectionAttempts = 0;
        }
    } else if ((state == ClientState::PeerCreated || state != _lastPeerState) && _retryIn < 0 && logOnTimeOut != 0) {
        _retryIn = logOnTimeOut;
    }
    _lastPeerState = state;
    if (_retryIn >= 0 && (_retryIn -= dt) < 0) {
        _retryIn = -1;
        log("Retrying ({}) ...", ++_connectionAttempts);
        Disconnect();
        Connect();
        _lastPeerState = ClientState::Uninitialized;
    }
}

void TandemMultiplayerService::JoinRandomRoom(int gameLevel, GameMode gameMode, int deep) {
    (void)deep;
    _wantLevel = gameLevel;
    if (_relay.offlineMode()) {
        CreateRoom(gameLevel, gameMode, OfflineRoomSize[static_cast<int>(gameMode)]);
        return;
    }
    // An open room of the mode, still in play; without one the player opens a room of their own.
    _searching = true;
    _wantMode = gameMode;
    const std::string filter = std::string(keys::Mode) + " = " + std::to_string(static_cast<int>(gameMode)) + " AND " +
                               keys::Closed + " = 0 AND " + keys::Phase + " < 2";
    _relay.joinRandomRoom(kLobby, filter, MaxPlayerCounts[static_cast<int>(gameMode)]);
}

void TandemMultiplayerService::onJoinRandomFailed(std::int32_t, const std::string&) {
    if (_searching) CreateRoom(_wantLevel, _wantMode, MaxPlayerCounts[static_cast<int>(_wantMode)]);
}

void TandemMultiplayerService::CreateRoom(int gameMap, GameMode gameMode, int maxPlayerCount) {
    platform::relay::RoomOptions options;
    options.lobby = kLobby;
    options.maxPlayers = maxPlayerCount;
    options.properties = {{keys::Map, gameMap},
                          {keys::Mode, static_cast<std::int32_t>(gameMode)},
                          {keys::Phase, static_cast<std::int32_t>(GamePhase::NotStarted)},
                          {keys::Closed, 0}};
    options.lobbyKeys = {keys::Map, keys::Mode, keys::Phase, keys::Closed};
    if (!_relay.createRoom(options)) logWarn("OnRelayCreateRoomFailed: the relay refused the room");
}

void TandemMultiplayerService::onJoinedRoom() {
    _searching = false;
    _inRoom = true;
    const auto* room = _relay.room();
    _targetGameLevel = _wantLevel;
    if (room)
        if (auto it = room->properties.find(keys::Map); it != room->properties.end())
            if (const auto* level = it->second.get<std::int32_t>()) _targetGameLevel = *level;
}

void TandemMultiplayerService::onLeftRoom() {
    _inRoom = false;
    _targetGameLevel = -1;
}

void TandemMultiplayerService::LeaveRoom(bool clearToken) {
    if (clearToken) _roomToken.clear();
    _relay.leaveRoom();
    _inRoom = false;
}

void TandemMultiplayerService::CloseCurrentRoomForOtherPlayers() {
    if (!_relay.isMasterClient()) return;
    _relay.setRoomOpen(false);
    _relay.setRoomProperties({{keys::Closed, 1}});
}

}  // namespace match
