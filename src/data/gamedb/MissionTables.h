/*
 * Declares the rows and tables of the missions: a group gathers missions, and a mission has
 * targets and a chest per player rank. Rows refer to each other by plain integer ids, which
 * nothing here checks. Each table passes false for loadFromDisk and overrides LoadTestData, so its
 * rows come from the folder in kFolder, and Load must run before a lookup can find anything.
 */
#pragma once

#include "data/gamedb/DBTable.h"

#include <string>
#include <vector>

namespace data {

// A missing or non-integer member in the asset reads as 0, so such a group counts as Daily.
enum class MissionPeriodTypes : std::int32_t { Daily = 0 };
enum class MissionTargetTypes : std::int32_t { PlayRound = 0 };

class MissionGroupRecord : public DBRecord {
public:
    std::string code;
    std::int32_t idMissionPeriodType = 0;
    static const std::vector<ColumnDef>& Columns();
};

class MissionRecord : public DBRecord {
public:
    std::string code;
    std::int32_t idMissionGroup = 0;
    std::string name;
    std::string description;
    // Relative to the other missions of the same group, not a percentage.
    std::int32_t weight = 0;
    static const std::vector<ColumnDef>& Columns();
};

class MissionTargetRecord : public DBRecord {
public:
    std::int32_t idMission = 0;
    std::int32_t idMissionTargetType = 0;
    std::string description;
    std::int32_t param = 0;
    static const std::vector<ColumnDef>& Columns();
};

// Ties one chest to one mission at one rank, so a mission normally has several rows.
class MissionRewardRecord : public DBRecord {
public:
    std::int32_t idMission = 0;
    std::int32_t idPlayerRank = 0;
    // Read from the asset as a plain number, while idMission is resolved through a link.
    std::int32_t idChest = 0;
    static const std::vector<ColumnDef>& Columns();
};

/// The four mission tables are built from the assets under "Settings/DB/", loaded in name order: the group and
/// mission rows are numbered by load position, and the links carry the `id` field of the asset they name.
class MissionGroupTable final : public GameTable<MissionGroupRecord> {
public:
    static constexpr const char* kFolder = "Settings/DB/MissionGroups";
    MissionGroupTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "MissionGroup", false) {}

protected:
    void LoadTestData() override;
};

class MissionTable final : public GameTable<MissionRecord> {
public:
    static constexpr const char* kFolder = "Settings/DB/Missions";
    MissionTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "Mission", false) {}
    // Returns null when the group has no missions, so check the result before use.
    MissionRecord* GetRandomRecordByGroup(int idMissionGroup) const;

protected:
    void LoadTestData() override;
};

class MissionTargetTable final : public GameTable<MissionTargetRecord> {
public:
    static constexpr const char* kFolder = "Settings/DB/MissionTargets";
    MissionTargetTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "MissionTarget", false) {}
    std::vector<MissionTargetRecord*> GetMissionTargets(int idMission) const;

protected:
    void LoadTestData() override;
};

class MissionRewardTable final : public GameTable<MissionRewardRecord> {
public:
    static constexpr const char* kFolder = "Settings/DB/MissionRewards";
    MissionRewardTable(DataContext& context, SQLiteDB2* database) : GameTable(context, database, "MissionReward", false) {}
    MissionRewardRecord* GetReward(int idMission, int idPlayerRank) const;

protected:
    void LoadTestData() override;
};

}  // namespace data
