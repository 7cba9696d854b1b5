#pragma once

#include "match/BaseGameMode.h"

namespace match {

/// One player against one opponent: a second player of a two-place room or a bot. The player's tanks are
/// unlimited; the match ends by score or when the opponent's lives are spent.
class PointsCaptureGameMode final : public BaseGameMode {
public:
    PointsCaptureGameMode(MatchContext& context, GameController& controller);
    ~PointsCaptureGameMode() override;

    void Init() override;
    void UnRegisterDamageHandler(IMatchTank& tank) override;

    void CheckEndGameByKills();
    std::int32_t InstantinateBot(std::int32_t intitPosition, std::int32_t id);
    void InstantinatePlayerRPC(std::int32_t ownerId);

    bool onRpc(const std::string& method, const protocol::ValueList& arguments, const platform::relay::RpcInfo& info) override;
    void onPlayerLeft(const platform::relay::RelayPlayer& player) override;

private:
    void OnPlayerReady(std::int32_t ownerId) override;
    void OnPlayerScoreUpdate(framework::NotificationType, const framework::NotificationParams& params);
    void SetWinScore();
    void InstantinatePlayerWithBot();
    void ChooseYourTankRPC(float startTimer);
    void WaitToPlacePlayerTank(std::int32_t ownerId, bool placeBot);
    void ReInitBot(std::int32_t id, std::int32_t idTankUpgrade);
    void EndGameWithDelay(std::int32_t winnerTeam);
    std::int32_t GetIdTankUpgrade(bool isPlayer, std::int32_t idBot);
    const platform::relay::RelayPlayer* otherPlayer() const;
    /// Once the opponent has chosen a tank, the master starts the match.
    void setPlayingOnMaster();
    bool firstTutorialBattle() const { return _context.tutorialRun && _context.completeTutorialStages == 0; }
    std::int32_t ownChosenTank() const { return propertyInt(localPlayer(), keys::ChosenTank, 0); }

    bool _firstChoose = false;
    bool _firstInitWithBot = false;
    bool _subscribed = false;
};

}  // namespace match
