/*
 * Registers a shell ability whose settings add no fields to SpecialShellSettings; the firing is
 * inherited from WeaponActiveAbility.
 */
#include "combat/abilities/ThroughShotActiveAbility.h"

#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(ThroughShotActiveAbility);
TL_SETTINGS(ThroughShotActiveSettings);

void ThroughShotActiveSettings::describe(engine::Fields& fields) { SpecialShellSettings::describe(fields); }

}  // namespace combat
