#pragma once

#include "combat/abilities/WeaponActiveAbility.h"

#include <cstdint>
#include <string>

namespace combat {

class SmokeBulletActiveSettings final : public SpecialShellSettings {
public:
    void describe(engine::Fields& fields) override;
};

/// Fires one shell that bursts into a cloud of smoke that hides what is behind it.
class SmokeBulletActiveAbility final : public WeaponActiveAbility {
public:
    TL_OWN_FRAME_STEPS(SmokeBulletActiveAbility)
};

}  // namespace combat
