#pragma once

#include "combat/aim/PathTankGunController.h"
#include "data/settings/GameSettings.h"
#include "match/GameService.h"

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "services/tutorial/ITutorialService.h"

namespace combat {

class BotPathTankController;

/// A bot's gun, on the client that owns the bot: it keeps to the nearest living enemy for ten seconds at a time,
/// aims at its hull with a slow sway up and down, and fires when its barrel's line comes near, standing or, a few times,
/// on the move. Each shot leaves within seven tenths of the spread. In the tutorial it aims beside the target, low,
/// in front and behind in turn.
class BotPathTankGunController final : public PathTankGunController {
public:
    TL_OWN_FRAME_STEPS(BotPathTankGunController)

    static constexpr double RetargetSeconds = 10;
    static constexpr float FireDistance = 15;

    void UpdateTargets() override;
    void GetRandomTargetPoint() override;
    /// The nearest living tank of the other side, or none.
    engine::GameObject* FindNewTarget() const;
    engine::GameObject* Target() const { return _targetTrackerTransform.getOrNull(); }
    int FireCountOnMoving() const { return fireCountOnMoving; }
    /// Which of the tutorial's three misses comes next: 0 low, 1 in front, 2 behind.
    int MissOrder() const { return _missOrder; }
    /// Where the gun aims at `target` at game time `now`: above it with the sway, and beside it by the miss
    /// `missOrder` when `tutorial` is set.
    static engine::vec3 AimPoint(const engine::Transform& target, double now, bool tutorial, int missOrder);

protected:
    void onAppInitialized() override;
    void onDestroy() override;
    void update() override;
    void lateUpdate() override { UpdateTowerAfterTankRotation(); }

private:
    void InputAI();
    bool InPlay() const;

    engine::Ref<BotPathTankController> _botPathTankController;
    int fireCountOnMoving = 0;
    int _missOrder = 0;
    engine::Ref<engine::GameObject> _targetTrackerTransform;
    double _lastTargetFindTime = -1e9;
    framework::Inject<data::GameSettings> gameSettings{this};
    framework::Inject<data::IPlayerDataService> _playerData{this};
    framework::Inject<services::ITutorialService> _tutorialService{this};
};

}  // namespace combat
