/*
 * Packs the stun's length and two effects into the special shell that WeaponActiveAbility fires.
 */
#include "combat/abilities/StunShotActiveAbility.h"

#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(StunShotActiveAbility);
TL_SETTINGS(StunShotActiveSettings);

void StunShotActiveSettings::describe(engine::Fields& fields) {
    SpecialShellSettings::describe(fields);
    fields.add("effectOnTankHit", effectOnTankHit);
    fields.add("effectStun", effectStun);
}

void StunShotActiveAbility::WriteShellData(SpecialBulletParams& shell) {
    const auto* own = SettingsAs<StunShotActiveSettings>();
    if (!own) return;
    effectOnTankHit = own->effectOnTankHit;
    effectStun = own->effectStun;
    shell.data =
        protocol::ValueList{durationTime, static_cast<std::int32_t>(effectOnTankHit), static_cast<std::int32_t>(effectStun)};
    // Cleared only after the list has taken the stun's length; the ability itself then has no
    // active time left to run.
    durationTime = 0;
}

}  // namespace combat
