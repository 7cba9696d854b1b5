#pragma once

#include "data/services/PlayerDataService.h"
#include "framework/core/ApplicationSettings.h"
#include "framework/core/Service.h"
#include "framework/startup/ILevelLoaderService.h"
#include "framework/startup/IRelayConnection.h"
#include "match/GameService.h"
#include "match/GameTypes.h"
#include "match/MatchData.h"
#include "platform/backend/BackendClient.h"
#include "platform/device/ServerAddresses.h"
#include "platform/relay/RelayClient.h"
#include "services/tutorial/ITutorialService.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace data {
class IPlayerDataService;
class UserRecord;
}  // namespace data

namespace match {

/// The game's gateway to the relay. The game starts offline; players of bot-only ranks and the tutorial stay
/// offline, where a room is made at once, with one place for the solo match and six for a team match. Online, the
/// search looks for a room of the mode among the arenas of the rank, in a rating window that widens at each failed
/// attempt, and makes a room of its own when none is left.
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
    /// One attempt at `deep`; offline, makes the room at once.
    virtual void JoinRandomRoom(int gameLevel, GameMode gameMode, int deep) = 0;
    virtual void StopRandomJoinCycle() = 0;
    virtual void CloseCurrentRoomForOtherPlayers() = 0;
    virtual bool searching() const = 0;
    virtual bool retryPending() const = 0;

    // What the search, the lobby and the match ask besides; a stand-in of the relay's side may leave these as they are.
    virtual void setRoomToken(const std::string& token) { (void)token; }
    /// The replay values: an arena scene and a mode to play again, -1 for none. While either is 0 or more,
    /// leaving the room does not go back to the lobby.
    virtual int AutoGameLevel() const { return -1; }
    virtual void setAutoGameLevel(int level) { (void)level; }
    virtual int AutoGameMode() const { return -1; }
    virtual void setAutoGameMode(int mode) { (void)mode; }
    /// Connects unless the player plays offline, waits for the lobby's room list and 1.5 s, then searches.
    virtual void ConnectAndJoinRandomRoom(int gameLevel, GameMode gameMode, int deep) {
        JoinRandomRoom(gameLevel, gameMode, deep);
    }
    /// Loads the arena of the joined room.
    virtual void LoadTargetLevel() {}
    /// The game's tables as the match reads them; null before the data is attached.
    virtual IMatchData* matchData() { return nullptr; }
    /// One average upgrade level per life of a bot.
    virtual std::vector<std::int32_t> GetBotUpgradeLevels(std::int32_t count) {
        return std::vector<std::int32_t>(static_cast<std::size_t>(std::max(count, 0)), 0);
    }
    /// A bot's tank for one life; 0 when nothing fits.
    virtual std::int32_t GetRandomBotIdTankUpgrade(std::vector<std::int32_t>& excludeList, std::int32_t& epicCount,
                                                   std::int32_t deep, std::int32_t averagePlayerUpgradeLevel) {
        (void)excludeList, (void)epicCount, (void)deep, (void)averagePlayerUpgradeLevel;
        return 0;
    }
};

