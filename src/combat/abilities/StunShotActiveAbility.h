#pragma once

#include "combat/abilities/WeaponActiveAbility.h"
#include "combat/effects/EffectTypes.h"

#include <cstdint>
#include <string>

namespace combat {

class StunShotActiveSettings final : public SpecialShellSettings {
public:
    void describe(engine::Fields& fields) override;

    EffectTypes effectOnTankHit = EffectTypes::StandartShot;
    EffectTypes effectStun = EffectTypes::StandartShot;
};

/// Fires one shell that stuns the tank it hits; the ability itself is active for no time.
class StunShotActiveAbility final : public WeaponActiveAbility {
public:
    TL_OWN_FRAME_STEPS(StunShotActiveAbility)

    EffectTypes effectOnTankHit = EffectTypes::StandartShot;
    EffectTypes effectStun = EffectTypes::StandartShot;

protected:
    void WriteShellData(SpecialBulletParams& shell) override;
};

}  // namespace combat
