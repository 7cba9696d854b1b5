#pragma once

#include "combat/effects/EffectTypes.h"
#include "engine/core/Math.h"
#include "framework/core/DIRelayBehaviour.h"

namespace combat {

/// The look of a bullet: its trail on every client, and its explosion, which the owner sends to all.
class BaseBulletAnimation final : public framework::DIRelayBehaviour {
public:
    TL_OWN_FRAME_STEPS(BaseBulletAnimation)

    void describe(engine::Fields& fields) override;

    /// The explosion on a tank or elsewhere, shown on every client.
    void Explose(engine::vec3 position, bool isTank);
    void Explose(engine::vec3 position, EffectTypes effect);

    EffectTypes shotEffectType = EffectTypes::StandartExplosion;
    EffectTypes shotEffectTypeOnTank = EffectTypes::StandartExplosion;
    bool useTrail = false;
    EffectTypes trailEffectType = EffectTypes::StandartTrail;

protected:
    /// The trail follows the bullet and, once it is gone, fades where it ended.
    void start() override;

private:
    int _trailFxId = -1;
};

}  // namespace combat
