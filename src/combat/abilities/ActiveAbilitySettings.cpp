/*
 * Ties the kind, timers and code of an ability's settings to the names that settings files use.
 */
#include "combat/abilities/ActiveAbilitySettings.h"

namespace combat {

TL_SETTINGS(ActiveAbilitySettings);

void ActiveAbilitySettings::describe(engine::Fields& fields) {
    fields.add("abilityType", abilityType);
    fields.add("reloadTime", reloadTime);
    fields.add("durationTime", durationTime);
    fields.add("code", code);
}

}  // namespace combat
