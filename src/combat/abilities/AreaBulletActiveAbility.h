#pragma once

#include "combat/abilities/WeaponActiveAbility.h"

#include <cstdint>
#include <string>

namespace combat {

class AreaBulletActiveSettings final : public SpecialShellSettings {
public:
    void describe(engine::Fields& fields) override;

    /// Blast radius, units.
    float damageRadius = 10;
    /// Share of the damage at the edge.
    float minDamageMod = 0.5f;
};

/// Fires one shell whose blast hurts every tank within its radius, less towards the edge.
class AreaBulletActiveAbility final : public WeaponActiveAbility {
public:
    TL_OWN_FRAME_STEPS(AreaBulletActiveAbility)

    float damageRadius = 10;
    float minDamageMod = 0.5f;

protected:
    void WriteShellData(SpecialBulletParams& shell) override;
};

}  // namespace combat
