#include "data/settings/GameSettings.h"

#include "data/core/AssetSource.h"
#include "data/core/RandomStream.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace data {
namespace {

using Json = nlohmann::json;

template <class T>
void Read(const Json& json, const char* key, T& field) {
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) return;
    field = it->get<T>();
}

template <class E>
void ReadEnum(const Json& json, const char* key, E& field) {
    int value = static_cast<int>(field);
    Read(json, key, value);
    field = static_cast<E>(value);
}

void ReadColor(const Json& json, const char* key, Color& color) {
    auto it = json.find(key);
    if (it == json.end()) return;
    if (it->is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        const std::string hex = it->get<std::string>();
        if (hex.size() != 7 && hex.size() != 9) throw std::runtime_error(std::string("bad colour for ") + key);
        auto channel = [&](int at) {
            return static_cast<float>(std::stoi(hex.substr(static_cast<std::size_t>(at), 2), nullptr, 16)) / 255.0f;
        };
        color = {channel(1), channel(3), channel(5), hex.size() == 9 ? channel(7) : 1.0f};
    } else if (it->is_array() && it->size() >= 3) {
        color = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                 it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
    }
}

template <class T, class F>
void ReadList(const Json& json, const char* key, std::vector<T>& list, F&& readOne) {
    auto it = json.find(key);
    if (it == json.end() || !it->is_array()) return;
    list.clear();
    for (const Json& element : *it) {
        T value{};
        readOne(element, value);
        list.push_back(std::move(value));
    }
}

}  // namespace

float TankTypeDamageSetting::CalcDamageMod(const std::array<float, 3>& form, float distance) {
    const float a = form[0], b = form[1], c = form[2];
    if (distance <= a) return 1;
    if (distance > b) return c;
    return c + (b - distance) / (b - a) * (1 - c);
}

const BotDifficultSetting* GameSettings::BotDifficultSettingFor(int playerRank) const {
    for (const BotDifficultSetting& setting : botDifficultSettings)
        if (setting.maxPlayerRank >= playerRank) return &setting;
    return botDifficultSettings.empty() ? nullptr : &botDifficultSettings.back();
}

const BotRankSetting* GameSettings::BotRankSettingFor(int playerRank) const {
    if (playerRank < 0 || playerRank >= static_cast<int>(botRankSettings.size())) return nullptr;
    return &botRankSettings[static_cast<std::size_t>(playerRank)];
}

const TankTypeDamageSetting* GameSettings::GetTankTypeDamageSetting(TankTypes type) const {
    for (const TankTypeDamageSetting& setting : tankTypeDamageSettings)
        if (setting.tankType == type) return &setting;
    return nullptr;
}

void GameSettings::GetPriceForCard(ItemRarity rarity, int& price, MoneyType& moneyType) const {
    for (const BuyTankCardSetting& setting : buyTankCardSettings)
        if (setting.itemRarity == rarity) {
            price = setting.priceForOne;
            moneyType = setting.moneyType;
            return;
        }
    price = 0;
    moneyType = MoneyType::None;
}

