/*
 * Trades movement for firepower: activation blocks the tank's drive and raises the damage factor
 * of its weapons. Setup finds both controllers among the parents, and each is skipped if it is
 * gone. Deactivation resets only the weapons, since the block was given its length when it
 * started.
 */
#include "combat/abilities/StationaryModeActiveAbility.h"

#include "combat/tank/PathTankController.h"
#include "combat/weapons/BaseWeaponController.h"
#include "data/services/DBDataService.h"
#include "match/GameService.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(StationaryModeActiveAbility);
TL_SETTINGS(StationaryModeActiveSettings);

void StationaryModeActiveSettings::describe(engine::Fields& fields) {
    ActiveAbilitySettings::describe(fields);
    fields.add("effectType", effectType);
    fields.add("damageMod", damageMod);
}

void StationaryModeActiveAbility::InitSettings(std::shared_ptr<ActiveAbilitySettings> settings) {
    // Must run first: it stores the settings that SettingsAs reads below.
    BaseActiveAbility::InitSettings(std::move(settings));
    if (const auto* own = SettingsAs<StationaryModeActiveSettings>()) {
        damageMod = own->damageMod;
        effectType = own->effectType;
    }
    _pathTankController = gameObject().getComponentInParent<PathTankController>();
    _weaponController = gameObject().getComponentInParent<BaseWeaponController>();
}

void StationaryModeActiveAbility::OnAbilityActivate() {
    if (PathTankController* drive = _pathTankController.getOrNull())
        drive->AddBlockController(durationTime, true, static_cast<int>(effectType));
    // One factor for the whole weapon controller: with a damageMod of 5, a shot of 100 damage
    // deals 500.
    if (BaseWeaponController* weapons = _weaponController.getOrNull()) weapons->globalDamageMod = damageMod;
}

void StationaryModeActiveAbility::OnAbilityDeactivate() {
    if (BaseWeaponController* weapons = _weaponController.getOrNull()) weapons->globalDamageMod = 1;
}

}  // namespace combat
