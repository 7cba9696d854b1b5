#pragma once

#include "combat/weapons/BaseBulletMotor.h"

#include <vector>

namespace combat {

class BaseDamageHandler;
class BaseDamageZone;

/// The through-shot: it flies its whole life through walls and tanks alike, and bursts on each enemy it passes,
/// once per damage handler.
class TroughBulletMotor final : public BaseBulletMotor {
public:
    TL_OWN_FRAME_STEPS(TroughBulletMotor)

protected:
    void CheckForTarget() override;

private:
    engine::Routine ExploseAt(engine::Ref<BaseDamageZone> zone, engine::vec3 point, float delay);

    std::vector<engine::Ref<BaseDamageHandler>> _findedDamageHandler;
};

}  // namespace combat
