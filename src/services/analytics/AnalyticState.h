#pragma once

#include "engine/core/Enum.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace services {

/// The item a transaction recorded, as analytics names it.
struct AnalyticItem {
    int idItemType = 0;
    std::string code;
};

/// Facts the analytics events need that their callers do not have at hand; not saved.
struct AnalyticState {
    /// The item being bought or granted last.
    struct BuyItemAnalyticState {
        static inline std::optional<AnalyticItem> ItemRecord;
        static inline std::string category;
    };

    /// The open windows, oldest first.
    struct WindowAnalyticState {
        static inline std::vector<std::string> allWindows;
        /// The newest open window, or the empty text.
        static std::string WindowName() { return allWindows.empty() ? std::string() : allWindows.back(); }
    };

    /// The current battle.
    struct GameAnalyticState {
        enum class UserBattleFinishReasons : std::int32_t { Normal = 0, Disconnect = 1, Close = 2 };
        enum class GameEndTypes : std::int32_t { Kills = 0, Scores = 1 };

        static inline bool finished = false;
        /// Unset unless a game mode names itself; travels as null.
        static inline std::optional<std::string> gameMode;
        static inline std::string mapName;
        static inline bool withBot = false;
        static inline int damage = 0;
        static inline int incomingDamage = 0;
        static inline int tankSpawns = 0;
        static inline int tankSlots = 0;
        static inline int battleDuration = 0;
        static inline UserBattleFinishReasons userBattleFinishReason = UserBattleFinishReasons::Normal;
        static inline int kills = 0;
        static inline int mapSide = 0;
        static inline bool victory = false;
        static inline int softReward = 0;
        static inline int raitingReward = 0;
        static inline GameEndTypes gameEndType = GameEndTypes::Kills;
    };

    /// The local player's current tank life.
    struct TankAnalyticState {
        static inline std::string tankName;
        static inline int tankLevel = 0;
        static inline int damage = 0;
        static inline int incomingDamage = 0;
        static inline std::array<int, 3> abilityUses{};
        static inline double startLifeTime = 0;
        static inline int shotsFired = 0;
        static inline int shotsHit = 0;
    };

    /// The last real-money purchase.
    struct IapAnalyticState {
        static inline std::string productId;
    };
};

constexpr auto EnumTable(AnalyticState::GameAnalyticState::UserBattleFinishReasons) {
    using R = AnalyticState::GameAnalyticState::UserBattleFinishReasons;
    return std::array{std::pair{R::Normal, "Normal"}, std::pair{R::Disconnect, "Disconnect"}, std::pair{R::Close, "Close"}};
}
constexpr auto EnumTable(AnalyticState::GameAnalyticState::GameEndTypes) {
    using T = AnalyticState::GameAnalyticState::GameEndTypes;
    return std::array{std::pair{T::Kills, "Kills"}, std::pair{T::Scores, "Scores"}};
}

}  // namespace services