GameSettings GameSettings::FromJson(const std::string& text) {
    const Json json = Json::parse(text, nullptr, false);
    if (!json.is_object()) throw std::runtime_error("the game settings are not a JSON object");
    GameSettings s;
    try {
        Read(json, "Loader", s.Loader);
        if (auto it = json.find("PointCaptureSettings"); it != json.end() && it->is_object()) {
            PointCaptureSettings& p = s.pointCaptureSettings;
            Read(*it, "captureProgressNeeded", p.captureProgressNeeded);
            Read(*it, "captureStepsPerSecond", p.captureStepsPerSecond);
            Read(*it, "killScore", p.killScore);
            Read(*it, "decayPerSecond", p.decayPerSecond);
            Read(*it, "winScore", p.winScore);
            ReadColor(*it, "pointNeutralColor", p.pointNeutralColor);
            ReadColor(*it, "pointPlayerColor", p.pointPlayerColor);
            ReadColor(*it, "pointEnemyColor", p.pointEnemyColor);
            Read(*it, "colorFadeSeconds", p.colorFadeSeconds);
            Read(*it, "blinkSeconds", p.blinkSeconds);
        }
        Read(json, "startCoins", s.startCoins);
        Read(json, "startGems", s.startGems);
        Read(json, "startRaiting", s.startRaiting);
        Read(json, "startKeys", s.startKeys);
        ReadList(json, "playerRankColors", s.playerRankColors, [](const Json& e, Color& c) {
            Json wrap{{"c", e}};
            ReadColor(wrap, "c", c);
        });
        ReadList(json, "TanksCardsOnStart", s.TanksCardsOnStart, [](const Json& e, TankCardsItem& item) {
            Read(e, "cardId", item.cardId);
            Read(e, "count", item.count);
        });
        ReadColor(json, "MiniMapPlayerColor", s.MiniMapPlayerColor);
        ReadColor(json, "MiniMapEnemyColor", s.MiniMapEnemyColor);
        ReadColor(json, "MiniMapNeutralColor", s.MiniMapNeutralColor);
        ReadColor(json, "HUDPlayerColor", s.HUDPlayerColor);
        ReadColor(json, "HUDEnemyColor", s.HUDEnemyColor);
        ReadColor(json, "HUDNeutralColor", s.HUDNeutralColor);
        Read(json, "messageOnEnemyBeginCapturePoint", s.messageOnEnemyBeginCapturePoint);
        Read(json, "messageOnEnemyCapturedPoint", s.messageOnEnemyCapturedPoint);
        Read(json, "messagePointCaptured", s.messagePointCaptured);
        static constexpr const char* kSkillColors[9] = {"SkillColorMBT",
                                                        "SkillColorLight",
                                                        "SkillColorTankDestroyer",
                                                        "SkillColorLightAndMBT",
                                                        "SkillColorMBTAndTankDestroyer",
                                                        "SkillColorTankDestroyerAndLight",
                                                        "SkillColorMBTCommon",
                                                        "SkillColorLightCommon",
                                                        "SkillColorTankDestroyerCommon"};
        for (std::size_t i = 0; i < 9; ++i) ReadColor(json, kSkillColors[i], s.skillColors[i]);
        ReadColor(json, "SkillColorDisabled", s.SkillColorDisabled);
        Read(json, "CrosshairDensity", s.CrosshairDensity);
        Read(json, "CrosshairSpreading", s.CrosshairSpreading);
        Read(json, "NameMaxChars", s.NameMaxChars);
        Read(json, "lookWeakOpponentOnLoseCount", s.lookWeakOpponentOnLoseCount);
        Read(json, "versusScreenMinWaitTime", s.versusScreenMinWaitTime);
        ReadList(json, "shopTankGenerationSetting", s.shopTankGenerationSetting, [](const Json& e, ShopTankGenerationSetting& g) {
            ReadEnum(e, "itemRarity", g.itemRarity);
            Read(e, "priceForOne", g.priceForOne);
            ReadEnum(e, "moneyType", g.moneyType);
            Read(e, "minCount", g.minCount);
            Read(e, "maxCount", g.maxCount);
            Read(e, "mulCount", g.mulCount);
        });
        ReadList(json, "shopTankSlotSettings", s.shopTankSlotSettings, [](const Json& e, ShopTankSlotSetting& slot) {
            ReadList(e, "shopTankSlotItemSettings", slot.shopTankSlotItemSettings,
                     [](const Json& w, ShopTankSlotItemSetting& item) {
                         ReadEnum(w, "itemRarity", item.itemRarity);
                         Read(w, "weight", item.weight);
                     });
        });
        Read(json, "shopTankSlotUpdateTimeInSeconds", s.shopTankSlotUpdateTimeInSeconds);
        Read(json, "shopChestFreeTimeInSeconds", s.shopChestFreeTimeInSeconds);
        ReadColor(json, "priceTextColorEnough", s.priceTextColorEnough);
        ReadColor(json, "priceTextColorNotEnough", s.priceTextColorNotEnough);
        ReadList(json, "LocalNotifications", s.LocalNotifications, [](const Json& e, LocalNotificationInfo& info) {
            ReadEnum(e, "type", info.type);
            Read(e, "title", info.title);
            Read(e, "message", info.message);
            ReadColor(e, "color", info.color);
        });
        Read(json, "tankArrowSegmentCount", s.tankArrowSegmentCount);
        ReadList(json, "botDifficultSettings", s.botDifficultSettings, [](const Json& e, BotDifficultSetting& b) {
            Read(e, "maxPlayerRank", b.maxPlayerRank);
            Read(e, "delayBetweenShotMul", b.delayBetweenShotMul);
            Read(e, "spreadAngleMul", b.spreadAngleMul);
            Read(e, "capturePoint", b.capturePoint);
            Read(e, "shotsOnMoving", b.shotsOnMoving);
            Read(e, "damageMul", b.damageMul);
            Read(e, "minPercentDamage", b.minPercentDamage);
        });
        ReadList(json, "botRankSettings", s.botRankSettings, [](const Json& e, BotRankSetting& b) {
            Read(e, "minRank", b.minRank);
            Read(e, "maxRank", b.maxRank);
            Read(e, "minUpgradeLevel", b.minUpgradeLevel);
            Read(e, "maxUpgradeLevel", b.maxUpgradeLevel);
        });
        Read(json, "playingOnlyWithBotOnPlayerRank", s.playingOnlyWithBotOnPlayerRank);
        ReadList(json, "chestCircle", s.chestCircle,
                 [](const Json& e, ItemRarity& r) { r = static_cast<ItemRarity>(e.get<int>()); });
        Read(json, "damageFromObstacle", s.damageFromObstacle);
        ReadList(json, "buyTankCardSettings", s.buyTankCardSettings, [](const Json& e, BuyTankCardSetting& b) {
            ReadEnum(e, "itemRarity", b.itemRarity);
            Read(e, "priceForOne", b.priceForOne);
            ReadEnum(e, "moneyType", b.moneyType);
        });
        Read(json, "botTankBehavior", s.botTankBehavior);
        ReadList(json, "tankTypeDamageSettings", s.tankTypeDamageSettings, [](const Json& e, TankTypeDamageSetting& t) {
            ReadEnum(e, "tankType", t.tankType);
            Read(e, "minDistance", t.minDistance);
            Read(e, "maxDistance", t.maxDistance);
            Read(e, "minPercentDamage", t.minPercentDamage);
        });
        Read(json, "keyMinRewardOnWin", s.keyMinRewardOnWin);
        Read(json, "keyMaxRewardOnWin", s.keyMaxRewardOnWin);
        Read(json, "keyMinRewardOnLose", s.keyMinRewardOnLose);
        Read(json, "keyMaxRewardOnLose", s.keyMaxRewardOnLose);
        Read(json, "maxKeyInBankCount", s.maxKeyInBankCount);
        Read(json, "restoreKeyInBankPerHour", s.restoreKeyInBankPerHour);
        Read(json, "rewardPercentOnLoose", s.rewardPercentOnLoose);
        Read(json, "addExpOnWin", s.addExpOnWin);
        Read(json, "addExpOnLose", s.addExpOnLose);
        Read(json, "killSeriesDelay", s.killSeriesDelay);
        Read(json, "MVP_Goldreward", s.MVP_Goldreward);
        Read(json, "startInvulnerabilityTime", s.startInvulnerabilityTime);
        Read(json, "tutorialChestId", s.tutorialChestId);
        Read(json, "botHipPointsOnFirstBattle", s.botHipPointsOnFirstBattle);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error(std::string("the game settings hold a value of the wrong kind: ") + e.what());
    }
    return s;
}

