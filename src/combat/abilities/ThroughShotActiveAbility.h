#pragma once

#include "combat/abilities/WeaponActiveAbility.h"

#include <cstdint>
#include <string>

namespace combat {

class ThroughShotActiveSettings final : public SpecialShellSettings {
public:
    void describe(engine::Fields& fields) override;
};

/// Fires one shell that passes through walls and hits every tank on its way.
class ThroughShotActiveAbility final : public WeaponActiveAbility {
public:
    TL_OWN_FRAME_STEPS(ThroughShotActiveAbility)
};

}  // namespace combat
