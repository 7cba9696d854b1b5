/*
 * Answers the match's questions about tanks, ranks, bots and skills from the game tables, the
 * settings and the player's record. Lookups go from an upgrade id to its tank, and bot choices
 * start from the player's rank, which selects a bot setting and through it the range of cards. Any
 * table or record may be absent, and the methods then return an empty or zero result. Drawing a
 * bot's tank changes state: the caller's exclusion list and epic allowance, and a list of recent
 * cards shared by all instances.
 */
#include "match/MatchData.h"

#include "data/DataContext.h"
#include "data/core/RandomStream.h"
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/SkillTables.h"
#include "data/gamedb/TankTables.h"
#include "data/settings/GameSettings.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "data/userdb/UserTable.h"

#include <algorithm>

namespace match {

namespace {
// The signed-in player's record, or null while the user data or its user table is absent.
const data::UserRecord* Player(const data::DataContext& context) {
    if (!context.user || !context.user->user) return nullptr;
    return &context.user->user->Current();
}
}  // namespace

// A function-local static: all MatchData objects share it and it outlives each battle, so cards
// drawn in one battle are still held back in the next.
std::vector<std::int32_t>& MatchData::excludeTankCardList() {
    static std::vector<std::int32_t> list;
    return list;
}

std::optional<std::int32_t> MatchData::GetTankUpgradeLevel(std::int32_t idTankUpgrade) const {
    if (!_context.game || !_context.game->tankUpgradeTable) return std::nullopt;
    const auto* upgrade = _context.game->tankUpgradeTable->GetRecordById(idTankUpgrade);
    if (!upgrade) return std::nullopt;
    return upgrade->upgradeLevel;
}

// An upgrade leads to its tank and the tank to its prefab; a break in that chain, or an empty
// prefab name, gives nullopt.
std::optional<std::string> MatchData::GetTankPrefabByUpgradeId(std::int32_t idTankUpgrade) const {
    if (!_context.game || !_context.game->tankUpgradeTable || !_context.game->tankTable) return std::nullopt;
    const auto* upgrade = _context.game->tankUpgradeTable->GetRecordById(idTankUpgrade);
    if (!upgrade) return std::nullopt;
    const auto* tank = _context.game->tankTable->GetRecordById(upgrade->idTank);
    if (!tank || tank->tankPrefab.empty()) return std::nullopt;
    return tank->tankPrefab;
}

std::optional<std::int32_t> MatchData::GetRankVictoryPoints(std::int32_t idRank) const {
    if (!_context.game || !_context.game->playerRankTable) return std::nullopt;
    const auto* rank = _context.game->playerRankTable->GetRecordById(idRank);
    if (!rank) return std::nullopt;
    return rank->victoryPoints;
}

std::int32_t MatchData::playerRank() const {
    const auto* player = Player(_context);
    return player ? player->playerRank : 0;
}

// Zero also stands for an unknown rank, and as an allowance in GetRandomBotIdTankUpgrade it bars
// epic tanks altogether.
std::int32_t MatchData::maxEpicCount() const {
    if (!_context.game || !_context.game->playerRankTable) return 0;
    const auto* rank = _context.game->playerRankTable->GetRecordById(playerRank());
    return rank ? rank->maxEpicCount : 0;
}

std::string MatchData::GetRandomBotName() { return _names.GetRandomBotName(*_context.random->global); }

std::vector<std::int32_t> MatchData::PossibleBotIdTankUpgrades() const {
    std::vector<std::int32_t> upgrades;
    auto* game = _context.game;
    const auto* setting = _context.settings ? _context.settings->BotRankSettingFor(playerRank()) : nullptr;
    if (!game || !setting || !game->chestPlayerRankTable || !game->tankTable || !game->tankUpgradeTable) return upgrades;
    // A bot's level is drawn from the setting's range, and the draw takes the nearest upgrade at or below it.
    for (int card : game->chestPlayerRankTable->GetTankCardsInRankRange(setting->minRank, setting->maxRank)) {
        const auto* tank = game->tankTable->GetRecordByItemId(card);
        if (!tank) continue;
        // Different levels can yield the same upgrade. For a range of 2 to 4 and a tank with
        // upgrades at 2 and 4, levels 2 and 3 both give the first, so the search below keeps each
        // id once.
        for (std::int32_t level = std::max(setting->minUpgradeLevel, 0); level <= std::max(setting->maxUpgradeLevel, 0); ++level)
            if (const auto* upgrade = game->tankUpgradeTable->GetTankUpgradeRecordByTankAndLevel(tank->id, level, true))
                if (std::ranges::find(upgrades, upgrade->id) == upgrades.end()) upgrades.push_back(upgrade->id);
    }
    return upgrades;
}

std::vector<std::int32_t> MatchData::GetBotUpgradeLevels(std::int32_t count) {
    std::vector<std::int32_t> levels;
    const auto* setting = _context.settings ? _context.settings->BotRankSettingFor(playerRank()) : nullptr;
    // Range leaves out its upper bound, hence the + 1: a setting of 2 to 4 calls Range(2, 5) and
    // can draw 4. Without a setting the list still has count entries, all zero.
    for (std::int32_t i = 0; i < count; ++i)
        levels.push_back(setting ? _context.random->gameplay->Range(setting->minUpgradeLevel, setting->maxUpgradeLevel + 1) : 0);
    return levels;
}

std::int32_t MatchData::GetRandomBotIdTankUpgrade(std::vector<std::int32_t>& excludeList, std::int32_t& epicCount,
                                                  std::int32_t averagePlayerUpgradeLevel) {
    return GetRandomBotIdTankUpgrade(excludeList, epicCount, 0, averagePlayerUpgradeLevel);
}

std::int32_t MatchData::GetRandomBotIdTankUpgrade(std::vector<std::int32_t>& excludeList, std::int32_t& epicCount,
                                                  std::int32_t deep, std::int32_t averagePlayerUpgradeLevel) {
    auto* game = _context.game;
    const auto* setting = _context.settings ? _context.settings->BotRankSettingFor(playerRank()) : nullptr;
    if (!game || !setting || !game->chestPlayerRankTable) return 0;
    const std::int32_t level = std::max(averagePlayerUpgradeLevel, 0);
    std::vector<int> cards = game->chestPlayerRankTable->GetTankCardsInRankRange(setting->minRank, setting->maxRank);
    auto& recent = excludeTankCardList();
    // Once the recent list is as long as the pool, filtering could leave nothing: with five cards
    // and five recent ones it is cleared and all five are open again. Otherwise the recent cards
    // are taken out.
    if (recent.size() >= cards.size())
        recent.clear();
    else
        std::erase_if(cards, [&](int card) { return std::ranges::find(recent, card) != recent.end(); });

    // Both ids are needed after the draw: the upgrade goes into the caller's exclusion list, the
    // card into the recent list.
    struct Candidate {
        std::int32_t upgrade;
        std::int32_t card;
        bool epic;
    };
    std::vector<Candidate> candidates;
    for (int card : cards) {
        const auto* tank = game->tankTable->GetRecordByItemId(card);
        if (!tank) continue;
        const auto* upgrade = game->tankUpgradeTable->GetTankUpgradeRecordByTankAndLevel(tank->id, level, true);
        if (!upgrade) continue;
        const auto* item = game->itemTable->GetRecordById(card);
        const bool epic = item && static_cast<data::ItemRarity>(item->rarity) == data::ItemRarity::Epic;
        // Only an allowance of exactly zero bars epics. A negative one neither bars them nor is
        // counted down below, so it acts as no limit.
        if (std::ranges::find(excludeList, upgrade->id) != excludeList.end() || (epicCount == 0 && epic)) continue;
        candidates.push_back({upgrade->id, card, epic});
    }
    if (!candidates.empty()) {
        const auto& chosen =
            candidates[static_cast<std::size_t>(_context.random->core->Range(0, static_cast<int>(candidates.size())))];
        excludeList.push_back(chosen.upgrade);
        recent.push_back(chosen.card);
        if (epicCount > 0 && chosen.epic) --epicCount;
        return chosen.upgrade;
    }
    // With no candidate left, the recent cards are forgotten and the draw is repeated once, with
    // deep at 1. The caller's exclusions and epic allowance still apply, so the second round can
    // fail too and then returns 0, meaning no tank.
    recent.clear();
    if (deep != 0) return 0;
    return GetRandomBotIdTankUpgrade(excludeList, epicCount, 1, level);
}

protocol::Value MatchData::GetActiveSkills(std::int32_t idTankUpgrade, const std::vector<std::int32_t>& activeSkillTrees,
                                           const std::vector<std::int32_t>& tankList) const {
    // An odd count is no list of trees.
    if (activeSkillTrees.empty() || activeSkillTrees.size() % 2 != 0) return {};
    if (!_context.game || !_context.game->tankUpgradeTable || !_context.game->tankTable || !_context.user ||
        !_context.user->userInventory)
        return {};
    const auto* upgrade = _context.game->tankUpgradeTable->GetRecordById(idTankUpgrade);
    const auto* tank = upgrade ? _context.game->tankTable->GetRecordById(upgrade->idTank) : nullptr;
    if (!tank) return {};
    std::vector<data::SkillTreeParam> trees;
    // The flat list holds pairs: four numbers make two trees.
    for (std::size_t i = 0; i + 1 < activeSkillTrees.size(); i += 2)
        trees.push_back({activeSkillTrees[i], activeSkillTrees[i + 1]});
    const std::vector<int> deck(tankList.begin(), tankList.end());
    const auto skills = _context.user->userInventory->GetActiveSkillsByTankType(tank->TankType(), trees, deck);
    if (skills.empty()) return {};
    // Each skill adds three values in the order id, addParam, mulParam, so two skills make six; a
    // reader must step through them by threes.
    protocol::ValueList flat;
    for (const data::SkillParam& skill : skills) {
        flat.emplace_back(skill.idSkill);
        flat.emplace_back(skill.addParam);
        flat.emplace_back(skill.mulParam);
    }
    return protocol::ObjectArray{std::move(flat)};
}

std::optional<std::string> MatchData::GetTankNameByUpgradeId(std::int32_t idTankUpgrade) const {
    if (!_context.game || !_context.game->tankUpgradeTable || !_context.game->tankTable) return std::nullopt;
    const auto* upgrade = _context.game->tankUpgradeTable->GetRecordById(idTankUpgrade);
    const auto* tank = upgrade ? _context.game->tankTable->GetRecordById(upgrade->idTank) : nullptr;
    if (!tank) return std::nullopt;
    return tank->tankName;
}

void MatchData::RememberRelayRegion(const std::string& region) {
    // Any other region name is ignored and the stored one stays.
    if (region != "EU" && region != "US" && region != "AS") return;
    if (!_context.user || !_context.user->WasInited() || !_context.user->user) return;
    data::UserRecord& record = _context.user->user->Current();
    // Written into the record only: the record's next save keeps it. A save here, while the search runs, would ask for a
    // backup that a server going away at that moment turns into an alert over the lobby.
    record.relayNetworkRegion = region;
}

// True only for the battle that raises the count to 1, the player's first. Without initialised
// user data nothing is counted and the answer is false. The count is saved at once, unlike the
// relay region.
bool MatchData::CountOwnBattle() {
    if (!_context.user || !_context.user->WasInited() || !_context.user->user) return false;
    data::UserRecord& record = _context.user->user->Current();
    ++record.battleCount;
    record.Save();
    return record.battleCount == 1;
}

}  // namespace match
