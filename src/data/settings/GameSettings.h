#pragma once

#include "data/gamedb/Economy.h"
#include "engine/assets/SettingsAsset.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "framework/core/App.h"
#include "framework/util/MyRandom.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Assets;
}

namespace data {

class IAssetSource;

/// An RGBA colour, each channel 0 to 1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

}  // namespace data

/// A colour of the tuning is written as the engine writes its colours: "#RRGGBB", "#RRGGBBAA" or a list of numbers.
template <>
struct engine::FieldTraits<data::Color> {
    static FieldValue Save(const data::Color& v) { return FieldTraits<engine::Color>::Save(engine::Color(v.r, v.g, v.b, v.a)); }
    static void Load(data::Color& v, const FieldValue& value, FieldContext& context) {
        engine::Color loaded(v.r, v.g, v.b, v.a);
        FieldTraits<engine::Color>::Load(loaded, value, context);
        v = {loaded.r, loaded.g, loaded.b, loaded.a};
    }
};

namespace data {

/// The kinds of local notification the game schedules.
enum class LocalNotificationType : std::int32_t {
    None = 0,
    ChestOpen = 1,
    FreeChestReady = 2,
    NewDailyMission = 3,
    ReadyForChestOpen = 4,
    NextDayLaunch24 = 5,
    NextDayLaunch48 = 6,
    KeyBankFull = 7,
    Test = 8,
};
constexpr auto EnumTable(LocalNotificationType) {
    using enum LocalNotificationType;
    return std::array{std::pair{None, "None"},
                      std::pair{ChestOpen, "ChestOpen"},
                      std::pair{FreeChestReady, "FreeChestReady"},
                      std::pair{NewDailyMission, "NewDailyMission"},
                      std::pair{ReadyForChestOpen, "ReadyForChestOpen"},
                      std::pair{NextDayLaunch24, "NextDayLaunch24"},
                      std::pair{NextDayLaunch48, "NextDayLaunch48"},
                      std::pair{KeyBankFull, "KeyBankFull"},
                      std::pair{Test, "Test"}};
}

struct TankCardsItem {
    void describe(engine::Fields& fields);
    std::int32_t cardId = 0;
    std::int32_t count = 0;
};

struct LocalNotificationInfo {
    void describe(engine::Fields& fields);
    LocalNotificationType type = LocalNotificationType::None;
    std::string title;
    std::string message;
    Color color;
};

struct ShopTankGenerationSetting {
    void describe(engine::Fields& fields);
    ItemRarity itemRarity = ItemRarity::Common;
    std::int32_t priceForOne = 0;
    MoneyType moneyType = MoneyType::None;
    std::int32_t minCount = 0;
    std::int32_t maxCount = 0;
    std::int32_t mulCount = 0;
};

struct ShopTankSlotItemSetting {
    void describe(engine::Fields& fields);
    ItemRarity itemRarity = ItemRarity::Common;
    std::int32_t weight = 0;
};

struct ShopTankSlotSetting {
    void describe(engine::Fields& fields);
    std::vector<ShopTankSlotItemSetting> shopTankSlotItemSettings;
};

struct BuyTankCardSetting {
    void describe(engine::Fields& fields);
    ItemRarity itemRarity = ItemRarity::Common;
    std::int32_t priceForOne = 0;
    MoneyType moneyType = MoneyType::None;
};

struct BotRankSetting {
    void describe(engine::Fields& fields);
    std::int32_t minRank = 0;
    std::int32_t maxRank = 0;
    std::int32_t minUpgradeLevel = 0;
    std::int32_t maxUpgradeLevel = 0;
};

struct BotDifficultSetting {
    void describe(engine::Fields& fields);
    std::int32_t maxPlayerRank = 1;
    float delayBetweenShotMul = 1;
    float spreadAngleMul = 1;
    float capturePoint = 0.5f;
    std::int32_t shotsOnMoving = 2;
    float damageMul = 1;
    float minPercentDamage = 1;
};

struct TankTypeDamageSetting {
    void describe(engine::Fields& fields);
    TankTypes tankType = TankTypes::MBT;
    float minDistance = 50;
    float maxDistance = 100;
    float minPercentDamage = 0.1f;

    /// The positional form carried with a bullet: minDistance, maxDistance, minPercentDamage.
    std::array<float, 3> Serialize() const { return {minDistance, maxDistance, minPercentDamage}; }
    /// 1 up to the minimum distance, falling linearly to the minimum share at the maximum distance.
    static float CalcDamageMod(const std::array<float, 3>& form, float distance);
};

/// Capture-point tuning; the match subsystem reads it.
struct PointCaptureSettings {
    void describe(engine::Fields& fields);
    float captureProgressNeeded = 100;
    float captureStepsPerSecond = 10;
    std::int32_t killScore = 10;
    float decayPerSecond = 5;
    std::int32_t winScore = 300;
    Color pointNeutralColor{1, 1, 1, 1};
    Color pointPlayerColor{0.2f, 0.5f, 1, 1};
    Color pointEnemyColor{1, 0.25f, 0.2f, 1};
    float colorFadeSeconds = 1;
    float blinkSeconds = 0.5f;
};

/// The game's tuning asset ("Settings/GameSettings"). The defaults are those of a new asset; the shipped asset
/// sets the rest. Loaded once and shared: the asset in the game's cache is the object every part reads.
struct GameSettings : engine::SettingsAsset, framework::ISettings {
    TL_INJECTION_SELF(GameSettings)
    static constexpr const char* SETTINGS_ASSET_PATH = "Settings/GameSettings";

