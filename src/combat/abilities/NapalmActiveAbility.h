#pragma once

#include "combat/abilities/WeaponActiveAbility.h"
#include "combat/effects/EffectTypes.h"

#include <cstdint>
#include <string>

namespace combat {

class NapalmShotActiveSettings final : public SpecialShellSettings {
public:
    void describe(engine::Fields& fields) override;

    EffectTypes effectHit = EffectTypes::StandartShot;
    EffectTypes effectNapalm = EffectTypes::StandartShot;
    /// Units.
    float radius = 10;
    /// Burns, one a second.
    std::int32_t damageCount = 0;
};

/// Fires one shell that leaves a pool of fire burning whoever stands in it.
class NapalmActiveAbility final : public WeaponActiveAbility {
public:
    TL_OWN_FRAME_STEPS(NapalmActiveAbility)

    EffectTypes effectHit = EffectTypes::StandartShot;
    EffectTypes effectNapalm = EffectTypes::StandartShot;
    float radius = 10;
    std::int32_t damageCount = 0;

protected:
    void WriteShellData(SpecialBulletParams& shell) override;
};

}  // namespace combat
