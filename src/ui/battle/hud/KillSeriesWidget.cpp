/*
 * Turns enemy-destroyed notices into a running count of the local player's kills, kept between
 * notices with the time of the last one. Each such kill either extends the series or restarts it
 * at 1. From 2 on, the text, the clip and the game mode's message follow, each going ahead even if
 * the others are unavailable.
 */
#include "ui/battle/hud/KillSeriesWidget.h"

#include "data/settings/GameSettings.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "match/BaseGameMode.h"
#include "ui/battle/hud/KillEvent.h"

namespace ui {

TL_COMPONENT(KillSeriesWidget);

// Any count other than 2 or 3 gives the rampage id, so the handler returns before calling this for
// a count of 1.
const char* KillSeriesTextId(int count) {
    if (count == 2) return "ids_killsequence_double";
    if (count == 3) return "ids_killsequence_triple";
    return "ids_killsequence_rampage";
}

void KillSeriesWidget::describe(engine::Fields& fields) {
    fields.add("_animation", _animation);
    fields.add("_messageText", _messageText);
}

void KillSeriesWidget::onAppInitialized() {
    if (_animation) _animation->gameObject().setActive(false);
    subscribe(framework::NotificationType::EnemyTankDestroyed, &KillSeriesWidget::OnEnemyTankDestroyed);
}

void KillSeriesWidget::OnEnemyTankDestroyed(framework::NotificationType, const framework::NotificationParams& params) {
    const auto kill = KillEvent::From(params);
    if (!kill || !kill->byLocalPlayer) return;
    const double now = world().time().time();
    const double window = _gameSettings ? _gameSettings->killSeriesDelay : 10.0;
    // The gap runs from the previous kill, not the first: with a 10 s window, kills at 12, 20 and
    // 31 count 1, 2, 1. A gap of exactly 10 still continues the series.
    if (_lastKillTime <= 0 || now - _lastKillTime > window) _killCount = 0;
    ++_killCount;
    _lastKillTime = now;
    if (_killCount < 2) return;
    if (_messageText && _locale) _messageText->setText(_locale->GetString(KillSeriesTextId(_killCount)));
    if (_animation) {
        _animation->gameObject().setActive(true);
        _animation->play();
    }
    if (match::BaseGameMode* mode = _gameService ? _gameService->gameMode() : nullptr) mode->SendKillSeriesMessage(_killCount);
}

}  // namespace ui
