/*
 * Tells whether the battle is on by reading the running match's phase afresh on each call; no
 * service or no controller counts as not playing.
 */
#include "app/MatchBattlePhase.h"

#include "framework/core/App.h"
#include "match/GameController.h"
#include "match/GameService.h"

namespace app {

MatchBattlePhase& MatchBattlePhase::Instance() {
    static MatchBattlePhase phase;
    return phase;
}

bool MatchBattlePhase::IsPlaying() const {
    const auto* service = framework::App::get<match::IGameService>();
    const auto* controller = service ? service->gameController() : nullptr;
    return controller && controller->phase() == match::GamePhase::Playing;
}

}  // namespace app
