#pragma once

#include "combat/weapons/BaseBulletMotor.h"

namespace combat {

/// An incendiary shell: a tank it hits burns for a while, a share of the hit each second.
/// Special data: duration (seconds), damage-over-time factor, hit effect, burning effect.
class IncendiaryBulletMotor final : public BaseBulletMotor {
public:
    TL_OWN_FRAME_STEPS(IncendiaryBulletMotor)

protected:
    void OnDamagedTarget(engine::GameObject& target, int damage) override;
};

}  // namespace combat
