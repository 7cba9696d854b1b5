/*
 * Blocks the controls of a tank that was hit, for a time read from the shell's special data; the
 * damage amount plays no part, and a target without a PathTankController is left alone.
 */
#include "combat/weapons/StunBulletMotor.h"

#include "combat/tank/PathTankController.h"
#include "combat/weapons/BaseBulletAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace combat {

TL_COMPONENT(StunBulletMotor);

void StunBulletMotor::OnDamagedTarget(engine::GameObject& target, int damage) {
    (void)damage;
    auto* drive = target.getComponent<PathTankController>();
    if (!drive) return;
    // Clamped at both ends: a negative duration becomes 0 and a long one stops at
    // kMaxTimedEffectSeconds.
    const float duration = std::clamp(SpecialFloat(0, 0), 0.0f, PathTankController::kMaxTimedEffectSeconds);
    ShowHit(_hitPosition, SpecialInt(1, -1));
    const int stun = SpecialInt(2, static_cast<int>(EffectTypes::StunShot));
    drive->AddBlockController(duration, true, stun >= 0 && stun < kEffectTypeCount ? stun : 0);
}

}  // namespace combat
