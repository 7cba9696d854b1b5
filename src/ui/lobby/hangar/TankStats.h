#pragma once

#include "data/gamedb/SkillTables.h"

#include <optional>
#include <string>
#include <vector>

namespace data {
class IDBDataService;
class TankRecord;
class TankUpgradeRecord;
class WeaponRecord;
}  // namespace data

namespace ui::hangar {

/// A value with its gain to the next level, in the green of an upgrade: "120<color=#00B226FF>+8</color>".
std::string WithGain(int value, int gain);

/// One stat row of a tank view before it is shown: the name's text id, the value, whether it shows the upgrade
/// colour, and the bonus of the player's skills, if any.
struct TankStatRow {
    std::string nameId;
    std::string value;
    bool upgradeColor = false;
    std::optional<std::string> bonus;
};

/// A tank at one level, as the views show it; `next` and `nextWeapon` are null when no preview is shown.
struct TankLevelView {
    const data::TankRecord* tank = nullptr;
    const data::TankUpgradeRecord* level = nullptr;
    const data::WeaponRecord* weapon = nullptr;
    const data::TankUpgradeRecord* next = nullptr;
    const data::WeaponRecord* nextWeapon = nullptr;
};

/// How the power row is worked out: the info dialog counts the skills in the power and its gain; the hangar's panel
/// shows the gain without them and the skills' part as the row's bonus.
enum class PowerRowForm { WithSkills, SkillsAsBonus };

/// The skill sums of one kind: a base b becomes b × mul + add.
struct SkillSum {
    float add = 0;
    float mul = 1;
    /// A kind counts when it adds something or multiplies by more than 1.
    bool counts() const;
};
SkillSum SumOf(const std::vector<data::SkillParam>& skills, data::SkillType type);

/// The five rows of a tank view (power, damage, hit points, rate of fire, speed), with the upgrade preview when
/// `view.next` is set and the bonuses of `skills`, the player's skills for the tank's class.
std::vector<TankStatRow> InfoStatRows(const data::IDBDataService& db, const TankLevelView& view,
                                      const std::vector<data::SkillParam>& skills, PowerRowForm form);

/// The three rows of the upgrade result (power, damage, hit points): the previous level's values with the gain
/// to `current`, or the current values alone when there is no previous level.
std::vector<TankStatRow> UpgradeResultRows(const data::IDBDataService& db, const data::TankRecord& tank,
                                           const data::TankUpgradeRecord& current, const data::WeaponRecord& currentWeapon,
                                           const data::TankUpgradeRecord* previous, const data::WeaponRecord* previousWeapon);

}  // namespace ui::hangar
