#pragma once

#include "data/gamedb/DBTable.h"
#include "data/gamedb/Economy.h"

#include <string>
#include <vector>

namespace data {

/// The 19 skill effects.
enum class SkillType : std::int32_t {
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
inline constexpr int kSkillTypeCount = 19;

enum class SkillProgressTypes : std::int32_t { Additive = 0, Multiply = 1 };
enum class SkillShowTypes : std::int32_t { Simple = 0, Percent = 1 };

class SkillTreeRecord : public DBRecord {
public:
    std::int32_t idItem = 0;
    std::string code;
    std::int32_t playerLevel = 0;
    std::int32_t spentMBT = 0;
    std::int32_t spentLight = 0;
    std::int32_t spentDestroyer = 0;
    float skillCostProgress = 0;
    float moneyCostProgress = 0;
    std::int32_t maxSkillLevel = 0;
    std::int32_t idTankType = 0;
    /// A branch tree: its level follows the weakest ordinary tree of its class.
    bool useMinBrachValue = false;
    TankTypes TankType() const { return static_cast<TankTypes>(idTankType); }
    /// Skill points for the level after `skillLevel`; −1 when the tree's item is missing.
    int GetSkillPointCost(int skillLevel) const;
    int GetMoneyCost(int skillLevel) const;
    static const std::vector<ColumnDef>& Columns();
};

class SkillTreeTable final : public GameTable<SkillTreeRecord> {
public:
    SkillTreeTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "SkillTree") {}
    SkillTreeRecord* GetRecordByCode(const std::string& code) const;
    SkillTreeRecord* GetRecordByIdItem(int idItem) const;
};

class SkillRecord : public DBRecord {
public:
    std::int32_t idSkillTree = 0;
    float startValue = 0;
    float stepValue = 0;
    std::int32_t idSkillProgressType = 0;
    std::int32_t idSkillApplyType = 0;
    std::int32_t idSkillType = 0;
    std::int32_t skillShowType = 0;
    float GetValue(int skillLevel) const;
    std::string GetStringValue(int skillLevel) const;
    static const std::vector<ColumnDef>& Columns();
};

class SkillTable final : public GameTable<SkillRecord> {
public:
    SkillTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "Skill") {}
    std::vector<SkillRecord*> GetRecordsBySkillTree(int idSkillTree) const;
};

class SkillTreeConditionRecord : public DBRecord {
public:
    std::int32_t idSkillTree = 0;
    std::int32_t idTankType = 0;
    TankTypes TankType() const { return static_cast<TankTypes>(idTankType); }
    static const std::vector<ColumnDef>& Columns();
};

class SkillTreeConditionTable final : public GameTable<SkillTreeConditionRecord> {
public:
    SkillTreeConditionTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "SkillTreeCondition") {}
    std::vector<SkillTreeConditionRecord*> GetRecordsByIdSkillTree(int idSkillTree) const;
};

/// A raised skill tree: its id and level.
struct SkillTreeParam {
    int idSkillTree = 0;
    int level = 0;
};

/// One skill modifier of a tank: an addition or a multiplier increment.
struct SkillParam {
    int idSkill = 0;
    float addParam = 0;
    float mulParam = 0;
    static SkillParam From(const SkillRecord& skill, int level);
};

}  // namespace data