GameSettings GameSettings::Load(const IAssetSource& assets) {
    const auto text = assets.ReadText(SETTINGS_ASSET_PATH);
    if (!text) {
        engine::Log::error("Missing settings asset {}", SETTINGS_ASSET_PATH);
        return {};
    }
    try {
        return FromJson(*text);
    } catch (const std::exception& e) {
        engine::Log::error("Unreadable settings asset {}: {}", SETTINGS_ASSET_PATH, e.what());
        return {};
    }
}

std::string RandomNamesSettings::GetRandomName(RandomStream& global) const {
    if (RandomNamesList.empty()) return {};
    return RandomNamesList[static_cast<std::size_t>(global.Range(0, static_cast<int>(RandomNamesList.size())))];
}

std::string RandomNamesSettings::GetRandomBotName(RandomStream& global) const {
    if (RandomBotNamesList.empty()) return {};
    return RandomBotNamesList[static_cast<std::size_t>(global.Range(0, static_cast<int>(RandomBotNamesList.size())))];
}

RandomNamesSettings RandomNamesSettings::Load(const IAssetSource& assets) {
    RandomNamesSettings names;
    const auto text = assets.ReadText("Settings/RandomNamesSettings");
    const Json json = text ? Json::parse(*text, nullptr, false) : Json();
    if (!json.is_object()) {
        engine::Log::error("Missing or unreadable settings asset Settings/RandomNamesSettings");
        return names;
    }
    for (const char* key : {"RandomNamesList", "RandomBotNamesList"}) {
        auto& list = std::string(key) == "RandomNamesList" ? names.RandomNamesList : names.RandomBotNamesList;
        if (auto it = json.find(key); it != json.end() && it->is_array())
            for (const Json& name : *it)
                if (name.is_string()) list.push_back(name.get<std::string>());
    }
    return names;
}

BackupSettings BackupSettings::Load(const IAssetSource& assets) {
    BackupSettings backup;
    const auto text = assets.ReadText("Settings/BackupSettings");
    const Json json = text ? Json::parse(*text, nullptr, false) : Json();
    if (!json.is_object()) {
        engine::Log::error("Missing or unreadable settings asset Settings/BackupSettings");
        return backup;
    }
    backup.endpointBase = json.value("endpointBase", std::string());
    backup.downloadCode = json.value("downloadCode", std::string());
    backup.uploadCode = json.value("uploadCode", std::string());
    backup.ticketHeader = json.value("ticketHeader", backup.ticketHeader);
    return backup;
}

}  // namespace data
