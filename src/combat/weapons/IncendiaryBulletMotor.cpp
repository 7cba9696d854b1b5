/*
 * Turns a hit into lasting damage: it reads the shell's special data by position, shows the hit
 * and hands the burn to the target's PathTankController; a target without one is left alone.
 */
#include "combat/weapons/IncendiaryBulletMotor.h"

#include "combat/tank/PathTankController.h"
#include "combat/weapons/BaseBulletAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace combat {

TL_COMPONENT(IncendiaryBulletMotor);

void IncendiaryBulletMotor::OnDamagedTarget(engine::GameObject& target, int damage) {
    auto* drive = target.getComponent<PathTankController>();
    if (!drive) return;
    const float duration = std::clamp(SpecialFloat(0, 0), 0.0f, PathTankController::kMaxTimedEffectSeconds);
    const float factor = SpecialFloat(1, 0);
    ShowHit(_hitPosition, SpecialInt(2, -1));
    // Halves go to the even neighbour, and a tick costs at least 1: factor 0.25 on damage 10 is
    // 2.5, so 2; factor 0 still gives 1.
    const int perTick = std::max(static_cast<int>(engine::RoundHalfEven(factor * static_cast<float>(damage))), 1);
    const int burning = SpecialInt(3, static_cast<int>(EffectTypes::TankBurn));
    // The cast drops the fraction, so 2.9 seconds burn as 2; an effect outside the enum's range
    // becomes kind 0.
    drive->AddDamageOverTime(static_cast<int>(duration), perTick, burning >= 0 && burning < kEffectTypeCount ? burning : 0,
                             _ownerViewId);
}

}  // namespace combat
