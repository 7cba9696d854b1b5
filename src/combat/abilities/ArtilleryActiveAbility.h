#pragma once

#include "combat/abilities/WeaponActiveAbility.h"
#include "combat/effects/EffectTypes.h"

#include <cstdint>
#include <string>

namespace combat {

class ArtilleryActiveSettings final : public SpecialShellSettings {
public:
    void describe(engine::Fields& fields) override;

    EffectTypes markerEffect = EffectTypes::StandartShot;
    std::string artilleryBulletPrefab{};
    /// Units a second.
    float artilleryBulletSpeed = 100;
    float damageRadius = 10;
    float minDamageMod = 0.5f;
    /// The rain's radius.
    float strikeRadius = 40;
    /// Seconds.
    float minDelayTime = 4;
    /// Seconds.
    float maxDelayTime = 6;
    /// Shells.
    std::int32_t strikeCount = 5;
};

/// Fires one marker shell; where it lands, shells rain from the sky after a delay.
class ArtilleryActiveAbility final : public WeaponActiveAbility {
public:
    TL_OWN_FRAME_STEPS(ArtilleryActiveAbility)

    EffectTypes markerEffect = EffectTypes::StandartShot;
    std::string artilleryBulletPrefab{};
    float artilleryBulletSpeed = 100;
    float damageRadius = 10;
    float minDamageMod = 0.5f;
    float strikeRadius = 40;
    float minDelayTime = 4;
    float maxDelayTime = 6;
    std::int32_t strikeCount = 5;

protected:
    void WriteShellData(SpecialBulletParams& shell) override;
};

}  // namespace combat
