#pragma once

#include "protocol/Value.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace match {

/// A tank as the match knows it. The tanks' own components implement it; the match never owns one.
class IMatchTank {
public:
    virtual ~IMatchTank() = default;
    /// The side whose path the tank drives on (spawn data value 1).
    virtual std::int32_t pathIndex() const = 0;
    /// The roster id of the tank's owner entry (spawn data value 5).
    virtual std::int32_t playerGameInfoId() const = 0;
    virtual std::int32_t relayViewId() const = 0;
    /// The tank upgrade the tank was made of (spawn data value 0).
    virtual std::int32_t idTankUpgrade() const = 0;
    virtual glm::vec3 position() const = 0;
    /// Alive while above 0.
    virtual std::int32_t HitPoints() const = 0;
    virtual bool isBot() const = 0;
    /// The local player's own tank: a player tank whose view this peer owns.
    virtual bool isOurPlayer() const = 0;
    virtual void setPointCapturing(bool capturing) = 0;
    /// The tank, on the peer that owns it, entered the zone of a point held by `ownerId` (-1 for nobody), which a
    /// side takes in `captureSeconds` from neutral. Bots may stop there.
    virtual void OnEnterCapturePoint(std::int32_t ownerId, float captureSeconds) { (void)ownerId, (void)captureSeconds; }
};

/// Makes the local copy of a tank that a mode created through the relay. Combat implements it with the templates
/// "Tanks/<model>/Player<model>" and "Tanks/<model>/Bot<model>". The copy registers itself with the mode
/// (RegisterDamageHandler) when it initialises and unregisters when it is destroyed.
class ITankSpawner {
public:
    virtual ~ITankSpawner() = default;
    /// `spawnData`: [tank upgrade id, side, starting point, skill modifiers or null, position, roster id].
    virtual void SpawnTank(std::int32_t viewId, const std::string& templatePath, glm::vec3 position, float heading,
                           const protocol::ValueList& spawnData) = 0;
    /// Removes the local copy of a tank whose networked object this peer destroyed.
    virtual void DestroyTank(std::int32_t viewId) = 0;
    /// A tank that the match may make: its template as SpawnTank is given it, and the upgrade it is made as.
    struct PossibleTank {
        std::string templatePath;
        std::int32_t idTankUpgrade = 0;
    };
    /// Reads ahead every file that making these tanks would read, while the arena loads, so that no spawn in the
    /// battle waits for one.
    virtual void PreloadTanks(const std::vector<PossibleTank>& tanks) { (void)tanks; }
};

/// The battle screens the match opens itself.
class IBattleScreens {
public:
    virtual ~IBattleScreens() = default;
    /// Lists the local entry's living tanks; the choice is written to the local player's property "ITUC". The solo
    /// mode passes its start time.
    virtual void ShowTankChooseScreen(std::optional<float> startTimer) = 0;
};

/// What the match reads of the game database and the player's data.
class IMatchData {
public:
    virtual ~IMatchData() = default;
    /// The model name (`tankPrefab`) of the tank record of a tank upgrade; none when there is no record.
    virtual std::optional<std::string> GetTankPrefabByUpgradeId(std::int32_t idTankUpgrade) const = 0;
    /// The name (`tankName`) of the tank record of a tank upgrade; none when there is no record.
    virtual std::optional<std::string> GetTankNameByUpgradeId(std::int32_t idTankUpgrade) const {
        (void)idTankUpgrade;
        return std::nullopt;
    }
    /// The upgrade level of a tank upgrade record; none when there is no record.
    virtual std::optional<std::int32_t> GetTankUpgradeLevel(std::int32_t idTankUpgrade) const {
        (void)idTankUpgrade;
        return std::nullopt;
    }
    /// `victoryPoints` of the rank record; none without one.
    virtual std::optional<std::int32_t> GetRankVictoryPoints(std::int32_t idRank) const = 0;
    /// The player record's `playerRank`.
    virtual std::int32_t playerRank() const = 0;
    /// One of the bot names.
    virtual std::string GetRandomBotName() = 0;
    /// A bot's tank for one life, distinct from `excludeList`, which it extends.
    virtual std::int32_t GetRandomBotIdTankUpgrade(std::vector<std::int32_t>& excludeList, std::int32_t& epicCount,
                                                   std::int32_t averagePlayerUpgradeLevel) = 0;
    /// Every tank upgrade that GetRandomBotIdTankUpgrade may give a bot of this player's rank, whatever it draws.
    virtual std::vector<std::int32_t> PossibleBotIdTankUpgrades() const { return {}; }
    /// One average upgrade level per life of a bot.
    virtual std::vector<std::int32_t> GetBotUpgradeLevels(std::int32_t count) = 0;
    /// `maxEpicCount` of the player's rank.
    virtual std::int32_t maxEpicCount() const = 0;
    /// Spawn value 3 of the player's own tank: the skills of the raised trees `activeSkillTrees` (two numbers a tree,
    /// the player property "AS") that apply to the class of `idTankUpgrade` in a deck of `tankList`, three numbers
    /// a skill in one flat row; none when no skill applies.
    virtual protocol::Value GetActiveSkills(std::int32_t idTankUpgrade, const std::vector<std::int32_t>& activeSkillTrees,
                                            const std::vector<std::int32_t>& tankList) const {
        (void)idTankUpgrade, (void)activeSkillTrees, (void)tankList;
        return {};
    }
    /// Counts a spawn of the player's own tank in the record's `battleCount` and saves it; true when the count has
    /// just become 1.
    virtual bool CountOwnBattle() { return false; }
};

}  // namespace match
