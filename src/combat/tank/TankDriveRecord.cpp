/*
 * Combines an upgrade's record with the tank's skills into drive numbers, and shapes how torque
 * fades with speed. From() changes top speed, reverse share and turn-around rate by their skill
 * sums and copies the other figures.
 */
#include "combat/tank/TankDriveRecord.h"

#include "engine/core/Math.h"

#include <algorithm>

namespace combat {

void TankDriveRecord::describe(engine::Fields& fields) {
    fields.add("speed", speed);
    fields.add("rotationSpeed", rotationSpeed);
    fields.add("towerRotationSpeed", towerRotationSpeed);
    fields.add("engineTorque", engineTorque);
    fields.add("backwardSpeedPercent", backwardSpeedPercent);
    fields.add("autoBreakDelay", autoBreakDelay);
}

TankDriveStats TankDriveStats::From(const TankDriveRecord& record, const std::vector<SkillParam>& skills,
                                    float changeDirectionSpeed) {
    const SkillSums moving = SkillParam::CalcValue(skills, SkillType::IncMovingSpeed);
    const SkillSums turning = SkillParam::CalcValue(skills, SkillType::IncTurningSpeed);
    const SkillSums reverse = SkillParam::CalcValue(skills, SkillType::IncReverseSpeed);
    TankDriveStats stats;
    // Rounds to a whole number, with ties going to the even one: 30 × 1.25 = 37.5 gives 38, while
    // 32.5 gives 32.
    stats.maxSpeed = engine::RoundHalfEven(record.speed * moving.mul + moving.add);
    stats.engineTorque = record.engineTorque;
    stats.brakeTorque = record.engineTorque;
    stats.backwardSpeedPercent = record.backwardSpeedPercent * reverse.mul + reverse.add;
    stats.changeDirectionSpeed = changeDirectionSpeed * turning.mul + turning.add;
    stats.rotationSpeed = record.rotationSpeed;
    stats.towerRotationSpeed = record.towerRotationSpeed;
    stats.autoBreakDelay = record.autoBreakDelay;
    return stats;
}

float EngineTorqueFactor(float speed, float maxSpeed) {
    // Keeps the division below from meeting a zero or negative top speed.
    if (maxSpeed <= 0) return 0;
    const float t = std::clamp(speed / maxSpeed, 0.0f, 1.0f);
    // A falling S-curve: a quarter of top speed leaves about 0.84, half leaves 0.5. Negative
    // speeds clamp to 0 and get full torque.
    return 1 - 3 * t * t + 2 * t * t * t;
}

}  // namespace combat
