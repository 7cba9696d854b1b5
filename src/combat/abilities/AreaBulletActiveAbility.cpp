/*
 * Fires a shell with a blast: its settings add two blast values, which are copied to the ability
 * and packed into the shell's data, radius first and edge share second.
 */
#include "combat/abilities/AreaBulletActiveAbility.h"

#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(AreaBulletActiveAbility);
TL_SETTINGS(AreaBulletActiveSettings);

void AreaBulletActiveSettings::describe(engine::Fields& fields) {
    SpecialShellSettings::describe(fields);
    fields.add("damageRadius", damageRadius);
    fields.add("minDamageMod", minDamageMod);
}

void AreaBulletActiveAbility::WriteShellData(SpecialBulletParams& shell) {
    const auto* own = SettingsAs<AreaBulletActiveSettings>();
    // Without settings of this class, the shell's data stays untouched.
    if (!own) return;
    damageRadius = own->damageRadius;
    minDamageMod = own->minDamageMod;
    shell.data = protocol::ValueList{damageRadius, minDamageMod};
}

}  // namespace combat
