#pragma once

#include "match/BaseGameMode.h"

namespace match {

/// The mode of every normal match: two sides of half the room each, filled with bots. The master gives every
/// player a side and a slot, spawns the bots and ends the match by score or by lives.
class PointsCaptureTeamGameMode final : public BaseGameMode {
public:
    PointsCaptureTeamGameMode(MatchContext& context, GameController& controller);
    ~PointsCaptureTeamGameMode() override;

    void Init() override;
    void RegisterDamageHandler(IMatchTank& tank) override;
    void UnRegisterDamageHandler(IMatchTank& tank) override;
    void ReSendReady() override { SendReady(); }
    void update(float dt) override;

    /// In the tutorial the first bots wait for this.
    bool canSpawnTutorialBots = false;

    /// +1 per entry of side 1, -1 per entry of side 0.
    std::int32_t GetSmallestTeam() const;
    void GenerateTeam(std::int32_t& team, std::int32_t& spawnIndex);
    void CheckEndGameByKills();
    std::int32_t winScore() const { return _context.capture->winScore; }
    std::int32_t lastTeam() const { return _lastTeam; }
    void setLastTeam(std::int32_t team) { _lastTeam = team; }

    void InstantinatePlayerRPC(std::int32_t ownerId);
    std::int32_t InstantinateBot(std::int32_t team, std::int32_t id);
    glm::vec3 GetFreeSpawnPosition(glm::vec3 position) const;
    bool IsCorrectPosition(glm::vec3 point) const;

    bool onRpc(const std::string& method, const protocol::ValueList& arguments, const platform::relay::RpcInfo& info) override;
    void onPlayerLeft(const platform::relay::RelayPlayer& player) override;
    void onMasterClientSwitched(const platform::relay::RelayPlayer& master) override;

private:
    void OnPlayerReady(std::int32_t ownerId) override;
    void OnPlayerScoreUpdate(framework::NotificationType, const framework::NotificationParams& params);
    void SetWinScore();
    void SendReady();
    void sendReadyLoop();
    void SendReadyRPC(std::int32_t sender);
    void SendTeamRPC(std::int32_t side);
    void ChooseYourTankRPC();
    void WaitToPlacePlayerTank(std::int32_t ownerId);
    void WaitForFullRoom();
    void SpawnFirstBots();
    void AddBotsWithDelay(std::int32_t side);
    std::int32_t GetIdTankUpgrade(bool isPlayer, std::int32_t id);
    void ReInitPlayer(std::int32_t id);
    void ReInitBot(std::int32_t team, std::int32_t id, std::int32_t idTankUpgrade);
    void CheckEndGameByKillsWithDelay();
    void EndGameWithDelay(std::int32_t winnerTeam);
    std::string drawBotName();
    std::int32_t ownChosenTank() const { return propertyInt(localPlayer(), keys::ChosenTank, 0); }

    std::int32_t _lastTeam = 0;
    bool _gameScreenShowed = false;
    bool _subscribed = false;
    bool _endScheduled = false;
    std::uint64_t _readyGeneration = 0;
};

}  // namespace match
