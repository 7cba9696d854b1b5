/*
 * Builds the four mission tables from JSON assets and answers lookups over them. Each LoadTestData
 * reads its folder through LoadFolder, numbers its rows from 1 and fills the fields with IntOf and
 * TextOf, which put defaults in place of missing members. LinkedId resolves a link by reading the
 * linked asset itself, not another table, so the tables can be loaded in any order. The lookups
 * then join rows by these ids.
 */
#include "data/gamedb/MissionTables.h"

#include "data/core/AssetSource.h"
#include "data/core/RandomStream.h"
#include "data/gamedb/Economy.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace data {
namespace {

using Json = nlohmann::json;

/// Every asset of a folder in load order, parsed; an unreadable asset is logged and skipped.
std::vector<std::pair<std::string, Json>> LoadFolder(const IAssetSource* assets, const char* folder) {
    std::vector<std::pair<std::string, Json>> out;
    // Without an asset source the folder counts as empty, and so the table gets no rows.
    if (!assets) return out;
    for (const std::string& path : assets->ListFolder(folder)) {
        const auto text = assets->ReadText(path);
        // The false makes a syntax error yield a discarded value instead of an exception. Missing
        // text yields null, so the object check below catches both.
        Json json = text ? Json::parse(*text, nullptr, false) : Json();
        if (!json.is_object()) {
            engine::Log::error("Unreadable mission asset {}", path);
            continue;
        }
        out.emplace_back(path, std::move(json));
    }
    return out;
}

// A member of the wrong kind counts as missing: a weight of 2.5 or "3" gives the fallback.
int IntOf(const Json& json, const char* key, int fallback = 0) {
    auto it = json.find(key);
    return it != json.end() && it->is_number_integer() ? it->get<int>() : fallback;
}

std::string TextOf(const Json& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

/// The `id` field of the asset that `key` names by its resource path.
int LinkedId(const IAssetSource* assets, const Json& json, const char* key) {
    const std::string path = TextOf(json, key);
    // 0 means no link. Numbered rows start at 1, so it matches no group or mission.
    if (path.empty() || !assets) return 0;
    const auto text = assets->ReadText(path);
    const Json linked = text ? Json::parse(*text, nullptr, false) : Json();
    if (!linked.is_object()) {
        // The caller still adds its row, with 0 as the link.
        engine::Log::error("Mission asset link {} names no asset", path);
        return 0;
    }
    return IntOf(linked, "id");
}

}  // namespace

const std::vector<ColumnDef>& MissionGroupRecord::Columns() {
    using R = MissionGroupRecord;
    static const std::vector<ColumnDef> columns = {Column("id", &R::id), Column("code", &R::code),
                                                   Column("idMissionPeriodType", &R::idMissionPeriodType)};
    return columns;
}

const std::vector<ColumnDef>& MissionRecord::Columns() {
    using R = MissionRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &R::id),
        Column("code", &R::code),
        Column("idMissionGroup", &R::idMissionGroup),
        Column("name", &R::name),
        Column("description", &R::description),
        Column("weight", &R::weight),
    };
    return columns;
}

const std::vector<ColumnDef>& MissionTargetRecord::Columns() {
    using R = MissionTargetRecord;
    static const std::vector<ColumnDef> columns = {
        Column("id", &R::id),
        Column("idMission", &R::idMission),
        Column("idMissionTargetType", &R::idMissionTargetType),
        Column("description", &R::description),
        Column("param", &R::param),
    };
    return columns;
}

const std::vector<ColumnDef>& MissionRewardRecord::Columns() {
    using R = MissionRewardRecord;
    static const std::vector<ColumnDef> columns = {Column("id", &R::id), Column("idMission", &R::idMission),
                                                   Column("idPlayerRank", &R::idPlayerRank), Column("idChest", &R::idChest)};
    return columns;
}

void MissionGroupTable::LoadTestData() {
    int position = 0;
    for (const auto& [path, json] : LoadFolder(_context.assets, kFolder)) {
        auto row = MakeRow();
        // A skipped asset takes no number, so the rows after it move down by one. Links carry the
        // asset's own id field, so a join finds the right group only if that field equals the load
        // position: the third asset needs id 3.
        row->id = ++position;
        row->code = TextOf(json, "code");
        row->idMissionPeriodType = IntOf(json, "missionPeriodType");
        AddRecord(row);
    }
}

