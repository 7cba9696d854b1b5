#pragma once

#include "protocol/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace match {

/// One tank (life) of a roster entry.
struct PlayerTankInfo {
    static constexpr int SerializeCount = 2;

    std::int32_t idTankUpgrade = 0;
    bool isDead = false;

    protocol::ValueList Serialize() const { return {idTankUpgrade, isDead}; }
    /// False, leaving the tank as it was, for a list that is not [int, bool].
    bool Deserialize(const protocol::ValueList& values);
};

/// The roster entry of a player or a bot, the same on every peer through its 14-value wire form.
struct PlayerGameInfo {
    static constexpr std::size_t WireLength = 14;

    std::int32_t id = 0;     ///< a player's actor number (1 and up), a bot's negative id
    std::int32_t newId = 0;  ///< a returning player's new actor number while the change travels
    std::optional<std::string> backendId;
    std::string name;
    std::int32_t team = 0;
    std::int32_t spawnIndex = 0;
    std::int32_t lifeCount = 0;
    bool isBot = false;
    std::vector<std::int32_t> relayViewTankIds;
    std::int32_t killCount = 0;
    std::int32_t deathCount = 0;
    std::int32_t assistKillCount = 0;
    std::int32_t pointCaptureCount = 0;
    std::vector<PlayerTankInfo> playerTankInfos;
    std::int32_t idTankUpgradeCurrent = 0;  ///< not sent

    int TotalScore() const { return (killCount + pointCaptureCount) * 100 + assistKillCount * 50; }

    protocol::ValueList Serialize() const;
    /// Overwrites every sent field; false, changing nothing, when the length or a value's type is wrong or the side
    /// is not 0 or 1.
    bool Deserialize(const protocol::ValueList& values);

    /// The current tank dies and one death is counted.
    void AddDeath();
    bool IsTankAlive(std::int32_t idTankUpgrade) const;
    bool HasAnyAliveTank() const;
};

}  // namespace match
