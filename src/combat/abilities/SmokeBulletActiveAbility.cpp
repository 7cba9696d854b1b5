/*
 * Registers a shell ability whose settings add no fields to SpecialShellSettings; the firing is
 * inherited from WeaponActiveAbility.
 */
#include "combat/abilities/SmokeBulletActiveAbility.h"

#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(SmokeBulletActiveAbility);
TL_SETTINGS(SmokeBulletActiveSettings);

void SmokeBulletActiveSettings::describe(engine::Fields& fields) { SpecialShellSettings::describe(fields); }

}  // namespace combat
