#pragma once

#include "data/gamedb/Economy.h"
#include "engine/core/Enum.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

/// The item a purchase or grant recorded, as analytics names it.
struct AnalyticItem {
    int idItemType = 0;
    std::string code;
    /// For a tank upgrade, the level of the upgrade the item grants.
    std::optional<int> upgradeLevel;
};

/// Facts that the analytics events need and that their callers do not have at hand: written while the game works,
/// read when an event is built. One copy for the process, never saved.
struct AnalyticState {
    /// The item being bought or granted last.
    struct BuyItemAnalyticState {
        /// Finds an item of the game database by id; the analytics service sets it when it runs.
        static inline std::function<std::optional<AnalyticItem>(int itemId)> FindItem;

        static inline std::optional<AnalyticItem> ItemRecord;
        static inline int cost = 0;
        static inline int cardCost = 0;
        static inline data::MoneyType moneyType = data::MoneyType::None;
        static inline int count = 0;
        static inline std::string category;

        /// Records the item and derives its category. An id the database does not know records no item.
        static void BuyItem(int itemId, int cost, int cardCost, data::MoneyType moneyType, int count);
        static void UpdateCategory();
    };

    /// The open windows, oldest first.
    struct WindowAnalyticState {
        static inline const std::array<const char*, 2> ExcludeWindows{"MainMenuPanel", "TopPanel"};
        static inline const std::array<const char*, 1> SkipTimeWindows{"CasePreviewScreen"};
        static inline std::vector<std::string> allWindows;
        static inline std::string shopTab;

        /// The newest open window, or the empty text.
        static std::string WindowName() { return allWindows.empty() ? std::string() : allWindows.back(); }
        /// `name` is a dialog object's name, "ShopScreen_id:4"; the window is the part before the first "_".
        static void SetWindowName(const std::string& name);
        static void RemoveWindowName(const std::string& name);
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

        /// A new battle starts loading; `tankSlotCount` is the player record's. The arena, the bot flag, the
        /// side, the outcome and how it ended keep their values until the new battle's writers replace them.
        static void Clear(int tankSlotCount);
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

        /// `gameTime` is the game time in seconds since launch.
        static void Clear(double gameTime);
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
