#pragma once

#include "framework/core/Service.h"
#include "match/GameTypes.h"
#include "platform/relay/RelayClient.h"

#include <string>

namespace match {

/// The game's gateway to the relay. The game starts offline; players of bot-only ranks and the tutorial stay
/// offline, where a room is made at once, with one place for the solo match and six for a team match.
class ITandemMultiplayerService {
public:
    virtual ~ITandemMultiplayerService() = default;
    virtual platform::relay::RelayClient& relay() = 0;
    /// The arena scene of the joined room; -1 before one is joined.
    virtual int TargetGameLevel() const = 0;
    virtual const std::string& RoomToken() const = 0;
    virtual void Connect() = 0;
    /// Disconnects and stays offline; a running search and a pending reconnection end with it.
    virtual void SwitchToOffline() = 0;
    virtual void Disconnect() = 0;
    virtual void LeaveRoom(bool clearToken) = 0;
    /// Offline, makes the room at once.
    virtual void JoinRandomRoom(int gameLevel, GameMode gameMode, int deep) = 0;
    virtual void StopRandomJoinCycle() = 0;
    virtual void CloseCurrentRoomForOtherPlayers() = 0;
    virtual bool searching() const = 0;
    virtual bool retryPending() const = 0;
};

class TandemMultiplayerService final : public framework::Service,
                                       public ITandemMultiplayerService,
                                       public platform::relay::RelayListener {
public:
    TL_INJECTION_ALIAS(ITandemMultiplayerService)

    static constexpr const char* kLobby = "BattleLobby";

    TandemMultiplayerService();
    ~TandemMultiplayerService() override;

    void initialize(framework::INotificationDispatcher* dispatcher) override;

    platform::relay::RelayClient& relay() override { return _relay; }
    int TargetGameLevel() const override { return _targetGameLevel; }
    const std::string& RoomToken() const override { return _roomToken; }
    void Connect() override;
    void SwitchToOffline() override;
    void Disconnect() override;
    void LeaveRoom(bool clearToken) override;
    void JoinRandomRoom(int gameLevel, GameMode gameMode, int deep) override;
    void StopRandomJoinCycle() override { _searching = false; }
    void CloseCurrentRoomForOtherPlayers() override;
    bool searching() const override { return _searching; }
    bool retryPending() const override { return _retryIn >= 0; }

    /// Where the relay is found; the relay application version keeps different builds apart.
    platform::relay::ConnectSettings connectSettings;
    /// Seconds before a connection that reaches neither the lobby nor a room is started again.
    float logOnTimeOut = 5;

    /// Runs the relay and the reconnection; called once a frame.
    void tick(float unscaledDt);

    void onJoinedRoom() override;
    void onLeftRoom() override;
    void onJoinRandomFailed(std::int32_t code, const std::string& message) override;

protected:
    void update() override;

private:
    void CreateRoom(int gameMap, GameMode gameMode, int maxPlayerCount);
    void keepConnection(float dt);

    platform::relay::RelayClient _relay;
    bool _keeperOn = false;
    float _retryIn = -1;
    int _connectionAttempts = 0;
    platform::relay::ClientState _lastPeerState = platform::relay::ClientState::Uninitialized;
    bool _searching = false;
    bool _inRoom = false;
    int _targetGameLevel = -1;
    int _wantLevel = -1;
    GameMode _wantMode = GameMode::TeamPointCapture;
    std::string _roomToken;
};

}  // namespace match
