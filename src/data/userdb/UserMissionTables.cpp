/*
 * Runs the player's missions: a random mission of a group becomes a row with a begin date, and
 * each of its targets becomes a progress row in a second table. Game events arrive through
 * AddTargetType, which advances the matching progress rows and lets the mission table close a
 * mission whose targets are reached. Taking the reward of a daily mission removes its rows and
 * draws the next one. The two tables are linked by mission id and reach each other through the
 * manager, so both must exist before missions are added or advanced.
 */
#include "data/userdb/UserMissionTables.h"

#include "data/core/TextForm.h"
#include "data/gamedb/DBManager.h"
#include "data/userdb/UserDBManager.h"

#include "engine/core/Component.h"

namespace data {

const std::vector<ColumnDef>& UserMissionRecord::Columns() {
    using R = UserMissionRecord;
    // The field dateEnd is stored under the column name "endBegin". Data already saved uses that
    // name, so the two must stay paired as they are.
    static const std::vector<ColumnDef> columns = {Column("id", &R::id), Column("idGroup", &R::idGroup),
                                                   Column("idMission", &R::idMission), Column("dateBegin", &R::dateBegin),
                                                   Column("endBegin", &R::dateEnd)};
    return columns;
}

const std::vector<ColumnDef>& UserMissionTargetRecord::Columns() {
    using R = UserMissionTargetRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &R::id), Column("idMission", &R::idMission), Column("idMissionTarget", &R::idMissionTarget),
        Column("completeParam", &R::completeParam), Column("targetType", &R::targetType)};
    return columns;
}

// The cast holds only for a record that belongs to a UserMissionTable. The mission is closed by
// its id, so the table looks the row up again.
void UserMissionRecord::CloseMission() { static_cast<UserMissionTable*>(parentTable())->MissionComplete(idMission); }

// Returns false and adds nothing when the group yields no mission. The start may lie in the
// future, in which case the mission exists but is not yet active.
bool UserMissionTable::AddMissionFromGroup(int idMissionGroup, DateTime start) {
    DBManager& game = *_manager.context().game;
    const MissionRecord* mission = game.missionTable->GetRandomRecordByGroup(idMissionGroup);
    if (!mission) return false;
    UserMissionRecord& row = MakeNew();
    row.idGroup = idMissionGroup;
    row.idMission = mission->id;
    row.dateBegin = start;
    // An unset end date marks the mission as open, and MissionComplete relies on this to stamp it
    // only once.
    row.dateEnd = DateTime::Unset();
    row.Save();
    for (const MissionTargetRecord* target : game.missionTargetTable->GetMissionTargets(mission->id))
        _manager.userMissionTargetTable->AddTargetToMission(mission->id, *target);
    return true;
}

UserMissionRecord* UserMissionTable::GetRecordByGroup(int idMissionGroup) const {
    for (UserMissionRecord& row : Rows())
        if (row.idGroup == idMissionGroup) return &row;
    return nullptr;
}

UserMissionRecord* UserMissionTable::GetRecordByIdMission(int idMission) const {
    for (UserMissionRecord& row : Rows())
        if (row.idMission == idMission) return &row;
    return nullptr;
}

MissionRecord* UserMissionTable::GetMissionByGroup(int idMissionGroup) const {
    const UserMissionRecord* row = GetRecordByGroup(idMissionGroup);
    return row ? _manager.context().game->missionTable->GetRecordById(row->idMission) : nullptr;
}

// Both ends are inclusive, and an open mission has no upper limit. A mission that begins tomorrow
// is present but inactive today.
bool UserMissionTable::IsMissionActive(int idMission) const {
    const UserMissionRecord* row = GetRecordByIdMission(idMission);
    if (!row) return false;
    const DateTime now = _manager.LocalNow();
    if (now < row->dateBegin) return false;
    return row->dateEnd.IsUnset() || now <= row->dateEnd;
}

bool UserMissionTable::IsMissionActiveByGroup(int idMissionGroup) const {
    const UserMissionRecord* row = GetRecordByGroup(idMissionGroup);
    return row && IsMissionActive(row->idMission);
}

// Compares each progress row with the game's target of the same id and counts those at or above
// the required value. The number of rows goes out through targetRows, and a row whose target is
// not in the game data is included there but not counted as reached.
int UserMissionTable::CountReachedTargets(int idMission, int& targetRows) const {
    const auto rows = _manager.userMissionTargetTable->GetMissionTargets(idMission);
    const auto targets = _manager.context().game->missionTargetTable->GetMissionTargets(idMission);
    targetRows = static_cast<int>(rows.size());
    int reached = 0;
    for (const UserMissionTargetRecord* row : rows)
        for (const MissionTargetRecord* target : targets)
            if (target->id == row->idMissionTarget && row->completeParam >= target->param) {
                ++reached;
                break;
            }
    return reached;
}

bool UserMissionTable::IsMissionCompleteByGroup(int idMissionGroup) const {
    const MissionRecord* mission = GetMissionByGroup(idMissionGroup);
    if (!mission) return false;
    int rows = 0;
    return CountReachedTargets(mission->id, rows) >= rows;
}

