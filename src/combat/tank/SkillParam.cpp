/*
 * Sums skill modifiers and converts them between a SkillParam list, a flat list of floats (id,
 * add, mul for each skill) and the protocol rows of spawn data. FromSpawnValue() flattens the rows
 * and leaves the grouping to ConvertToParams().
 */
#include "combat/tank/SkillParam.h"

#include <cmath>

namespace combat {

SkillSums SkillParam::CalcValue(const std::vector<SkillParam>& skills, SkillType type) {
    SkillSums sums;
    for (const SkillParam& skill : skills)
        if (skill.idSkill == static_cast<int>(type)) {
            sums.add += skill.addParam;
            // The sum starts at 1 and shares add up instead of compounding: 0.1 and 0.2 give 1.3,
            // not 1.32.
            sums.mul += skill.mulParam;
        }
    return sums;
}

std::optional<std::vector<SkillParam>> SkillParam::ConvertToParams(const std::vector<float>& flat) {
    // An empty list passes and gives an empty result, not nullopt.
    if (flat.size() % ParamCount != 0) return std::nullopt;
    std::vector<SkillParam> skills;
    for (std::size_t i = 0; i < flat.size(); i += ParamCount)
        skills.push_back({static_cast<int>(flat[i]), flat[i + 1], flat[i + 2]});
    return skills;
}

std::vector<float> SkillParam::ConvertToObjects(const std::vector<SkillParam>& skills) {
    std::vector<float> flat;
    for (const SkillParam& skill : skills)
        flat.insert(flat.end(), {static_cast<float>(skill.idSkill), skill.addParam, skill.mulParam});
    return flat;
}

std::vector<SkillParam> SkillParam::FromSpawnValue(const protocol::Value* value) {
    const auto* rows = value ? value->get<protocol::ObjectArray>() : nullptr;
    if (!rows) return {};
    std::vector<float> flat;
    // Row borders are dropped, so a skill may even span two rows.
    for (const protocol::ValueList& row : *rows)
        for (const protocol::Value& number : row) {
            if (const auto* f = number.get<float>())
                flat.push_back(*f);
            else if (const auto* i = number.get<std::int32_t>())
                flat.push_back(static_cast<float>(*i));
            else
                return {};
            // One infinite or NaN number rejects the whole list, not just its skill.
            if (!std::isfinite(flat.back())) return {};
        }
    return ConvertToParams(flat).value_or(std::vector<SkillParam>{});
}

}  // namespace combat
