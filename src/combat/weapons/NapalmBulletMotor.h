#pragma once

#include "combat/weapons/BaseBulletMotor.h"

namespace combat {

/// A napalm shell: where it lands it leaves a pool of fire that burns whoever stands in it, of either side, once
/// a second. Special data: radius, tick count, hit effect, napalm effect.
class NapalmBulletMotor final : public BaseBulletMotor {
public:
    TL_OWN_FRAME_STEPS(NapalmBulletMotor)

protected:
    void Explose() override;

private:
    engine::Routine Burn();
    void Tick();

    float _radius = 10;
    int _count = 0;
    int _effectHit = 0;
    int _effectNapalm = 0;
};

}  // namespace combat