void MissionTable::LoadTestData() {
    int position = 0;
    for (const auto& [path, json] : LoadFolder(_context.assets, kFolder)) {
        auto row = MakeRow();
        // The same rule holds here: targets and rewards reach this mission only if the asset's id
        // field equals this number.
        row->id = ++position;
        row->code = TextOf(json, "code");
        row->idMissionGroup = LinkedId(_context.assets, json, "missionGroup");
        row->name = TextOf(json, "missionName");
        row->description = TextOf(json, "description");
        // A mission without a weight gets 0 and is not drawn while another mission of its group
        // has a positive weight.
        row->weight = IntOf(json, "weight");
        AddRecord(row);
    }
}

void MissionTargetTable::LoadTestData() {
    int position = 0;
    for (const auto& [path, json] : LoadFolder(_context.assets, kFolder)) {
        auto row = MakeRow();
        row->id = ++position;
        // Several targets may link to the same mission; GetMissionTargets gathers them again.
        row->idMission = LinkedId(_context.assets, json, "mission");
        row->idMissionTargetType = IntOf(json, "missionTargetType");
        row->description = TextOf(json, "description");
        row->param = IntOf(json, "param");
        AddRecord(row);
    }
}

void MissionRewardTable::LoadTestData() {
    // Counts rows, not assets: an asset listing three chests uses up three ids.
    int position = 0;
    for (const auto& [path, json] : LoadFolder(_context.assets, kFolder)) {
        // One asset may list the chest of every rank at once: {"mission": …, "chests": [[rank, chest], …]}.
        const int idMission = LinkedId(_context.assets, json, "mission");
        auto add = [&](int rank, int chest) {
            auto row = MakeRow();
            row->id = ++position;
            row->idMission = idMission;
            row->idPlayerRank = rank;
            row->idChest = chest;
            AddRecord(row);
        };
        if (auto chests = json.find("chests"); chests != json.end() && chests->is_array()) {
            // A pair that is not exactly two integers is passed over without a log line and takes
            // no id.
            for (const Json& pair : *chests)
                if (pair.is_array() && pair.size() == 2 && pair[0].is_number_integer() && pair[1].is_number_integer())
                    add(pair[0].get<int>(), pair[1].get<int>());
        } else {
            // Without a chests array the asset describes a single reward, and a row is added even
            // if both members are missing, with rank 0 and chest 0.
            add(IntOf(json, "idPlayerRank"), IntOf(json, "idChest"));
        }
    }
}

MissionRecord* MissionTable::GetRandomRecordByGroup(int idMissionGroup) const {
    // The two lists grow together, so an index into the weights also names the mission. Weights 5
    // and 15 pick the first mission for draws 0 to 4 and the second for 5 to 19.
    std::vector<MissionRecord*> missions;
    std::vector<int> weights;
    for (MissionRecord& mission : Rows())
        if (mission.idMissionGroup == idMissionGroup) {
            missions.push_back(&mission);
            weights.push_back(mission.weight);
        }
    if (missions.empty()) return nullptr;
    const int index = WeightedPick(weights, [&](int total) { return _context.random->core->Range(0, total); });
    // The index is -1 only for empty weights, which the return above rules out; if all weights are
    // 0, the first mission is taken.
    return missions[static_cast<std::size_t>(std::max(index, 0))];
}

// The result keeps load order and is empty for a mission without targets. The table still owns the
// records pointed to.
std::vector<MissionTargetRecord*> MissionTargetTable::GetMissionTargets(int idMission) const {
    std::vector<MissionTargetRecord*> out;
    for (MissionTargetRecord& target : Rows())
        if (target.idMission == idMission) out.push_back(&target);
    return out;
}

// The rank must match exactly, with no fallback to a neighbouring rank. If two rows share mission
// and rank, the one loaded first wins; a miss returns null.
MissionRewardRecord* MissionRewardTable::GetReward(int idMission, int idPlayerRank) const {
    for (MissionRewardRecord& reward : Rows())
        if (reward.idMission == idMission && reward.idPlayerRank == idPlayerRank) return &reward;
    return nullptr;
}

}  // namespace data
