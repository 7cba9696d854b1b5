/*
 * Loads the settings assets, first from the shipped folder and then from a temporary one where the
 * file is absent or has a bad value. The first test compares chosen fields of several kinds with
 * the shipped numbers, so retuning one of those means changing it here too. The second shows that
 * loading falls back to usable objects and does not fail.
 */
#include "DataFixture.h"
#include "data/settings/GameSettings.h"
#include "engine/assets/Assets.h"

#include <gtest/gtest.h>

#include <fstream>

namespace data::testing {
namespace {

TEST(SettingsAssets, TheShippedTuningLoadsThroughTheCacheAsOneObjectWithItsChosenValues) {
    engine::Assets assets(ShippedAssets());
    const auto settings = GameSettings::Load(assets);
    EXPECT_EQ(settings, assets.load<GameSettings>(GameSettings::SETTINGS_ASSET_PATH)) << "one object per resource path";
    EXPECT_EQ(settings->startCoins, 500);
    EXPECT_EQ(settings->pointCaptureSettings.winScore, 300);
    // The colour byte is divided by 255 on loading: 0x7a is 122, which gives about 0.478.
    EXPECT_NEAR(settings->skillColors[0].g, 0x7a / 255.0f, 1e-6);
    EXPECT_NEAR(settings->priceTextColorNotEnough.r, 1.0f, 1e-6);
    ASSERT_FALSE(settings->LocalNotifications.empty());
    EXPECT_EQ(settings->LocalNotifications[0].type, LocalNotificationType::FreeChestReady);
    ASSERT_GT(settings->chestCircle.size(), 5u);
    EXPECT_EQ(settings->chestCircle[5], ItemRarity::Rare);
    ASSERT_FALSE(settings->tankTypeDamageSettings.empty());
    EXPECT_FLOAT_EQ(settings->tankTypeDamageSettings[0].minPercentDamage, 0.5f);
    EXPECT_EQ(settings->botHipPointsOnFirstBattle, 650);

    EXPECT_FALSE(RandomNamesSettings::Load(assets)->RandomNamesList.empty());
    EXPECT_EQ(BackupSettings::Load(assets)->ticketHeader, "X-Session-Ticket");
    // A copy through a plain asset source holds the same values.
    EXPECT_EQ(GameSettings::Load(FolderAssetSource(ShippedAssets())).startCoins, 500);
}

TEST(SettingsAssets, AMissingOrBrokenTuningFileGivesTheDefaultsOfANewAsset) {
    TempFolder root;
    fs::create_directories(root.path / "Settings");
    engine::Assets empty(root.path);
    EXPECT_EQ(GameSettings::Load(empty)->tutorialChestId, 37);
    // The text cannot be read as a number, so startCoins ends at 0. The temporary stream closes at
    // the end of this statement, so the file is complete before it is loaded.
    std::ofstream(root.path / "Settings/GameSettings.yaml") << "type: GameSettings\nfields: {startCoins: plenty}\n";
    // A new cache is needed, because the first one has already handed out an object for this path.
    engine::Assets broken(root.path);
    EXPECT_EQ(GameSettings::Load(broken)->startCoins, 0);
}

}  // namespace
}  // namespace data::testing
