/*
 * Carries the match phase from peer to peer and replaces a master that has stopped answering. A
 * phase change is applied locally and then sent to the others, who apply it through the same
 * method. While in an online room, update() also runs a check every three seconds: peers count
 * their pings, the master's answer clears the count, and a peer whose count passes its limit makes
 * itself master.
 */
#include "match/GameController.h"

#include "engine/core/Log.h"
#include "match/BaseGameMode.h"
#include "platform/relay/RelayClient.h"
#include "services/analytics/AnalyticState.h"

#include <cmath>

namespace match {

using platform::relay::RpcTarget;

GameController::GameController(MatchContext& context) : _context(context) {
    _context.relay->registerView(views::GameController, this);
    _context.relay->addListener(this);
}

GameController::~GameController() {
    _context.relay->unregisterView(views::GameController);
    _context.relay->removeListener(this);
}

void GameController::SetGamePhase(GamePhase newGamePhase, std::int32_t param, GameEndTypes endType) {
    if (newGamePhase == _phase) return;
    SetGamePhaseRPC(newGamePhase, param, static_cast<std::int32_t>(endType));
    _context.relay->rpc(views::GameController, "SetGamePhaseRPC", RpcTarget::Others,
                        {static_cast<std::int32_t>(newGamePhase), param, static_cast<std::int32_t>(endType)});
}

void GameController::SetGamePhaseRPC(GamePhase newGamePhase, std::int32_t param, std::int32_t endType) {
    // GameEnd is final: a late Playing message cannot reopen the match, nor a second end change
    // the result.
    if (newGamePhase == _phase || _phase == GamePhase::GameEnd) return;
    _phase = newGamePhase;
    auto& relay = *_context.relay;
    if (relay.isMasterClient()) {
        protocol::Properties changes{{keys::Phase, static_cast<std::int32_t>(_phase)}};
        if (_phase == GamePhase::GameEnd) changes.emplace(keys::Token, std::string());
        relay.setRoomProperties(changes);
    }
    // Kept from the first start, since the battle duration below is measured from it.
    if (_phase == GamePhase::Playing && _gameStartTime <= 0) _gameStartTime = _time;
    if (_phase == GamePhase::GameEnd) {
        _endType = endType;
        // At GameEnd param is the winning side; for other phases it goes unread here.
        if (_mode) _mode->winnerState = param == _mode->OurPlayerPathIndex();
        using Battle = services::AnalyticState::GameAnalyticState;
        Battle::battleDuration = static_cast<int>(std::lround(_time - _gameStartTime));
        Battle::victory = _mode && _mode->winnerState;
        Battle::gameEndType = static_cast<Battle::GameEndTypes>(endType);
        engine::Log::info("match: ended, side {} won, by {}, after {} s", param, endType == 0 ? "lives" : "score",
                          std::lround(_time - _gameStartTime));
        // The delay runs in _steps, so update() must go on being called after the end.
        _steps.after(_context.tutorialRun ? 0.2f : 1.5f,
                     [this] { _context.dispatch(framework::NotificationType::ShowGameResult); });
    }
}

void GameController::update(float dt) {
    _time += dt;
    // Run before the room test, so the result still shows if the room is gone by then.
    _steps.update(dt);
    if (!_context.relay->room()) return;
    _watchdogTimer -= dt;
    if (_watchdogTimer <= 0) {
        _watchdogTimer = 3;
        checkMasterClient();
    }
}

void GameController::checkMasterClient() {
    auto& relay = *_context.relay;
    if (relay.offlineMode()) return;
    if (relay.isMasterClient()) {
        // Set when this peer took over. It is kept until the old master is found among the
        // players, who is then kicked once.
        if (_leaveLostMasterClient > 0 && relay.player(_leaveLostMasterClient)) {
            relay.kickPlayer(_leaveLostMasterClient);
            _leaveLostMasterClient = 0;
        }
        return;
    }
    std::int32_t lowest = -1;
    for (const auto* player : relay.players())
        if (player->actor != relay.masterActor() && (lowest < 0 || player->actor < lowest)) lowest = player->actor;
    ++_masterClientPingCount;
    // The limit grows with the actor number, so peers do not all claim the role together. With
    // master 1 and peers 2 and 3, lowest is 2: peer 2 takes over on its fourth unanswered check,
    // peer 3 not before its fifth.
    if (_masterClientPingCount > relay.localPlayer().actor - lowest + 3) {
        _masterClientPingCount = 0;
        _leaveLostMasterClient = relay.masterActor() != 0 ? relay.masterActor() : 1;
        relay.setMasterClient(relay.localPlayer().actor);
    } else {
        relay.rpc(views::GameController, "PingMasterClientRPC", RpcTarget::All, {});
    }
}

bool GameController::onRpc(const std::string& method, const protocol::ValueList& a, const platform::relay::RpcInfo& info) {
    auto& relay = *_context.relay;
    if (method == "SetGamePhaseRPC") {
        if (a.size() != 3) return false;
        const auto* phase = a[0].get<std::int32_t>();
        const auto* param = a[1].get<std::int32_t>();
        const auto* end = a[2].get<std::int32_t>();
        // The range is tested before the cast, so no number outside 0 to 2 becomes a GamePhase.
        if (!phase || !param || !end || *phase < 0 || *phase > 2) return false;
        SetGamePhaseRPC(static_cast<GamePhase>(*phase), *param, *end);
        return true;
    }
    if (method == "PingMasterClientRPC") {
        if (!a.empty()) return false;
        // The answer goes to all, so one peer's ping clears the count on the others too.
        if (relay.isMasterClient()) relay.rpc(views::GameController, "ResponseMasterClientRPC", RpcTarget::All, {});
        return true;
    }
    if (method == "ResponseMasterClientRPC") {
        if (!a.empty()) return false;
        // Only the master's answer proves that the master is alive.
        if (info.sender != relay.masterActor()) return true;
        if (_masterClientPingCount > 0) _masterClientPingCount = 0;
        return true;
    }
    return false;
}

}  // namespace match
