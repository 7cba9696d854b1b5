/*
 * Loads the game's tuning, the random name lists and the backup endpoints from settings assets,
 * and answers lookups over the tuning. Each settings type lists its fields in describe, pairing a
 * text key with a member, and nested types such as TankCardsItem do the same for their own part.
 * The Load overloads go through two templates: LoadAsset hands out the object held by a given
 * asset cache, while LoadCopy opens a temporary cache over a folder and returns an independent
 * value. Failures are logged and replaced by defaults, so callers get a usable object either way.
 * The lookups are const and only read lists that are already filled.
 */
#include "data/settings/GameSettings.h"

#include "data/core/AssetSource.h"
#include "data/core/RandomStream.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

#include <stdexcept>

namespace data {
TL_SETTINGS(GameSettings);
TL_SETTINGS(RandomNamesSettings);
TL_SETTINGS(BackupSettings);

namespace {

/// The settings asset of type T at `path` in the game's cache, or new defaults with the reason logged.
template <class T>
std::shared_ptr<T> LoadAsset(engine::Assets& assets, const char* path) {
    // A load can fail in two ways, a null result or an exception, and both end at the defaults
    // below. Only exceptions derived from std::exception are caught; anything else passes to the
    // caller.
    try {
        if (auto loaded = assets.load<T>(path)) return loaded;
        engine::Log::error("Missing settings asset {}", path);
    } catch (const std::exception& e) {
        engine::Log::error("Unreadable settings asset {}: {}", path, e.what());
    }
    // The result is never null. The replacement is built anew on each failed call, so two callers
    // whose loads both fail hold separate objects, and a change made through one is not seen
    // through the other.
    return std::make_shared<T>();
}

/// A copy of the asset in the folder of `source`, read through a cache of its own.
template <class T>
T LoadCopy(const IAssetSource& source, const char* path) {
    const std::filesystem::path root = source.Root();
    // An empty root gives no folder to open, so the defaults are returned before a cache is built
    // on it.
    if (root.empty()) {
        engine::Log::error("Missing settings asset {}", path);
        return T{};
    }
    engine::Assets assets(root);
    // The copy is made while the local cache still exists, so the returned value depends neither
    // on that cache nor on the shared pointer, both of which end with this call.
    return T(*LoadAsset<T>(assets, path));
}

}  // namespace

void PointCaptureSettings::describe(engine::Fields& fields) {
    fields.add("captureProgressNeeded", captureProgressNeeded);
    fields.add("captureStepsPerSecond", captureStepsPerSecond);
    fields.add("killScore", killScore);
    fields.add("decayPerSecond", decayPerSecond);
    fields.add("winScore", winScore);
    fields.add("pointNeutralColor", pointNeutralColor);
    fields.add("pointPlayerColor", pointPlayerColor);
    fields.add("pointEnemyColor", pointEnemyColor);
    fields.add("colorFadeSeconds", colorFadeSeconds);
    fields.add("blinkSeconds", blinkSeconds);
}

void TankCardsItem::describe(engine::Fields& fields) {
    fields.add("cardId", cardId);
    fields.add("count", count);
}

void LocalNotificationInfo::describe(engine::Fields& fields) {
    fields.add("type", type);
    fields.add("title", title);
    fields.add("message", message);
    fields.add("color", color);
}

void ShopTankGenerationSetting::describe(engine::Fields& fields) {
    fields.add("itemRarity", itemRarity);
    fields.add("priceForOne", priceForOne);
    fields.add("moneyType", moneyType);
    fields.add("minCount", minCount);
    fields.add("maxCount", maxCount);
    fields.add("mulCount", mulCount);
}

void ShopTankSlotItemSetting::describe(engine::Fields& fields) {
    fields.add("itemRarity", itemRarity);
    fields.add("weight", weight);
}

// One slot is a list of rarity and weight pairs, so the tuning holds a list of slots that each
// contain a list of their own.
void ShopTankSlotSetting::describe(engine::Fields& fields) { fields.add("shopTankSlotItemSettings", shopTankSlotItemSettings); }

// An entry left at its defaults carries MoneyType::None, the same value GetPriceForCard reports
// for a rarity that has no entry.
void BuyTankCardSetting::describe(engine::Fields& fields) {
    fields.add("itemRarity", itemRarity);
    fields.add("priceForOne", priceForOne);
    fields.add("moneyType", moneyType);
}

void BotRankSetting::describe(engine::Fields& fields) {
    fields.add("minRank", minRank);
    fields.add("maxRank", maxRank);
    fields.add("minUpgradeLevel", minUpgradeLevel);
    fields.add("maxUpgradeLevel", maxUpgradeLevel);
}

void BotDifficultSetting::describe(engine::Fields& fields) {
    // The inclusive upper end of the ranks this entry serves. There is no lower end: it follows
    // from the entries placed before this one.
    fields.add("maxPlayerRank", maxPlayerRank);
    fields.add("delayBetweenShotMul", delayBetweenShotMul);
    fields.add("spreadAngleMul", spreadAngleMul);
    fields.add("capturePoint", capturePoint);
    fields.add("shotsOnMoving", shotsOnMoving);
    fields.add("damageMul", damageMul);
    fields.add("minPercentDamage", minPercentDamage);
}

void TankTypeDamageSetting::describe(engine::Fields& fields) {
    fields.add("tankType", tankType);
    fields.add("minDistance", minDistance);
    fields.add("maxDistance", maxDistance);
    // A fraction, not a number out of 100: CalcDamageMod returns it directly as the multiplier, so
    // 0.1 leaves a tenth of the damage.
    fields.add("minPercentDamage", minPercentDamage);
}

float TankTypeDamageSetting::CalcDamageMod(const std::array<float, 3>& form, float distance) {
    const float a = form[0], b = form[1], c = form[2];
    // The two early returns leave only distances above a and up to b, so b - a is positive in the
    // division below. Equal distances therefore never divide by zero: the result steps straight
    // from 1 to c.
    if (distance <= a) return 1;
    if (distance > b) return c;
    // With the form 50, 100, 0.1 and a distance of 75, this is 0.1 + 25 / 50 * 0.9 = 0.55.
    return c + (b - distance) / (b - a) * (1 - c);
}

const BotDifficultSetting* GameSettings::BotDifficultSettingFor(int playerRank) const {
    // The search stops at the first match, so the list must be in ascending order of
    // maxPlayerRank. With limits 3, 6 and 10, rank 4 gets the entry for 6 and rank 12 falls
    // through to the entry for 10.
    for (const BotDifficultSetting& setting : botDifficultSettings)
        if (setting.maxPlayerRank >= playerRank) return &setting;
    // Null comes back only for an empty list. Otherwise the pointer refers into the vector, so it
    // must not be kept across a change to that list.
    return botDifficultSettings.empty() ? nullptr : &botDifficultSettings.back();
}

const BotRankSetting* GameSettings::BotRankSettingFor(int playerRank) const {
    // The rank is the position in the list, so the order of entries in the asset matters. With ten
    // entries, ranks 0 to 9 find one, while -1 and 10 give null instead of the nearest entry.
    if (playerRank < 0 || playerRank >= static_cast<int>(botRankSettings.size())) return nullptr;
    return &botRankSettings[static_cast<std::size_t>(playerRank)];
}

const TankTypeDamageSetting* GameSettings::GetTankTypeDamageSetting(TankTypes type) const {
    for (const TankTypeDamageSetting& setting : tankTypeDamageSettings)
        if (setting.tankType == type) return &setting;
    // No fallback entry is chosen for a type that is not listed, so callers must handle null.
    return nullptr;
}

// Both outputs are written on either path, so callers need not initialise them. If a rarity is
// listed twice, the first entry sets the price.
void GameSettings::GetPriceForCard(ItemRarity rarity, int& price, MoneyType& moneyType) const {
    for (const BuyTankCardSetting& setting : buyTankCardSettings)
        if (setting.itemRarity == rarity) {
            price = setting.priceForOne;
            moneyType = setting.moneyType;
            return;
        }
    // A price of 0 alone does not tell a missing entry from a free card; the money type has to be
    // looked at too.
    price = 0;
    moneyType = MoneyType::None;
}

void GameSettings::describe(engine::Fields& fields) {
    fields.add("Loader", Loader);
    // The key starts with a capital while the member does not. Keys are matched to the asset as
    // text, so they have to stay as they are when a member is renamed.
    fields.add("PointCaptureSettings", pointCaptureSettings);
    fields.add("startCoins", startCoins);
    fields.add("startGems", startGems);
    fields.add("startRaiting", startRaiting);
    fields.add("startKeys", startKeys);
    fields.add("playerRankColors", playerRankColors);
    fields.add("TanksCardsOnStart", TanksCardsOnStart);
    fields.add("MiniMapPlayerColor", MiniMapPlayerColor);
    fields.add("MiniMapEnemyColor", MiniMapEnemyColor);
    fields.add("MiniMapNeutralColor", MiniMapNeutralColor);
    fields.add("HUDPlayerColor", HUDPlayerColor);
    fields.add("HUDEnemyColor", HUDEnemyColor);
    fields.add("HUDNeutralColor", HUDNeutralColor);
    fields.add("messageOnEnemyBeginCapturePoint", messageOnEnemyBeginCapturePoint);
    fields.add("messageOnEnemyCapturedPoint", messageOnEnemyCapturedPoint);
    fields.add("messagePointCaptured", messagePointCaptured);
    // The skill-tree colours, one field for each node type in the order of skillColors.
    static constexpr const char* kSkillColors[9] = {"SkillColorMBT",
                                                    "SkillColorLight",
                                                    "SkillColorTankDestroyer",
                                                    "SkillColorLightAndMBT",
                                                    "SkillColorMBTAndTankDestroyer",
                                                    "SkillColorTankDestroyerAndLight",
                                                    "SkillColorMBTCommon",
                                                    "SkillColorLightCommon",
                                                    "SkillColorTankDestroyerCommon"};
    // The loop runs to the size of skillColors and indexes the names with the same i, so both
    // arrays must grow together. Index 3, for example, pairs SkillColorLightAndMBT with
    // skillColors[3].
    for (std::size_t i = 0; i < skillColors.size(); ++i) fields.add(kSkillColors[i], skillColors[i]);
    fields.add("SkillColorDisabled", SkillColorDisabled);
    fields.add("CrosshairDensity", CrosshairDensity);
    fields.add("CrosshairSpreading", CrosshairSpreading);
    fields.add("NameMaxChars", NameMaxChars);
    fields.add("lookWeakOpponentOnLoseCount", lookWeakOpponentOnLoseCount);
    fields.add("versusScreenMinWaitTime", versusScreenMinWaitTime);
    fields.add("shopTankGenerationSetting", shopTankGenerationSetting);
    fields.add("shopTankSlotSettings", shopTankSlotSettings);
    fields.add("shopTankSlotUpdateTimeInSeconds", shopTankSlotUpdateTimeInSeconds);
    fields.add("shopChestFreeTimeInSeconds", shopChestFreeTimeInSeconds);
    fields.add("priceTextColorEnough", priceTextColorEnough);
    fields.add("priceTextColorNotEnough", priceTextColorNotEnough);
    fields.add("LocalNotifications", LocalNotifications);
    fields.add("tankArrowSegmentCount", tankArrowSegmentCount);
    fields.add("botDifficultSettings", botDifficultSettings);
    fields.add("botRankSettings", botRankSettings);
    fields.add("playingOnlyWithBotOnPlayerRank", playingOnlyWithBotOnPlayerRank);
    fields.add("chestCircle", chestCircle);
    fields.add("damageFromObstacle", damageFromObstacle);
    fields.add("buyTankCardSettings", buyTankCardSettings);
    fields.add("botTankBehavior", botTankBehavior);
    fields.add("tankTypeDamageSettings", tankTypeDamageSettings);
    fields.add("keyMinRewardOnWin", keyMinRewardOnWin);
    fields.add("keyMaxRewardOnWin", keyMaxRewardOnWin);
    fields.add("keyMinRewardOnLose", keyMinRewardOnLose);
    fields.add("keyMaxRewardOnLose", keyMaxRewardOnLose);
    fields.add("maxKeyInBankCount", maxKeyInBankCount);
    fields.add("restoreKeyInBankPerHour", restoreKeyInBankPerHour);
    fields.add("rewardPercentOnLoose", rewardPercentOnLoose);
    fields.add("addExpOnWin", addExpOnWin);
    fields.add("addExpOnLose", addExpOnLose);
    fields.add("killSeriesDelay", killSeriesDelay);
    fields.add("MVP_Goldreward", MVP_Goldreward);
    fields.add("startInvulnerabilityTime", startInvulnerabilityTime);
    fields.add("tutorialChestId", tutorialChestId);
    fields.add("botHipPointsOnFirstBattle", botHipPointsOnFirstBattle);
}

std::shared_ptr<GameSettings> GameSettings::Load(engine::Assets& assets) {
    return LoadAsset<GameSettings>(assets, SETTINGS_ASSET_PATH);
}

GameSettings GameSettings::Load(const IAssetSource& assets) { return LoadCopy<GameSettings>(assets, SETTINGS_ASSET_PATH); }

std::string RandomNamesSettings::GetRandomName(framework::MyRandom& global) const {
    // Returning here keeps an empty list from reaching Range with 0 for both bounds, and leaves
    // the caller's random stream untouched.
    if (RandomNamesList.empty()) return {};
    // The list size is passed as the upper bound, so the index relies on Range leaving that bound
    // out: three names need a result of 0, 1 or 2.
    return RandomNamesList[static_cast<std::size_t>(global.Range(0, static_cast<int>(RandomNamesList.size())))];
}

// Draws from the bot list only; an empty one does not fall back to the player names.
std::string RandomNamesSettings::GetRandomBotName(framework::MyRandom& global) const {
    if (RandomBotNamesList.empty()) return {};
    return RandomBotNamesList[static_cast<std::size_t>(global.Range(0, static_cast<int>(RandomBotNamesList.size())))];
}

void RandomNamesSettings::describe(engine::Fields& fields) {
    fields.add("RandomNamesList", RandomNamesList);
    fields.add("RandomBotNamesList", RandomBotNamesList);
}

std::shared_ptr<RandomNamesSettings> RandomNamesSettings::Load(engine::Assets& assets) {
    return LoadAsset<RandomNamesSettings>(assets, kResourcePath);
}

RandomNamesSettings RandomNamesSettings::Load(const IAssetSource& assets) {
    return LoadCopy<RandomNamesSettings>(assets, kResourcePath);
}

void BackupSettings::describe(engine::Fields& fields) {
    fields.add("endpointBase", endpointBase);
    fields.add("downloadCode", downloadCode);
    fields.add("uploadCode", uploadCode);
    // The one field here given a value by the type itself, so after a failed load the header name
    // is still set while the endpoint and both codes are not.
    fields.add("ticketHeader", ticketHeader);
}

std::shared_ptr<BackupSettings> BackupSettings::Load(engine::Assets& assets) {
    return LoadAsset<BackupSettings>(assets, kResourcePath);
}

BackupSettings BackupSettings::Load(const IAssetSource& assets) { return LoadCopy<BackupSettings>(assets, kResourcePath); }

}  // namespace data
