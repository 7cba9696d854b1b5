/*
 * Adapts the shared tank life cycle to a bot: weaker hit points in tutorial battles, a bot that
 * stops at death, and a debug kill that goes through the normal damage request.
 */
#include "combat/damage/BotTankDamageHandler.h"

#include "combat/tank/BotPathTankController.h"
#include "combat/tank/TutorialBattle.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(BotTankDamageHandler);

void BotTankDamageHandler::onAppInitialized() {
    TankDamageHandler::onAppInitialized();
    subscribe(framework::NotificationType::KillEnemyTankCheat, &BotTankDamageHandler::OnKillEnemyTankCheat);
}

void BotTankDamageHandler::Init() {
    TankDamageHandler::Init();
    // After the record's hit points, which the set-up would otherwise overwrite.
    switch (CurrentTutorialBattle(_tutorial.getOrNull(), _data.getOrNull())) {
        case TutorialBattle::None: break;
        case TutorialBattle::First:
            if (_tutorialSettings) SetStartHitPoints(_tutorialSettings->botHipPointsOnFirstBattle);
            break;
        // The base set-up has already filled startHitPoints, so a bot of 450 now starts, and
        // stands, at 350.
        case TutorialBattle::Later: SetStartHitPoints(startHitPoints - TutorialHitPointsLess); break;
    }
}

void BotTankDamageHandler::Die() {
    TankDamageHandler::Die();
    // A disabled bot also ignores capture points, since OnEnterCapturePoint checks enabled().
    if (auto* bot = gameObject().getComponent<BotPathTankController>()) bot->setEnabled(false);
}

void BotTankDamageHandler::OnEnterCapturePoint(std::int32_t ownerId, float captureSeconds) {
    if (auto* bot = gameObject().getComponent<BotPathTankController>(); bot && bot->enabled())
        bot->StopToCapture(ownerId, captureSeconds);
}

void BotTankDamageHandler::OnKillEnemyTankCheat(framework::NotificationType, const framework::NotificationParams&) {
    KillBotTank();
}

void BotTankDamageHandler::KillBotTank() {
    DamageParams params;
    // The request skips the zones and keeps its multipliers at 1, so no zone armour shrinks it.
    params.damage = hitPoints;
    params.sourceRelayViewId = ViewId();
    Damage(params);
}

}  // namespace combat
