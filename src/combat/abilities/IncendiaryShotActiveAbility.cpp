/*
 * Packs the burn's length, its damage share and two effects into the special shell that
 * WeaponActiveAbility fires.
 */
#include "combat/abilities/IncendiaryShotActiveAbility.h"

#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(IncendiaryShotActiveAbility);
TL_SETTINGS(IncendiaryShotActiveSettings);

void IncendiaryShotActiveSettings::describe(engine::Fields& fields) {
    SpecialShellSettings::describe(fields);
    fields.add("effectOnTankHit", effectOnTankHit);
    fields.add("effectIncendiary", effectIncendiary);
    fields.add("damageModOverTime", damageModOverTime);
}

void IncendiaryShotActiveAbility::WriteShellData(SpecialBulletParams& shell) {
    const auto* own = SettingsAs<IncendiaryShotActiveSettings>();
    if (!own) return;
    effectOnTankHit = own->effectOnTankHit;
    effectIncendiary = own->effectIncendiary;
    damageModOverTime = own->damageModOverTime;
    // The values carry no names, so their order is part of the format.
    shell.data = protocol::ValueList{durationTime, damageModOverTime, static_cast<std::int32_t>(effectOnTankHit),
                                     static_cast<std::int32_t>(effectIncendiary)};
    // The duration now travels with the shell, so the ability's own active time becomes 0. Done
    // before the list is built, this would send a burn of 0.
    durationTime = 0;
}

}  // namespace combat