double UserMissionTable::GetTimeToNextMission(int idMissionGroup) const {
    const UserMissionRecord* row = GetRecordByGroup(idMissionGroup);
    return row ? SecondsBetween(_manager.LocalNow(), row->dateBegin) : 0;
}

// The chest depends on the player's rank at the time of the call, so it can change while the
// mission is running. The result is 0 when there is no mission, user or reward.
int UserMissionTable::ViewRewardIdChest(int idMissionGroup) const {
    const MissionRecord* mission = GetMissionByGroup(idMissionGroup);
    if (!mission || !_manager.user) return 0;
    const MissionRewardRecord* reward =
        _manager.context().game->missionRewardTable->GetReward(mission->id, _manager.user->Current().playerRank);
    return reward ? reward->idChest : 0;
}

int UserMissionTable::TakeRewardIdChest(int idMissionGroup) {
    const MissionRecord* mission = GetMissionByGroup(idMissionGroup);
    UserMissionRecord* row = mission ? GetRecordByIdMission(mission->id) : nullptr;
    if (!mission || !row) return 0;
    // The chest must be read before the row is replaced, because it is looked up through the
    // group's current mission.
    const int chest = ViewRewardIdChest(idMissionGroup);
    const MissionGroupRecord* group = _manager.context().game->missionGroupTable->GetRecordById(idMissionGroup);
    if (!group || group->idMissionPeriodType != static_cast<int>(MissionPeriodTypes::Daily)) return chest;
    const DateTime now = _manager.LocalNow();
    // Days of the year are compared, not dates.
    const bool beganToday = row->dateBegin.DayOfYear() == now.DayOfYear();
    RemoveRecord(row->id, mission->id);
    // A daily mission begun at 09:00 and rewarded at 18:00 the same day is followed by one that
    // starts at the next midnight. If it began on an earlier day, the next one starts at once. The
    // old rows have to be gone first: the draw may pick the same mission again, and removal by
    // mission id would then delete the new targets as well.
    AddMissionFromGroup(idMissionGroup, beganToday ? now.Date().AddDays(1) : now);
    return chest;
}

void UserMissionTable::CheckForComplete(int idMission) {
    int rows = 0;
    if (CountReachedTargets(idMission, rows) < rows) return;
    if (engine::Component* host = _manager.ApplicationHost()) {
        // The table and the id are parameters and not captures, because a coroutine copies its
        // parameters into its own frame, while captures would vanish with the lambda object.
        auto later = [](UserMissionTable* table, int id) -> engine::Routine {
            co_await engine::nextFrame();
            table->MissionComplete(id);
        };
        host->startRoutine(later(this, idMission), "UserMissionTable.MissionCompleteWithDelay");
    } else {
        MissionComplete(idMission);
    }
}

// Repeated calls are harmless to the date: two progress updates in one frame may both schedule a
// close, and the second finds the end date set and returns.
void UserMissionTable::MissionComplete(int idMission) {
    UserMissionRecord* row = GetRecordByIdMission(idMission);
    if (!row || !row->dateEnd.IsUnset()) return;
    row->dateEnd = _manager.LocalNow();
    row->Save();
}

void UserMissionTable::RemoveRecord(int id, int idMission) {
    // GetMissionTargets returns a separate list of pointers, so deleting the rows does not disturb
    // a walk over the table itself.
    for (UserMissionTargetRecord* target : _manager.userMissionTargetTable->GetMissionTargets(idMission)) target->Delete();
    DeleteObject(id);
}

void UserMissionTargetTable::AddTargetToMission(int idMission, const MissionTargetRecord& target) {
    UserMissionTargetRecord& row = MakeNew();
    row.idMission = idMission;
    row.idMissionTarget = target.id;
    // The type is copied from the game's target so that AddTargetType can select rows without
    // looking each target up.
    row.targetType = target.idMissionTargetType;
    row.completeParam = 0;
    row.Save();
}

std::vector<UserMissionTargetRecord*> UserMissionTargetTable::GetMissionTargets(int idMission) const {
    std::vector<UserMissionTargetRecord*> out;
    for (UserMissionTargetRecord& row : Rows())
        if (row.idMission == idMission) out.push_back(&row);
    return out;
}

// Adds progress to the targets of this type in active missions. Counts of 0 or less are ignored,
// so progress never drops through a negative count.
void UserMissionTargetTable::AddTargetType(MissionTargetTypes type, int count) {
    if (count <= 0) return;
    // The matching rows are collected first, because saving them and closing missions should not
    // happen while the table is being walked.
    std::vector<UserMissionTargetRecord*> rows;
    for (UserMissionTargetRecord& row : Rows())
        if (row.targetType == static_cast<int>(type)) rows.push_back(&row);
    for (UserMissionTargetRecord* row : rows) {
        // Missions that have not begun or are already closed gain nothing, so today's events do
        // not count towards tomorrow's daily mission.
        if (!_manager.userMissionTable->IsMissionActive(row->idMission)) continue;
        row->completeParam = SaturatingAdd(row->completeParam, count);
        if (const MissionTargetRecord* target = _manager.context().game->missionTargetTable->GetRecordById(row->idMissionTarget))
            row->completeParam = std::min(row->completeParam, target->param);
        row->Save();
        _manager.userMissionTable->CheckForComplete(row->idMission);
    }
}

}  // namespace data
