#pragma once

#include "data/gamedb/SkillTables.h"
#include "protocol/Value.h"

#include <optional>
#include <vector>

namespace combat {

/// The skill kinds bought in the skill trees: the game database's, whose value is the skill record's type column.
using SkillType = data::SkillType;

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
    /// The skills of a tank's spawn data (value 3): an object array of numbers, as one flat row or as rows of
    /// three. None, anything else, or numbers that do not make whole skills count as no skills.
    static std::vector<SkillParam> FromSpawnValue(const protocol::Value* value);
};

}  // namespace combat
