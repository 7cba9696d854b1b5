/*
 * Packs the fire pool's radius, number of burns and two effects into the special shell that
 * WeaponActiveAbility fires.
 */
#include "combat/abilities/NapalmActiveAbility.h"

#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(NapalmActiveAbility);
TL_SETTINGS(NapalmShotActiveSettings);

void NapalmShotActiveSettings::describe(engine::Fields& fields) {
    SpecialShellSettings::describe(fields);
    fields.add("effectHit", effectHit);
    fields.add("effectNapalm", effectNapalm);
    fields.add("radius", radius);
    fields.add("damageCount", damageCount);
}

void NapalmActiveAbility::WriteShellData(SpecialBulletParams& shell) {
    const auto* own = SettingsAs<NapalmShotActiveSettings>();
    if (!own) return;
    effectHit = own->effectHit;
    effectNapalm = own->effectNapalm;
    radius = own->radius;
    damageCount = own->damageCount;
    shell.data =
        protocol::ValueList{radius, damageCount, static_cast<std::int32_t>(effectHit), static_cast<std::int32_t>(effectNapalm)};
    // One more than the number of burns, which come one a second: a damageCount of 5 gives a
    // lifeTime of 6.
    shell.lifeTime = static_cast<float>(damageCount) + 1;
}

}  // namespace combat
