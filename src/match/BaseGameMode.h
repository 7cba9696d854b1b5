#pragma once

#include "match/GameTypes.h"
#include "match/MatchContext.h"
#include "match/MatchSteps.h"
#include "match/PlayerGameInfo.h"
#include "platform/relay/RelayListener.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace match {

class GameController;
class CapturePointController;

/// Base of the two game modes: the roster of players and bots, the local side, the live tanks and the remote calls
/// that keep the roster equal on every peer.
class BaseGameMode : public platform::relay::RelayView, public platform::relay::RelayListener {
public:
    struct SpawnedTank {
        std::string tankName;
        std::int32_t tankLevel = 0;
    };
    static constexpr std::int32_t DefaultGameModeState = -1;

    BaseGameMode(MatchContext& context, GameController& controller);
    ~BaseGameMode() override;

    void setCapturePoints(CapturePointController* capture) { _capture = capture; }
    /// The arena's capture points and the scores; none in a battle without points.
    CapturePointController* capturePoints() const { return _capture; }

    /// Starts the mode once the scene is set up.
    virtual void Init();
    /// A player's spawn request arrived (once per player).
    void PlayerReady(std::int32_t ownerId);
    virtual void RegisterDamageHandler(IMatchTank& tank);
    virtual void UnRegisterDamageHandler(IMatchTank& tank);
    virtual void ReSendReady() {}
    virtual void update(float dt);

    std::int32_t OurPlayerPathIndex() const { return _ourPlayerPathIndex; }
    IMatchTank* OurPlayerDamageHandler() const { return _ourPlayerDamageHandler; }
    const std::vector<IMatchTank*>& DamageHandlers() const { return _damageHandlers; }
    bool hasDamageHandlers() const { return _hasDamageHandlers; }
    GameController& controller() const { return _controller; }

    // ---- Roster ----
    const std::vector<PlayerGameInfo>& playerGameInfos() const { return _playerGameInfos; }
    PlayerGameInfo* GetGameInfoById(std::int32_t id);
    PlayerGameInfo* GetGameInfoByBackendId(const std::string& backendId);
    std::int32_t GetPlayerIndexInGameInfo(std::int32_t id);
    std::int32_t GetBotCount(std::int32_t team) const;
    std::int32_t GetTeamMemberCount(std::int32_t team) const;
    /// The first slot of a side that nobody holds, or a departed player holds; -1 when every slot is held.
    std::int32_t GetFreeSpawnIndexInTeam(std::int32_t team) const;
    void AddPlayerGameInfo(const platform::relay::RelayPlayer& player, std::int32_t team, std::int32_t spawnIndex);
    std::int32_t AddBotGameInfo(const std::string& botName, std::int32_t team, std::int32_t spawnIndex);
    /// The name for the one bot of a game against a bot: the one that the versus screen showed, so that the tank, the
    /// kill feed and the result agree with it; a random one where none was shown.
    std::string VersusBotName() const;
    bool RemoveUnActivePlayer(std::int32_t& spawnIndex);
    void RemoveGameInfo(std::int32_t id);
    /// Sends the entry to `targetActor`, or to the others for 0.
    void SyncGameInfo(PlayerGameInfo& gameInfo, std::int32_t targetActor = 0);

    void SetGameModeState(std::int32_t side, std::int32_t value);
    std::int32_t GetGameModeState(std::int32_t side) const;
    void SendKillSeriesMessage(std::int32_t killCount);

    /// The first side (0 before 1) that has lost at least one life and no fewer than it has: a departed player's
    /// lives all count as lost. -1 when neither has.
    std::int32_t LosingSideByLives() const;
    /// Ends the match on the master once a score reached the win score and the scores differ; later updates change
    /// nothing.
    void CheckEndByScore(const std::array<std::int32_t, 2>& scores, std::int32_t winScore);

    /// On the master of an online room: no further player finds the room by searching ("C7" 1). A player who comes
    /// back with the room's token still does.
    void CloseRoomForOthers();

    /// The room's places, 0 outside a room.
    std::int32_t maxPlayers() const;
    bool isPlayerInRoom(std::int32_t actor) const;
    bool isMaster() const;
    std::int32_t localActor() const;

    bool winnerState = false;
    std::string ourPlayerName;
    std::string enemyPlayerName;
    std::vector<SpawnedTank> spawnedTanks;
    std::string tankPrefab;
    std::string tankBotPrefab;

    bool onRpc(const std::string& method, const protocol::ValueList& arguments, const platform::relay::RpcInfo& info) override;
    void onPlayerLeft(const platform::relay::RelayPlayer& player) override;

protected:
    /// Who a tank is, as it said while it lived: a tank being destroyed may have lost the parts that hold its side
    /// and roster entry before it reports.
    struct TankIdentity {
        std::int32_t side = 0;
        std::int32_t rosterId = 0;
        std::int32_t idTankUpgrade = 0;
    };
    /// The identity last seen of a registered tank; what it says now for one never seen.
    TankIdentity IdentityOf(const IMatchTank& tank) const;

    virtual void OnPlayerReady(std::int32_t ownerId) { (void)ownerId; }
    void RequestGameModeStates();
    void RemoveGameInfoRPC(std::int32_t id);
    void SyncGameInfoRPC(const protocol::ValueList& values);
    /// Has the spawner read ahead, while the arena loads, the tanks that may be made in this match.
    void PreloadTanks();
    /// The template path of a tank upgrade ("<model>/Player<model>" or "<model>/Bot<model>"); none without a record.
    std::optional<std::string> templateOf(std::int32_t idTankUpgrade, bool bot) const;
    /// The resource path of what templateOf names.
    static std::string TankTemplatePath(const std::string& tank) { return "Tanks/" + tank; }
    /// Creates a networked tank and hands it to the tanks' spawner; 0 when nothing was made.
    /// After the player's own tank is made: outside the tutorial the first spawn of a match counts as a battle and
    /// may start the starter packs; every spawn of a known upgrade joins `spawnedTanks` with its name and level.
    void OwnTankSpawned(std::int32_t idTankUpgrade);
    std::int32_t createTank(const std::string& path, glm::vec3 position, float heading, protocol::ValueList data,
                            bool roomObject);
    std::int32_t propertyInt(const platform::relay::RelayPlayer& player, const char* key, std::int32_t fallback) const;
    /// Spawn value 3 of the local player's tank `idTankUpgrade`: the skills of its raised trees, or none.
    protocol::Value OwnTankSkills(std::int32_t idTankUpgrade) const;
    const platform::relay::RelayPlayer& localPlayer() const;

    MatchContext& _context;
    GameController& _controller;
    CapturePointController* _capture = nullptr;
    MatchSteps _steps;
    std::int32_t _ourPlayerPathIndex = -1;
    std::vector<PlayerGameInfo> _playerGameInfos;
    std::vector<IMatchTank*> _damageHandlers;
    std::map<const IMatchTank*, TankIdentity> _identities;
    bool _hasDamageHandlers = false;
    bool _stopScoreTracker = false;
    std::int32_t _ownTankSpawns = 0;  ///< the local player's tanks placed outside the tutorial
    IMatchTank* _ourPlayerDamageHandler = nullptr;
    std::optional<std::vector<std::int32_t>> _playerReadyOwnerIds;
    std::optional<std::map<std::int32_t, std::int32_t>> _gameModeState;
};

}  // namespace match
