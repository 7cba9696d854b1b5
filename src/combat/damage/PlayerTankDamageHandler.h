#pragma once

#include "combat/damage/TankDamageHandler.h"

#include "data/services/PlayerDataService.h"
#include "services/analytics/IAnalyticsService.h"

namespace combat {

/// A player's tank: on its own client it is eased as its health falls, reports its statistics when it dies and
/// answers the debug kill.
class PlayerTankDamageHandler final : public TankDamageHandler {
public:
    TL_OWN_FRAME_STEPS(PlayerTankDamageHandler)

    /// The debug kill: the tank's own hit points, with itself as the source.
    void KillPlayerTank();

    bool isOurPlayer() const override;

protected:
    void onAppInitialized() override;
    void Die() override;
    std::optional<float> OwnTankDamageFloor() const override;

private:
    void OnKillPlayerTankCheat(framework::NotificationType type, const framework::NotificationParams& params);

    framework::Inject<services::IAnalyticsService> _analyticsService{this};
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
};

}  // namespace combat
