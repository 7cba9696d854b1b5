#pragma once

#include <optional>
#include <vector>

namespace combat {

/// The skill kinds bought in the skill trees; the value is the skill record's type column.
enum class SkillType {
    IncHitPoints = 0,
    IncMovingSpeed = 1,
    IncTurningSpeed = 2,
    IncReverseSpeed = 3,
    IncAccuracySpeed = 4,
    DecMaxSpread = 5,
    DecMinSpread = 6,
    IncDamageToLight = 7,
    IncDamageToTD = 8,
    IncDamageToMBT = 9,
    IncDamage = 10,
    IncArmor = 11,
    IncCriticalChanse = 12,
    IgnoreArmor = 13,
    DecIncomingDamageDuringPointCapture = 14,
    DecDelayBetweenShots = 15,
    IncDamageDuringPointCapture = 16,
    ChanseIgnoreIncomingDamage = 17,
    DecAbilityReloadTime = 18,
};

/// The two sums of one skill kind: a base value b becomes b × mul + add (or its inverse, by the rule of the kind).
struct SkillSums {
    float add = 0;
    float mul = 1;
};

/// One skill's modifier as a tank carries it into battle.
struct SkillParam {
    static constexpr int ParamCount = 3;

    int idSkill = 0;
    float addParam = 0;
    float mulParam = 0;

    /// Sums every member of `skills` of one kind; with none the sums change nothing.
    static SkillSums CalcValue(const std::vector<SkillParam>& skills, SkillType type);
    /// Rebuilds a list from its flat form of three numbers a skill; none when the length is not a multiple of 3.
    static std::optional<std::vector<SkillParam>> ConvertToParams(const std::vector<float>& flat);
    static std::vector<float> ConvertToObjects(const std::vector<SkillParam>& skills);
};

}  // namespace combat
