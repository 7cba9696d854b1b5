#pragma once

#include "combat/effects/EffectTypes.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace combat {

class BaseWeaponMotor;

/// The look of a shot at the weapon's muzzle.
class BaseWeaponAnimation final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(BaseWeaponAnimation)

    void describe(engine::Fields& fields) override { fields.add("shotEffectType", shotEffectType); }

    /// Shows the shot's effect at the muzzle of the main or the special shot, on this client.
    void Fire(bool main);

    EffectTypes shotEffectType = EffectTypes::StandartShot;

private:
    mutable engine::Ref<BaseWeaponMotor> _baseWeaponMotor;
};

}  // namespace combat
