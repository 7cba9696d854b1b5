#pragma once

#include "combat/effects/EffectTypes.h"
#include "combat/weapons/BaseBulletMotor.h"

#include <string>

namespace combat {

/// The artillery's marker shell: where it lands it raises a marker, and shells fall from the sky around it at
/// random delays. Special data: damage radius, minimum damage modifier, strike radius, minimum and maximum delay,
/// strike count, shell template, shell speed, marker effect.
class ArtilleryMarkerBulletMotor final : public BaseBulletMotor {
public:
    TL_OWN_FRAME_STEPS(ArtilleryMarkerBulletMotor)

    /// The spawn data of one falling shell.
    protocol::ValueList ShellData(float childLifeTime) const;

protected:
    void Explose() override;

private:
    engine::Routine Strike();
    void ReadMarkerData();
    void CreateShell(engine::vec3 position, float childLifeTime);

    float _damageRadius = 10;
    float _minDamageMod = 0.5f;
    float _strikeRadius = 40;
    float _minDelayTime = 4;
    float _maxDelayTime = 6;
    int _strikeCount = 5;
    std::string _artilleryBulletPrefab = "AreaBullet";
    float _artilleryBulletSpeed = 100;
    int _markerEffect = static_cast<int>(EffectTypes::ArteliryMark);
    int _idEffect = -1;
};

}  // namespace combat
