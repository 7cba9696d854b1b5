#include "data/gamedb/SkillTables.h"

#include "data/core/TextForm.h"
#include "data/gamedb/DBManager.h"

#include <cmath>

namespace data {

const std::vector<ColumnDef>& SkillTreeRecord::Columns() {
    using R = SkillTreeRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &R::id),
        Column("idItem", &R::idItem),
        Column("code", &R::code),
        Column("playerLevel", &R::playerLevel),
        Column("spentMBT", &R::spentMBT),
        Column("spentLight", &R::spentLight),
        Column("spentDestroyer", &R::spentDestroyer),
        Column("skillCostProgress", &R::skillCostProgress),
        Column("moneyCostProgress", &R::moneyCostProgress),
        Column("maxSkillLevel", &R::maxSkillLevel),
        Column("idTankType", &R::idTankType),
        Column("useMinBranchValue", &R::useMinBrachValue),
    };
    return columns;
}

const std::vector<ColumnDef>& SkillRecord::Columns() {
    using R = SkillRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &R::id),
        Column("idSkillTree", &R::idSkillTree),
        Column("startValue", &R::startValue),
        Column("stepValue", &R::stepValue),
        Column("idSkillProgressType", &R::idSkillProgressType),
        Column("idSkillApplyType", &R::idSkillApplyType),
        Column("idSkillType", &R::idSkillType),
        Column("idSkillShowType", &R::skillShowType),
    };
    return columns;
}

const std::vector<ColumnDef>& SkillTreeConditionRecord::Columns() {
    using R = SkillTreeConditionRecord;
    static const std::vector<ColumnDef> columns = {Column("id", &R::id), Column("idSkillTree", &R::idSkillTree),
                                                   Column("idTankType", &R::idTankType)};
    return columns;
}

namespace {
int ScaledCost(float progress, int level, int base) {
    const float factor = std::max(1.0f, std::pow(progress, static_cast<float>(level)));
    return RoundToInt(factor * static_cast<float>(base));
}
}  // namespace

int SkillTreeRecord::GetSkillPointCost(int skillLevel) const {
    const auto* table = static_cast<const SkillTreeTable*>(parentTable());
    const ItemRecord* item = table->Context()->game->itemTable->GetRecordById(idItem);
    return item ? std::max(1, ScaledCost(skillCostProgress, skillLevel, item->cardCost)) : -1;
}

int SkillTreeRecord::GetMoneyCost(int skillLevel) const {
    const auto* table = static_cast<const SkillTreeTable*>(parentTable());
    const ItemRecord* item = table->Context()->game->itemTable->GetRecordById(idItem);
    return item ? std::max(1, ScaledCost(moneyCostProgress, skillLevel, item->cost)) : -1;
}

SkillTreeRecord* SkillTreeTable::GetRecordByCode(const std::string& code) const {
    for (SkillTreeRecord& tree : Rows())
        if (tree.code == code) return &tree;
    return nullptr;
}

SkillTreeRecord* SkillTreeTable::GetRecordByIdItem(int idItem) const {
    for (SkillTreeRecord& tree : Rows())
        if (tree.idItem == idItem) return &tree;
    return nullptr;
}

float SkillRecord::GetValue(int skillLevel) const {
    if (skillLevel <= 0) return 0;
    float value = 0;
    const float steps = static_cast<float>(skillLevel - 1);
    switch (static_cast<SkillProgressTypes>(idSkillProgressType)) {
        case SkillProgressTypes::Additive: value = startValue + stepValue * steps; break;
        case SkillProgressTypes::Multiply: value = startValue * std::pow(stepValue, steps); break;
        default: return 0;
    }
    return RoundHalfEven(value * 1000.0f) / 1000.0f;
}

std::string SkillRecord::GetStringValue(int skillLevel) const {
    const float v = GetValue(skillLevel);
    switch (static_cast<SkillShowTypes>(skillShowType)) {
        case SkillShowTypes::Percent: return "+" + std::to_string(RoundToInt(v * 100.0f)) + "%";
        case SkillShowTypes::Simple: return "+" + text::FromFloat(v);
    }
    return {};
}

std::vector<SkillRecord*> SkillTable::GetRecordsBySkillTree(int idSkillTree) const {
    std::vector<SkillRecord*> out;
    for (SkillRecord& skill : Rows())
        if (skill.idSkillTree == idSkillTree) out.push_back(&skill);
    return out;
}

std::vector<SkillTreeConditionRecord*> SkillTreeConditionTable::GetRecordsByIdSkillTree(int idSkillTree) const {
    std::vector<SkillTreeConditionRecord*> out;
    for (SkillTreeConditionRecord& row : Rows())
        if (row.idSkillTree == idSkillTree) out.push_back(&row);
    return out;
}

SkillParam SkillParam::From(const SkillRecord& skill, int level) {
    SkillParam param;
    param.idSkill = skill.idSkillType;
    const float value = skill.GetValue(level);
    if (static_cast<SkillProgressTypes>(skill.idSkillApplyType) == SkillProgressTypes::Multiply)
        param.mulParam = value;
    else
        param.addParam = value;
    return param;
}

}  // namespace data
