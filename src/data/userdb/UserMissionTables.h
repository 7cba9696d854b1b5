#pragma once

#include "data/gamedb/MissionTables.h"
#include "data/userdb/WriteableDBTable2.h"

#include <vector>

namespace data {

class MissionRecord;
class MissionTargetRecord;

class UserMissionRecord : public WriteableDBRecord {
public:
    std::int32_t idGroup = 0;
    std::int32_t idMission = 0;
    DateTime dateBegin;
    DateTime dateEnd;
    /// Stamps the end date once.
    void CloseMission();
    static const std::vector<ColumnDef>& Columns();
};

/// The player's current mission of each group, with local-time dates.
class UserMissionTable final : public WriteableTable<UserMissionRecord> {
public:
    explicit UserMissionTable(UserDBManager& manager) : WriteableTable(manager, "UserMission", true) {}

    bool AddMissionFromGroup(int idMissionGroup, DateTime start);
    MissionRecord* GetMissionByGroup(int idMissionGroup) const;
    UserMissionRecord* GetRecordByIdMission(int idMission) const;
    UserMissionRecord* GetRecordByGroup(int idMissionGroup) const;
    bool IsMissionActive(int idMission) const;
    bool IsMissionActiveByGroup(int idMissionGroup) const;
    bool IsMissionCompleteByGroup(int idMissionGroup) const;
    /// Seconds to the group's begin date (negative once begun); 0 without a mission.
    double GetTimeToNextMission(int idMissionGroup) const;
    int ViewRewardIdChest(int idMissionGroup) const;
    int TakeRewardIdChest(int idMissionGroup);
    /// Closes the mission when its targets are reached: one frame later through the application's routines, or
    /// at once when no application host is set.
    void CheckForComplete(int idMission);
    void MissionComplete(int idMission);
    void RemoveRecord(int id, int idMission);

private:
    int CountReachedTargets(int idMission, int& targetRows) const;
};

class UserMissionTargetRecord : public WriteableDBRecord {
public:
    std::int32_t idMission = 0;
    std::int32_t idMissionTarget = 0;
    std::int32_t completeParam = 0;
    std::int32_t targetType = 0;
    static const std::vector<ColumnDef>& Columns();
};

class UserMissionTargetTable final : public WriteableTable<UserMissionTargetRecord> {
public:
    explicit UserMissionTargetTable(UserDBManager& manager) : WriteableTable(manager, "UserMissionTarget", true) {}
    void AddTargetToMission(int idMission, const MissionTargetRecord& target);
    std::vector<UserMissionTargetRecord*> GetMissionTargets(int idMission) const;
    void AddTargetType(MissionTargetTypes type, int count);
};

}  // namespace data
