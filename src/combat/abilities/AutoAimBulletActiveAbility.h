#pragma once

#include "combat/abilities/WeaponActiveAbility.h"

#include <cstdint>
#include <string>

namespace combat {

class AutoAimBulletActiveSettings final : public SpecialShellSettings {
public:
    void describe(engine::Fields& fields) override;

    /// Seconds of straight flight.
    float forwardTimer = 2;
    /// Units.
    float searchingRadius = 40;
    /// Degrees a second.
    float rotateSpeed = 90;
};

/// Fires one shell that flies straight a moment, then seeks the nearest enemy.
class AutoAimBulletActiveAbility final : public WeaponActiveAbility {
public:
    TL_OWN_FRAME_STEPS(AutoAimBulletActiveAbility)

    float forwardTimer = 2;
    float searchingRadius = 40;
    float rotateSpeed = 90;

protected:
    void WriteShellData(SpecialBulletParams& shell) override;
};

}  // namespace combat
