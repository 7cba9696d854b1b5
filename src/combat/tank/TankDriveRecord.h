#pragma once

#include "combat/tank/SkillParam.h"
#include "engine/core/Fields.h"

#include <vector>

namespace combat {

/// The driving figures of one tank upgrade, as the game database's upgrade record holds them.
struct TankDriveRecord {
    float speed = 30;               ///< km/h
    float rotationSpeed = 60;       ///< hull turning; 60 gives 69 degrees a second
    float towerRotationSpeed = 40;  ///< turret, degrees a second
    float engineTorque = 15000;     ///< newton metres a wheel
    float backwardSpeedPercent = 0.5f;
    float autoBreakDelay = 1;  ///< seconds of coasting after the stick is let go

    void describe(engine::Fields& fields);
};

/// What the drive takes from its record and its skills.
struct TankDriveStats {
    float maxSpeed = 60;
    float engineTorque = 15000;
    float brakeTorque = 15000;
    float backwardSpeedPercent = 1;
    float changeDirectionSpeed = 45;
    float rotationSpeed = 60;
    float towerRotationSpeed = 40;
    float autoBreakDelay = 1;

    /// The one place where a tank's record and skills become its drive's numbers. `changeDirectionSpeed` is the
    /// template's own turn-around rate, which only the turning skill changes.
    static TankDriveStats From(const TankDriveRecord& record, const std::vector<SkillParam>& skills, float changeDirectionSpeed);
};

/// Share of the engine's torque at `speed`: all of it at rest, easing to none at `maxSpeed` and beyond.
float EngineTorqueFactor(float speed, float maxSpeed);

}  // namespace combat
