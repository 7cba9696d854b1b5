#pragma once

#include "combat/weapons/BaseBulletMotor.h"

namespace combat {

/// A stun shell: a tank it hits loses its controls for a while and shows it.
/// Special data: duration (seconds), hit effect, stun effect.
class StunBulletMotor final : public BaseBulletMotor {
public:
    TL_OWN_FRAME_STEPS(StunBulletMotor)

protected:
    void OnDamagedTarget(engine::GameObject& target, int damage) override;
};

}  // namespace combat
