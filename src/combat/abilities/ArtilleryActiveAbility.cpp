/*
 * Prepares the marker shell of an artillery strike. The strike's settings are read from the asset,
 * mirrored in the ability's own fields and packed into the shell, so the shell itself carries what
 * the later rain needs.
 */
#include "combat/abilities/ArtilleryActiveAbility.h"

#include "engine/core/TypeRegistry.h"

namespace combat {

TL_COMPONENT(ArtilleryActiveAbility);
TL_SETTINGS(ArtilleryActiveSettings);

void ArtilleryActiveSettings::describe(engine::Fields& fields) {
    SpecialShellSettings::describe(fields);
    fields.add("markerEffect", markerEffect);
    fields.add("artilleryBulletPrefab", artilleryBulletPrefab);
    fields.add("artilleryBulletSpeed", artilleryBulletSpeed);
    fields.add("damageRadius", damageRadius);
    fields.add("minDamageMod", minDamageMod);
    fields.add("strikeRadius", strikeRadius);
    fields.add("minDelayTime", minDelayTime);
    fields.add("maxDelayTime", maxDelayTime);
    fields.add("strikeCount", strikeCount);
}

void ArtilleryActiveAbility::WriteShellData(SpecialBulletParams& shell) {
    const auto* own = SettingsAs<ArtilleryActiveSettings>();
    if (!own) return;
    markerEffect = own->markerEffect;
    artilleryBulletPrefab = own->artilleryBulletPrefab;
    artilleryBulletSpeed = own->artilleryBulletSpeed;
    damageRadius = own->damageRadius;
    minDamageMod = own->minDamageMod;
    strikeRadius = own->strikeRadius;
    minDelayTime = own->minDelayTime;
    maxDelayTime = own->maxDelayTime;
    strikeCount = own->strikeCount;
    // The values have no names, only positions, so changing their order changes their meaning for
    // the reader. The effect travels as a plain 32-bit integer.
    shell.data = protocol::ValueList{damageRadius,          minDamageMod,         strikeRadius,
                                     minDelayTime,          maxDelayTime,         strikeCount,
                                     artilleryBulletPrefab, artilleryBulletSpeed, static_cast<std::int32_t>(markerEffect)};
    // One second longer than the longest delay: with a maximum of 6, the shell's lifetime is 7.
    shell.lifeTime = maxDelayTime + 1;
}

}  // namespace combat
