#pragma once

#include "combat/abilities/WeaponActiveAbility.h"
#include "combat/effects/EffectTypes.h"

#include <cstdint>
#include <string>

namespace combat {

class IncendiaryShotActiveSettings final : public SpecialShellSettings {
public:
    void describe(engine::Fields& fields) override;

    EffectTypes effectOnTankHit = EffectTypes::StandartShot;
    EffectTypes effectIncendiary = EffectTypes::StandartShot;
    /// Share of the shot's damage burnt each second.
    float damageModOverTime = 0;
};

/// Fires one shell that sets the tank it hits burning; the ability itself is active for no time.
class IncendiaryShotActiveAbility final : public WeaponActiveAbility {
public:
    TL_OWN_FRAME_STEPS(IncendiaryShotActiveAbility)

    EffectTypes effectOnTankHit = EffectTypes::StandartShot;
    EffectTypes effectIncendiary = EffectTypes::StandartShot;
    float damageModOverTime = 0;

protected:
    void WriteShellData(SpecialBulletParams& shell) override;
};

}  // namespace combat
