#pragma once

#include "match/GameTypes.h"
#include "match/MatchContext.h"
#include "match/MatchSteps.h"
#include "platform/relay/RelayListener.h"

namespace match {

class BaseGameMode;

/// The match controller: the phase of the match on every peer, its end and result, and the watchdog that lets
/// another peer take over from a master client that fell silent.
class GameController final : public platform::relay::RelayView, public platform::relay::RelayListener {
public:
    explicit GameController(MatchContext& context);
    ~GameController() override;

    GamePhase phase() const { return _phase; }
    void setMode(BaseGameMode* mode) { _mode = mode; }

    /// Applies a new phase here and sends it to the others; the current phase sends nothing.
    void SetGamePhase(GamePhase newGamePhase, std::int32_t param, GameEndTypes endType);
    /// Applies a phase. Nothing leaves GameEnd, so a match is settled once.
    void SetGamePhaseRPC(GamePhase newGamePhase, std::int32_t param, std::int32_t endType);

    void update(float dt);

    double gameStartTime() const { return _gameStartTime; }
    std::int32_t lastEndType() const { return _endType; }

    bool onRpc(const std::string& method, const protocol::ValueList& arguments, const platform::relay::RpcInfo& info) override;
    void onLeftRoom() override { _phase = GamePhase::GameEnd; }
    void onMasterClientSwitched(const platform::relay::RelayPlayer&) override { _masterClientPingCount = 0; }

private:
    void checkMasterClient();

    MatchContext& _context;
    BaseGameMode* _mode = nullptr;
    GamePhase _phase = GamePhase::NotStarted;
    double _gameStartTime = 0;
    double _time = 0;
    std::int32_t _endType = -1;
    float _watchdogTimer = 0;
    int _masterClientPingCount = 0;
    std::int32_t _leaveLostMasterClient = 0;
    MatchSteps _steps;
};

}  // namespace match
