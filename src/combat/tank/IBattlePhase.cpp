#include "combat/tank/IBattlePhase.h"

#include "framework/core/App.h"
#include "match/GameController.h"
#include "match/GameService.h"

namespace combat {

namespace {
IBattlePhase* gCurrent = nullptr;

/// A running match's phase, as its controller keeps it.
class MatchPhase final : public IBattlePhase {
public:
    bool IsPlaying() const override {
        auto* game = framework::App::get<match::IGameService>();
        match::GameController* controller = game ? game->gameController() : nullptr;
        return controller && controller->phase() == match::GamePhase::Playing;
    }
};
}  // namespace

IBattlePhase* IBattlePhase::Current() {
    if (gCurrent) return gCurrent;
    // In a match the match controller says whether the battle is on.
    static MatchPhase match;
    auto* game = framework::App::get<match::IGameService>();
    return game && game->gameController() ? &match : nullptr;
}

void IBattlePhase::SetCurrent(IBattlePhase* phase) { gCurrent = phase; }

bool IBattlePhase::Playing(const match::IGameService* game, bool withoutPhase) {
    if (const match::GameController* controller = game ? game->gameController() : nullptr)
        return controller->phase() == match::GamePhase::Playing;
    const IBattlePhase* phase = Current();
    return phase ? phase->IsPlaying() : withoutPhase;
}

}  // namespace combat
