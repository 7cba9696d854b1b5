#pragma once

#include "combat/damage/TankDamageHandler.h"
#include "services/tutorial/TutorialSettings.h"

namespace combat {

/// A bot's tank: it stops the bot when it dies and answers the debug kill of enemy tanks. In the tutorial's battles
/// it is weaker: the first battle's bot has the tutorial's hit points, a later battle's 100 fewer than its record.
class BotTankDamageHandler final : public TankDamageHandler {
public:
    TL_OWN_FRAME_STEPS(BotTankDamageHandler)

    /// The debug kill: the tank's own hit points, with itself as the source.
    void KillBotTank();

    /// Hit points taken from bots in the tutorial's later battles.
    static constexpr std::int32_t TutorialHitPointsLess = 100;

    bool isBot() const override { return true; }
    void OnEnterCapturePoint(std::int32_t ownerId, float captureSeconds) override;

protected:
    void onAppInitialized() override;
    void Die() override;
    void Init() override;

private:
    void OnKillEnemyTankCheat(framework::NotificationType type, const framework::NotificationParams& params);

    framework::Inject<services::TutorialSettings> _tutorialSettings{this};
};

}  // namespace combat