    void describe(engine::Fields& fields) override;

    std::string Loader;
    PointCaptureSettings pointCaptureSettings;
    std::int32_t startCoins = 0;
    std::int32_t startGems = 0;
    std::int32_t startRaiting = 0;
    std::int32_t startKeys = 0;
    std::vector<Color> playerRankColors;
    std::vector<TankCardsItem> TanksCardsOnStart;
    Color MiniMapPlayerColor{0, 0, 1, 1}, MiniMapEnemyColor{1, 0, 0, 1}, MiniMapNeutralColor{1, 1, 1, 1};
    Color HUDPlayerColor{0, 0, 1, 1}, HUDEnemyColor{1, 0, 0, 1}, HUDNeutralColor{1, 1, 1, 1};
    std::string messageOnEnemyBeginCapturePoint;
    std::string messageOnEnemyCapturedPoint;
    std::string messagePointCaptured;
    /// Indexed by the skill-tree node type: MBT, Light, TankDestroyer, LightAndMBT, MBTAndTankDestroyer,
    /// TankDestroyerAndLight, MBTCommon, LightCommon, TankDestroyerCommon.
    std::array<Color, 9> skillColors{};
    Color SkillColorDisabled;
    float CrosshairDensity = 100;
    float CrosshairSpreading = 0;
    std::int32_t NameMaxChars = 15;
    std::int32_t lookWeakOpponentOnLoseCount = 10;
    float versusScreenMinWaitTime = 5;
    std::vector<ShopTankGenerationSetting> shopTankGenerationSetting;
    std::vector<ShopTankSlotSetting> shopTankSlotSettings;
    std::int32_t shopTankSlotUpdateTimeInSeconds = 0;
    std::int32_t shopChestFreeTimeInSeconds = 0;
    Color priceTextColorEnough, priceTextColorNotEnough;
    std::vector<LocalNotificationInfo> LocalNotifications;
    std::int32_t tankArrowSegmentCount = 15;
    std::vector<BotDifficultSetting> botDifficultSettings;
    std::vector<BotRankSetting> botRankSettings;
    std::int32_t playingOnlyWithBotOnPlayerRank = 1;
    std::vector<ItemRarity> chestCircle;
    std::int32_t damageFromObstacle = 100;
    std::vector<BuyTankCardSetting> buyTankCardSettings;
    std::string botTankBehavior;
    std::vector<TankTypeDamageSetting> tankTypeDamageSettings;
    std::int32_t keyMinRewardOnWin = 1, keyMaxRewardOnWin = 2;
    std::int32_t keyMinRewardOnLose = 1, keyMaxRewardOnLose = 2;
    std::int32_t maxKeyInBankCount = 20;
    std::int32_t restoreKeyInBankPerHour = 2;
    float rewardPercentOnLoose = 0.1f;
    std::int32_t addExpOnWin = 0;
    std::int32_t addExpOnLose = 0;
    float killSeriesDelay = 10;
    std::int32_t MVP_Goldreward = 5;
    float startInvulnerabilityTime = 15;
    /// The tutorial's fixed chest; the tutorial writes the same number.
    std::int32_t tutorialChestId = 37;
    std::int32_t botHipPointsOnFirstBattle = 0;

    /// The entry for the player's rank: the first whose maxPlayerRank reaches it, else the last.
    const BotDifficultSetting* BotDifficultSettingFor(int playerRank) const;
    const BotRankSetting* BotRankSettingFor(int playerRank) const;
    const TankTypeDamageSetting* GetTankTypeDamageSetting(TankTypes type) const;
    void GetPriceForCard(ItemRarity rarity, int& price, MoneyType& moneyType) const;

    /// The asset of the game's cache, or new defaults with an error logged when it is missing or unreadable.
    static std::shared_ptr<GameSettings> Load(engine::Assets& assets);
    /// A copy of the asset in the folder that `assets` reads (tools and tests without the game's cache).
    static GameSettings Load(const IAssetSource& assets);
};

/// The two name lists of random player and bot names ("Settings/RandomNamesSettings").
struct RandomNamesSettings : engine::SettingsAsset, framework::ISettings {
    TL_INJECTION_SELF(RandomNamesSettings)
    static constexpr const char* kResourcePath = "Settings/RandomNamesSettings";
    void describe(engine::Fields& fields) override;
    std::vector<std::string> RandomNamesList;
    std::vector<std::string> RandomBotNamesList;
    /// Empty text when the list is empty.
    std::string GetRandomName(framework::MyRandom& global) const;
    std::string GetRandomBotName(framework::MyRandom& global) const;
    static std::shared_ptr<RandomNamesSettings> Load(engine::Assets& assets);
    static RandomNamesSettings Load(const IAssetSource& assets);
};

/// Where the profile backup lives and the two access codes of its endpoints ("Settings/BackupSettings").
struct BackupSettings : engine::SettingsAsset {
    static constexpr const char* kResourcePath = "Settings/BackupSettings";
    void describe(engine::Fields& fields) override;
    std::string endpointBase;
    std::string downloadCode;
    std::string uploadCode;
    /// The header that carries the login's session ticket.
    std::string ticketHeader = "X-Session-Ticket";
    static std::shared_ptr<BackupSettings> Load(engine::Assets& assets);
    static BackupSettings Load(const IAssetSource& assets);
};

}  // namespace data
