/*
 * Fires one special shell through the tank's weapon controller when the ability activates. Setup
 * takes the shell from the settings asset, lets the derived kind write its values into it and
 * caches its prefab. A shell on the main reload also ties readiness and the progress shown to the
 * primary weapon.
 */
#include "combat/abilities/WeaponActiveAbility.h"

#include "combat/aim/PathTankGunController.h"
#include "combat/weapons/BaseWeaponController.h"
#include "combat/weapons/BaseWeaponMotor.h"

#include "data/services/DBDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/core/GameObject.h"
#include "framework/audio/SoundService.h"

namespace combat {

void SpecialShellSettings::describe(engine::Fields& fields) {
    ActiveAbilitySettings::describe(fields);
    fields.add("specialBullet", specialBullet);
}

void WeaponActiveAbility::InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) {
    BaseActiveAbility::InitSettings(std::move(settings));
    _baseWeaponController = gameObject().getComponentInParent<BaseWeaponController>();
    _pathTankGunController = gameObject().getComponentInParent<PathTankGunController>();
    auto* shellSettings = SettingsAs<SpecialShellSettings>();
    if (!shellSettings) return;
    // Points into the asset, which stays alive because the ability holds a share of it.
    _specialBullet = &shellSettings->specialBullet;
    // Needs the base setup done, since the kinds read the settings and durationTime here.
    WriteShellData(*_specialBullet);
    if (!_specialBullet->bulletPrefab.empty())
        BaseWeaponMotor::CacheBullet(BaseWeaponMotor::GetFullBulletName(_specialBullet->bulletPrefab));
}

bool WeaponActiveAbility::CanActivateAbility() const {
    if (!BaseActiveAbility::CanActivateAbility()) return false;
    const BaseWeaponController* weapons = _baseWeaponController.getOrNull();
    return !(_specialBullet && _specialBullet->useMainReload && weapons && weapons->IsReloading(WeaponActivationTypes::Primary));
}

float WeaponActiveAbility::GetReloadingProgress() const {
    const BaseWeaponController* weapons = _baseWeaponController.getOrNull();
    // The longer wait is shown: with 1 second left here and 3 on the gun, the gun's progress
    // counts; with 5 left here, the ability's own does. The gun's value runs the other way, so
    // 0.25 is returned as 0.75.
    if (_specialBullet && _specialBullet->useMainReload && weapons && weapons->IsReloading(WeaponActivationTypes::Primary) &&
        GetReloadingRemainedTime() <= weapons->GetRemainedTime(WeaponActivationTypes::Primary))
        return 1 - weapons->GetReloadingProgress(WeaponActivationTypes::Primary);
    return BaseActiveAbility::GetReloadingProgress();
}

void WeaponActiveAbility::OnAbilityActivate() {
    BaseWeaponController* weapons = _baseWeaponController.getOrNull();
    if (!weapons || !_specialBullet) return;
    // Set before each shot, so that one activation asks for one shell.
    _specialBullet->count = 1;
    if (PathTankGunController* gun = _pathTankGunController.getOrNull()) gun->GetRandomTargetPoint();
    weapons->FireSpecialBullet(*_specialBullet);
}

}  // namespace combat
