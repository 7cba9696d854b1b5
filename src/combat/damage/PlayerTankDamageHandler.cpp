/*
 * Adds to the shared tank life cycle what concerns the person playing: eased damage, loss of
 * weapon control and a statistics report at death, and a debug kill limited to the local player's
 * tank.
 */
#include "combat/damage/PlayerTankDamageHandler.h"

#include "combat/weapons/BaseWeaponController.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/core/TypeRegistry.h"
#include "services/analytics/IAnalyticsService.h"

namespace combat {

TL_COMPONENT(PlayerTankDamageHandler);

void PlayerTankDamageHandler::onAppInitialized() {
    TankDamageHandler::onAppInitialized();
    subscribe(framework::NotificationType::KillPlayerTankCheat, &PlayerTankDamageHandler::OnKillPlayerTankCheat);
}

bool PlayerTankDamageHandler::isOurPlayer() const {
    const platform::relay::RelayNetworkView* view = relayView();
    // Without a network view there is no other owner, so the tank counts as ours.
    return view ? view->isOwnerLocalPlayer() : true;
}

std::optional<float> PlayerTankDamageHandler::OwnTankDamageFloor() const {
    // No value here means no easing, so other clients' tanks take the full formula.
    if (!_gameSettings || !IsMine()) return std::nullopt;
    const int rank = _playerDataService ? _playerDataService->Rank() : 0;
    const data::BotDifficultSetting* setting = _gameSettings->BotDifficultSettingFor(rank);
    // A rank with no setting of its own falls back to the default share.
    return setting ? setting->minPercentDamage : data::BotDifficultSetting{}.minPercentDamage;
}

void PlayerTankDamageHandler::Die() {
    TankDamageHandler::Die();
    if (auto* weapons = gameObject().getComponent<BaseWeaponController>()) weapons->SetCanControl(false);
    // Die can also run on clients that do not own the tank; the check keeps them from reporting
    // it.
    if (IsMine() && _analyticsService) _analyticsService->SendTankInfo();
}

void PlayerTankDamageHandler::OnKillPlayerTankCheat(framework::NotificationType, const framework::NotificationParams&) {
    // Only this client's own tank: other people's tanks are not ours to kill.
    if (isOurPlayer()) KillPlayerTank();
}

void PlayerTankDamageHandler::KillPlayerTank() {
    DamageParams params;
    params.damage = hitPoints;
    params.sourceRelayViewId = ViewId();
    Damage(params);
}

}  // namespace combat
