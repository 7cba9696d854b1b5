#pragma once

#include "combat/damage/TankDamageHandler.h"

namespace combat {

/// A bot's tank: it stops the bot when it dies and answers the debug kill of enemy tanks.
class BotTankDamageHandler final : public TankDamageHandler {
public:
    /// The debug kill: the tank's own hit points, with itself as the source.
    void KillBotTank();

    bool isBot() const override { return true; }
    void OnEnterCapturePoint(std::int32_t ownerId, float captureSeconds) override;

protected:
    void onAppInitialized() override;
    void Die() override;

private:
    void OnKillEnemyTankCheat(framework::NotificationType type, const framework::NotificationParams& params);
};

}  // namespace combat
