/*
 * Turns tank, weapon and skill records into rows of text without touching any widget. InfoStatRows
 * first writes the plain values, then replaces the first three with value and gain when a next
 * level is previewed, and last adds the skill bonuses. UpgradeResultRows makes the same comparison
 * backwards, from the previous level to the current one. Rows are addressed by index throughout,
 * so their order must not change.
 */
#include "ui/lobby/hangar/TankStats.h"

#include "data/gamedb/TankTables.h"
#include "data/services/DBDataService.h"

#include <fmt/format.h>

#include <cmath>

namespace ui::hangar {

namespace {

using data::SkillType;

constexpr float kUnity = 1.0f;

/// "+{0:F1}" of a bonus taken up to the next tenth.
std::string TenthsUp(float value) { return fmt::format("+{:.1f}", std::ceil(value * 10) / 10); }

// Any type without a skill of its own falls back to the general damage skill. InfoStatRows
// therefore leaves out All before calling, or the general skill would be counted twice.
SkillType ClassDamageSkill(data::TankTypes type) {
    switch (type) {
        case data::TankTypes::MBT: return SkillType::IncDamageToMBT;
        case data::TankTypes::Light: return SkillType::IncDamageToLight;
        case data::TankTypes::TankDestroyer: return SkillType::IncDamageToTD;
        default: return SkillType::IncDamage;
    }
}

}  // namespace

// The plus sign is part of the text, so a gain of 0 still prints as "+0".
std::string WithGain(int value, int gain) { return fmt::format("{}<color=#00B226FF>+{}</color>", value, gain); }

// A multiplier of 0.9 alone does not count, so its row gets no bonus; together with an addend of 2
// the kind counts and the 0.9 enters the result too.
bool SkillSum::counts() const { return add != 0 || std::fabs(mul) > kUnity; }

SkillSum SumOf(const std::vector<data::SkillParam>& skills, SkillType type) {
    SkillSum sum;
    for (const data::SkillParam& skill : skills)
        if (skill.idSkill == static_cast<int>(type)) {
            sum.add += skill.addParam;
            // Multipliers are added to a start of 1, not multiplied together: two skills of 0.25
            // give 1.5. With no matching skill the sum stays at add 0 and mul 1, which does not
            // count.
            sum.mul += skill.mulParam;
        }
    return sum;
}

std::vector<TankStatRow> InfoStatRows(const data::IDBDataService& db, const TankLevelView& view,
                                      const std::vector<data::SkillParam>& skills, PowerRowForm form) {
    // The tank, level and weapon must be set by the caller; only the two next pointers may be
    // null.
    const data::TankRecord& tank = *view.tank;
    const data::TankUpgradeRecord& level = *view.level;
    const data::WeaponRecord& weapon = *view.weapon;
    // Both are needed, because the gains in power and damage read the next weapon as well as the
    // next level.
    const bool preview = view.next && view.nextWeapon;
    const int power = db.GetTankPower(level, weapon, tank);
    const float rate = weapon.GetRateOfFire();

    std::vector<TankStatRow> rows(5);
    rows[0] = {"ids_tank_power", fmt::format("{}", power), preview, std::nullopt};
    rows[1] = {"ids_damage", fmt::format("{}", weapon.damage), preview, std::nullopt};
    rows[2] = {"ids_hit_points", fmt::format("{}", level.hitPoints), preview, std::nullopt};
    rows[3] = {"ids_rate_of_fire", fmt::format("{:.0f}", rate), false, std::nullopt};
    rows[4] = {"ids_tank_speed", fmt::format("{}", level.speed), false, std::nullopt};

    if (preview) {
        if (form == PowerRowForm::WithSkills) {
            rows[0].value = WithGain(power, db.GetTankPower(*view.next, *view.nextWeapon, tank) - power);
        } else {
            // Value and gain both leave the skills out here, since their share goes into the row's
            // bonus below.
            const int plain = db.GetTankPowerWithoutSkills(level, weapon, tank);
            rows[0].value = WithGain(plain, db.GetTankPowerWithoutSkills(*view.next, *view.nextWeapon, tank) - plain);
        }
        rows[1].value = WithGain(weapon.damage, view.nextWeapon->damage - weapon.damage);
        rows[2].value = WithGain(level.hitPoints, view.next->hitPoints - level.hitPoints);
    }

    if (form == PowerRowForm::SkillsAsBonus) {
        const int skillPower = db.GetTankPowerForSkills(level, weapon, tank);
        if (skillPower >= 1) rows[0].bonus = fmt::format("+{}", skillPower);
    }
    // The damage bonus counts the general skill and the one against the tank's own class.
    float damageBonus = 0;
    const float damage = static_cast<float>(weapon.damage);
    // For a damage of 100, a general skill with add 5 and mul 1.25 gives 5 + 0.25 × 100 = 30; a
    // class skill with mul 1.125 then adds 12.5, and the row shows "+42.5".
    if (const SkillSum all = SumOf(skills, SkillType::IncDamage); all.counts()) damageBonus += all.add + (all.mul - 1) * damage;
    if (tank.TankType() != data::TankTypes::All)
        if (const SkillSum own = SumOf(skills, ClassDamageSkill(tank.TankType())); own.counts())
            damageBonus += own.add + (own.mul - 1) * damage;
    if (damageBonus > 0) rows[1].bonus = TenthsUp(damageBonus);
    // Rounded to the nearest whole number, unlike the tenths taken upwards in the other skill
    // rows: 850 hit points with mul 1.125 give 106.25, shown as "+106".
    if (const SkillSum hp = SumOf(skills, SkillType::IncHitPoints); hp.counts())
        rows[2].bonus = fmt::format("+{:.0f}", hp.add + (hp.mul - 1) * static_cast<float>(level.hitPoints));
    if (const SkillSum delay = SumOf(skills, SkillType::DecDelayBetweenShots); delay.counts())
        rows[3].bonus = TenthsUp(delay.add + rate * (delay.mul - 1));
    if (const SkillSum speed = SumOf(skills, SkillType::IncMovingSpeed); speed.counts())
        rows[4].bonus = TenthsUp(speed.add + level.speed * (speed.mul - 1));
    return rows;
}

std::vector<TankStatRow> UpgradeResultRows(const data::IDBDataService& db, const data::TankRecord& tank,
                                           const data::TankUpgradeRecord& current, const data::WeaponRecord& currentWeapon,
                                           const data::TankUpgradeRecord* previous, const data::WeaponRecord* previousWeapon) {
    const int power = db.GetTankPower(current, currentWeapon, tank);
    std::vector<TankStatRow> rows{{"ids_tank_power", fmt::format("{}", power), false, std::nullopt},
                                  {"ids_damage", fmt::format("{}", currentWeapon.damage), false, std::nullopt},
                                  {"ids_hit_points", fmt::format("{}", current.hitPoints), false, std::nullopt}};
    if (previous && previousWeapon) {
        const int before = db.GetTankPower(*previous, *previousWeapon, tank);
        // The base is the earlier level: a rise from 120 to 128 shows 120 with a gain of 8.
        rows[0].value = WithGain(before, power - before);
        rows[1].value = WithGain(previousWeapon->damage, currentWeapon.damage - previousWeapon->damage);
        rows[2].value = WithGain(previous->hitPoints, current.hitPoints - previous->hitPoints);
    }
    return rows;
}

}  // namespace ui::hangar
