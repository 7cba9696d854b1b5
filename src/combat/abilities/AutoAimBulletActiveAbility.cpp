/*
 * Prepares a homing shell by copying its flight settings to the ability and packing them into the
 * shell's data. They are told apart by position alone: straight-flight time, search radius,
 * turning speed.
 */
#include "combat/abilities/AutoAimBulletActiveAbility.h"

#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(AutoAimBulletActiveAbility);
TL_SETTINGS(AutoAimBulletActiveSettings);

void AutoAimBulletActiveSettings::describe(engine::Fields& fields) {
    SpecialShellSettings::describe(fields);
    fields.add("forwardTimer", forwardTimer);
    fields.add("searchingRadius", searchingRadius);
    fields.add("rotateSpeed", rotateSpeed);
}

void AutoAimBulletActiveAbility::WriteShellData(SpecialBulletParams& shell) {
    const auto* own = SettingsAs<AutoAimBulletActiveSettings>();
    // With no settings of this class, the shell's data is left as it came.
    if (!own) return;
    forwardTimer = own->forwardTimer;
    searchingRadius = own->searchingRadius;
    rotateSpeed = own->rotateSpeed;
    shell.data = protocol::ValueList{forwardTimer, searchingRadius, rotateSpeed};
}

}  // namespace combat
