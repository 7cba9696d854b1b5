#pragma once

#include "match/MatchInterfaces.h"

#include <vector>

namespace data {
struct DataContext;
struct RandomNamesSettings;
}  // namespace data

namespace match {

/// What the match reads of the game database and the player's record, and the choice of bots' tanks: the
/// rank's bot settings, no card repeated across recent bots while others remain, no tank twice for one bot, and
/// no more Epic tanks than the rank allows.
class MatchData final : public IMatchData {
public:
    MatchData(data::DataContext& context, const data::RandomNamesSettings& names) : _context(context), _names(names) {}

    std::optional<std::string> GetTankPrefabByUpgradeId(std::int32_t idTankUpgrade) const override;
    std::optional<std::int32_t> GetTankUpgradeLevel(std::int32_t idTankUpgrade) const override;
    std::optional<std::int32_t> GetRankVictoryPoints(std::int32_t idRank) const override;
    std::int32_t playerRank() const override;
    std::string GetRandomBotName() override;
    std::int32_t GetRandomBotIdTankUpgrade(std::vector<std::int32_t>& excludeList, std::int32_t& epicCount,
                                           std::int32_t averagePlayerUpgradeLevel) override;
    std::vector<std::int32_t> PossibleBotIdTankUpgrades() const override;
    std::vector<std::int32_t> GetBotUpgradeLevels(std::int32_t count) override;
    std::int32_t maxEpicCount() const override;
    bool CountOwnBattle() override;
    std::optional<std::string> GetTankNameByUpgradeId(std::int32_t idTankUpgrade) const override;
    /// Writes the relay region last reached into the player's record, which its next save keeps: "EU", "US" or "AS";
    /// any other is not one.
    void RememberRelayRegion(const std::string& region);
    protocol::Value GetActiveSkills(std::int32_t idTankUpgrade, const std::vector<std::int32_t>& activeSkillTrees,
                                    const std::vector<std::int32_t>& tankList) const override;

    /// One bot tank for one life, with the search depth of the draw (callers pass 0; it retries once with 1).
    std::int32_t GetRandomBotIdTankUpgrade(std::vector<std::int32_t>& excludeList, std::int32_t& epicCount, std::int32_t deep,
                                           std::int32_t averagePlayerUpgradeLevel);

    /// The cards given to bots recently, shared by every bot of every match of the run.
    static std::vector<std::int32_t>& excludeTankCardList();

    data::DataContext& context() const { return _context; }

private:
    data::DataContext& _context;
    const data::RandomNamesSettings& _names;
};

}  // namespace match
