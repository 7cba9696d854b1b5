#pragma once

#include "combat/abilities/WeaponActiveAbility.h"

#include <string>

namespace combat {

class AutoTurretActiveSettings final : public SpecialShellSettings {
public:
    void describe(engine::Fields& fields) override;

    /// The turret template "Modules/<turretPrefab>/<turretPrefab>".
    std::string turretPrefab;
    std::string weaponPrefab;
    /// Degrees off its target within which the turret fires.
    float spreadAngle = 2;
    /// Seconds between the turret's shots.
    float shootDelay = 0.33f;
};

/// Sets down a turret beside the tank that fights on its own for a while, then goes.
class AutoTurretActiveAbility final : public BaseActiveAbility {
public:
    TL_OWN_FRAME_STEPS(AutoTurretActiveAbility)

    static constexpr float DropHeight = 3;

    void InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) override;

    std::string turretPrefab;
    std::string weaponPrefab;
    float spreadAngle = 2;
    float shootDelay = 0.33f;

protected:
    void OnAbilityActivate() override;
    void OnAbilityDeactivate() override;

private:
    std::int32_t _turretViewId = 0;
};

}  // namespace combat
