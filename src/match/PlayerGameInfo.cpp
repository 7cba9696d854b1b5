/*
 * Turns roster entries and their tanks into flat value lists and back, and keeps the record of
 * which tanks have died. Writing and reading share one fixed order of positions, so a field added
 * to one side needs the same index in the other and a new length constant. Reading checks the
 * whole list before it assigns anything. The current tank stays out of the list, yet AddDeath
 * depends on it, so each peer has to set it itself before counting a death.
 */
#include "match/PlayerGameInfo.h"

namespace match {

using protocol::ObjectArray;
using protocol::Value;
using protocol::ValueList;

bool PlayerTankInfo::Deserialize(const ValueList& values) {
    if (values.size() != SerializeCount) return false;
    const auto* upgrade = values[0].get<std::int32_t>();
    const auto* dead = values[1].get<bool>();
    if (!upgrade || !dead) return false;
    idTankUpgrade = *upgrade;
    isDead = *dead;
    return true;
}

ValueList PlayerGameInfo::Serialize() const {
    ObjectArray tanks;
    tanks.reserve(playerTankInfos.size());
    for (const auto& tank : playerTankInfos) tanks.push_back(tank.Serialize());
    return {name,
            team,
            lifeCount,
            isBot,
            relayViewTankIds,
            killCount,
            deathCount,
            assistKillCount,
            pointCaptureCount,
            id,
            std::move(tanks),
            spawnIndex,
            backendId ? Value(*backendId) : Value(nullptr),
            newId};
}

bool PlayerGameInfo::Deserialize(const ValueList& v) {
    if (v.size() != WireLength) return false;
    const auto* name_ = v[0].get<std::string>();
    const auto* team_ = v[1].get<std::int32_t>();
    const auto* lives = v[2].get<std::int32_t>();
    const auto* bot = v[3].get<bool>();
    const auto* views = v[4].get<std::vector<std::int32_t>>();
    const auto* kills = v[5].get<std::int32_t>();
    const auto* deaths = v[6].get<std::int32_t>();
    const auto* assists = v[7].get<std::int32_t>();
    const auto* captures = v[8].get<std::int32_t>();
    const auto* id_ = v[9].get<std::int32_t>();
    const auto* tanks = v[10].get<ObjectArray>();
    const auto* slot = v[11].get<std::int32_t>();
    const auto* backend = v[12].get<std::string>();
    const auto* newId_ = v[13].get<std::int32_t>();
    // Only position 12 may hold null, which stands for an entry without a backend id; a number
    // there still refuses the whole list.
    if (!name_ || !team_ || !lives || !bot || !views || !kills || !deaths || !assists || !captures || !id_ || !tanks || !slot ||
        !newId_ || (!backend && !v[12].isNull()))
        return false;
    if (*team_ != 0 && *team_ != 1) return false;
    // The tanks are read into a local list, so one malformed tank refuses the entry while
    // playerTankInfos is still untouched.
    std::vector<PlayerTankInfo> readTanks(tanks->size());
    for (std::size_t i = 0; i < tanks->size(); ++i)
        if (!readTanks[i].Deserialize((*tanks)[i])) return false;

    name = *name_;
    team = *team_;
    lifeCount = *lives;
    isBot = *bot;
    relayViewTankIds = *views;
    killCount = *kills;
    deathCount = *deaths;
    assistKillCount = *assists;
    pointCaptureCount = *captures;
    id = *id_;
    playerTankInfos = std::move(readTanks);
    spawnIndex = *slot;
    backendId = backend ? std::optional<std::string>(*backend) : std::nullopt;
    newId = *newId_;
    return true;
}

// Marks just the first living tank with the current id, so an entry that holds the same upgrade
// twice loses one of them per death. The count rises even when no living tank matches.
void PlayerGameInfo::AddDeath() {
    for (auto& tank : playerTankInfos)
        if (tank.idTankUpgrade == idTankUpgradeCurrent && !tank.isDead) {
            tank.isDead = true;
            break;
        }
    ++deathCount;
}

bool PlayerGameInfo::IsTankAlive(std::int32_t idTankUpgrade) const {
    for (const auto& tank : playerTankInfos)
        if (tank.idTankUpgrade == idTankUpgrade) return !tank.isDead;
    return false;
}

// An entry without tanks counts as having none alive.
bool PlayerGameInfo::HasAnyAliveTank() const {
    for (const auto& tank : playerTankInfos)
        if (!tank.isDead) return true;
    return false;
}

}  // namespace match
