#pragma once

#include "combat/abilities/BaseActiveAbility.h"
#include "combat/weapons/SpecialBulletParams.h"

#include "engine/core/Ref.h"

namespace combat {

class BaseWeaponController;
class PathTankGunController;

/// The settings of a kind that fires one special shell.
class SpecialShellSettings : public ActiveAbilitySettings {
public:
    void describe(engine::Fields& fields) override;

    SpecialBulletParams specialBullet;
};

/// An ability that fires one special shell through the tank's weapon. A shell that uses the main reload waits
/// for the gun and shows the gun's reload while that is the longer.
class WeaponActiveAbility : public BaseActiveAbility {
public:
    void InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) override;
    bool CanActivateAbility() const override;
    float GetReloadingProgress() const override;

    const SpecialBulletParams* SpecialBullet() const { return _specialBullet; }

protected:
    void OnAbilityActivate() override;
    /// Writes the kind's values into its shell; the shell is the settings asset's, shared by every tank.
    virtual void WriteShellData(SpecialBulletParams& shell) { (void)shell; }

    engine::Ref<BaseWeaponController> _baseWeaponController;
    SpecialBulletParams* _specialBullet = nullptr;
    engine::Ref<PathTankGunController> _pathTankGunController;
};

}  // namespace combat