class TandemMultiplayerService final : public framework::Service,
                                       public ITandemMultiplayerService,
                                       public framework::IRelayConnection,
                                       public platform::relay::RelayListener {
public:
    TL_OWN_FRAME_STEPS(TandemMultiplayerService)

    TL_INJECTION_ALIAS(ITandemMultiplayerService)

    static constexpr const char* kLobby = "BattleLobby";
    static constexpr int RANDOM_MAP_ID = -2;
    /// The tutorial arena, also played for "any arena".
    static constexpr int kTutorialScene = 4;
    /// The name of a player who has none yet.
    static constexpr const char* kUnnamedPlayer = "Player";

    TandemMultiplayerService();
    ~TandemMultiplayerService() override;

    /// The game's tables, the player's record and the names of bots.
    void attach(data::DataContext& context, const data::RandomNamesSettings& names);
    void initialize(framework::INotificationDispatcher* dispatcher) override;

    platform::relay::RelayClient& relay() override { return _relay; }
    int TargetGameLevel() const override { return _targetGameLevel; }
    const std::string& RoomToken() const override { return _roomToken; }
    void setRoomToken(const std::string& token) override { _roomToken = token; }
    int AutoGameLevel() const override { return _autoGameLevel; }
    void setAutoGameLevel(int level) override { _autoGameLevel = level; }
    int AutoGameMode() const override { return _autoGameMode; }
    void setAutoGameMode(int mode) override { _autoGameMode = mode; }
    /// The relay counts as connected offline too.
    bool isRelayConnected() const override { return _relay.offlineMode() || _relay.isConnected(); }
    void Connect() override;
    void SwitchToOffline() override;
    void Disconnect() override;
    void LeaveRoom(bool clearToken) override;
    void ConnectAndJoinRandomRoom(int gameLevel, GameMode gameMode, int deep) override;
    void JoinRandomRoom(int gameLevel, GameMode gameMode, int deep) override;
    /// Creates a room of the arena and mode with at most `maxPlayerCount` places (never more than the mode's), online
    /// or, with the relay offline, a local one; the search does this when it finds none to join.
    void CreateRoom(int gameMap, GameMode gameMode, int maxPlayerCount);
    /// Tells the relay who this player is (back-end id, rating, rank, crews, tanks, skills): the search does this as
    /// it starts, and a room's mode reads them.
    void publishPlayerProperties();
    void StopRandomJoinCycle() override { _searching = false; }
    void CloseCurrentRoomForOtherPlayers() override;
    void LoadTargetLevel() override;
    bool searching() const override { return _searching; }
    bool retryPending() const override { return _retryIn >= 0; }
    IMatchData* matchData() override { return _data.get(); }
    std::vector<std::int32_t> GetBotUpgradeLevels(std::int32_t count) override;
    std::int32_t GetRandomBotIdTankUpgrade(std::vector<std::int32_t>& excludeList, std::int32_t& epicCount, std::int32_t deep,
                                           std::int32_t averagePlayerUpgradeLevel) override;

    /// Where the relay is found; the relay application version keeps different builds apart.
    platform::relay::ConnectSettings connectSettings;
    /// Seconds before a connection that reaches neither the lobby nor a room is started again.
    float logOnTimeOut = 5;
    /// Whether the tutorial runs: then the search makes a hidden, closed room of its own. The tutorial service says
    /// so when the game has one; a test may set it.
    bool tutorialRun = false;
    bool TutorialRun() const { return tutorialRun || (_tutorial && _tutorial->IsTutorialRun()); }

    /// Runs the relay, the reconnection and the search's waits; called once a frame.
    void tick(float unscaledDt);
    /// A scene has loaded: an arena loaded in a room switches on the room's mode.
    void onSceneLoaded(int sceneIndex);

    /// Arena scenes joined recently, which the search leaves out.
    static std::vector<int>& lastIdScene();

    void onConnected() override;
    void onConnectedToMaster() override;
    void onJoinedLobby() override;
    void onRoomListUpdated() override { _roomListRecived = true; }
    void onJoinedRoom() override;
    void onLeftRoom() override;
    void onDisconnected(const platform::relay::DisconnectCause& cause) override;
    void onJoinRandomFailed(std::int32_t code, const std::string& message) override;
    void onPlayerEntered(const platform::relay::RelayPlayer& player) override;
    void onRoomPropertiesChanged(const platform::relay::Properties& changed) override;

protected:
    void update() override;
    void onDestroy() override;

private:
    void keepConnection(float dt);
    /// The relay's address, the relay version of the game and the session of the back-end's login.
    void refreshConnectSettings();
    /// Players of this rank meet only bots, offline.
    bool botOnlyRank() const;
    std::string arenaFilter() const;
    /// The item code of the arena played in `scene`; empty when the game database has none.
    std::string arenaCode(int scene) const;
    const data::UserRecord* player() const;
    /// The build index of the active scene; -1 outside the game's world.
    int activeScene() const;
    bool replaying() const { return _autoGameLevel >= 0 || _autoGameMode >= 0; }
    void loadLobby();

    framework::Inject<IGameService> _gameService{this};
    framework::Inject<framework::ILevelLoaderService> _levelLoader{this};
    framework::Inject<data::IPlayerDataService> _playerData{this};
    // Where the relay is and what opens it, when the game provides them; tests set connectSettings instead.
    framework::Inject<platform::ServerAddresses> _servers{this};
    framework::Inject<framework::ApplicationSettings> _appSettings{this};
    framework::Inject<platform::BackendClient> _backend{this};
    framework::Inject<services::ITutorialService> _tutorial{this};
    platform::relay::RelayClient _relay;
    std::unique_ptr<MatchData> _data;
    bool _keeperOn = false;
    float _retryIn = -1;
    int _connectionAttempts = 0;
    platform::relay::ClientState _lastPeerState = platform::relay::ClientState::Uninitialized;
    bool _searching = false;
    bool _inRoom = false;
    bool _roomListRecived = false;
    int _targetGameLevel = -1;
    int _currentDeep = 0;
    int _wantLevel = -1;
    GameMode _wantMode = GameMode::TeamPointCapture;
    /// A search started by ConnectAndJoinRandomRoom waiting for the relay, the room list and its 1.5 s.
    struct PendingSearch {
        int level;
        GameMode mode;
        int deep;
        float wait = 1.5f;
    };
    std::optional<PendingSearch> _pending;
    std::string _roomToken;
    int _autoGameLevel = -1, _autoGameMode = -1;
    int _sceneListener = 0;
};

}  // namespace match
