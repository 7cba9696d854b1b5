/*
 * Plays a bullet's effects through ManagerFX: a trail from the start when enabled, and an
 * explosion whose kind either depends on whether a tank was hit or is given by the caller. Without
 * a ManagerFX instance nothing is shown.
 */
#include "combat/weapons/BaseBulletAnimation.h"

#include "combat/effects/ManagerFX.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(BaseBulletAnimation);

void BaseBulletAnimation::describe(engine::Fields& fields) {
    fields.add("shotEffectType", shotEffectType);
    fields.add("shotEffectTypeOnTank", shotEffectTypeOnTank);
    fields.add("useTrail", useTrail);
    fields.add("trailEffectType", trailEffectType);
}

void BaseBulletAnimation::start() {
    if (!useTrail) return;
    if (ManagerFX* effects = ManagerFX::Instance())
        _trailFxId = effects->PlayEffect(trailEffectType, transform().position(), engine::vec3(0), relayViewId(), true);
}

void BaseBulletAnimation::Explose(engine::vec3 position, bool isTank) {
    // Both forms end in the overload below, so a kind picked here plays just like one passed in.
    Explose(position, isTank ? shotEffectTypeOnTank : shotEffectType);
}

void BaseBulletAnimation::Explose(engine::vec3 position, EffectTypes effect) {
    if (ManagerFX* effects = ManagerFX::Instance()) effects->PlayEffect(effect, position, engine::vec3(0));
}

}  // namespace combat
