/*
 * Starts the app layer by hand, without loading a scene, and checks which subsystems come up and
 * what they offer. The order of the set-up matters: the settings holder factory is set before the
 * app is created, and the game data and platform clients are in place before AddSubsystems.
 * Stepping the world then lets the subsystems start, and the checks reach them by position, by
 * injected type and through the app's settings. The factory is shared by the whole process and the
 * data folder lies on disk, so the test undoes both at its end.
 */
#include "app/GameData.h"
#include "app/Settings.h"
#include "app/Subsystems.h"
#include "data/services/ILocalNotificationService.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "framework/audio/SoundService.h"
#include "framework/core/App.h"
#include "framework/startup/ILevelLoaderService.h"
#include "platform/analytics/AttributionClient.h"
#include "platform/analytics/ProductAnalyticsClient.h"
#include "platform/analytics/RegionalAnalyticsClient.h"
#include "services/ads/IAdvertisementService.h"
#include "services/analytics/IAnalyticsService.h"
#include "services/backend/IBackendService.h"
#include "services/store/IStoreService.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace app {
namespace {

TEST(ApplicationStart, TheSevenSubsystemsComeUpInOrderWithTheirServices) {
    engine::World world;
    world.addSystem<engine::AudioSystem>(world, false);
    framework::App::setSettingsHolderFactory([](framework::App& app) { return &app.gameObject().addComponent<Settings>(); });
    framework::App& app = framework::App::Create(world);
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("treadline-start-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    GameDataSetup data;
    data.readOnlyData = std::filesystem::path(TREADLINE_BINARY_DIR) / "data";
    data.assetFolder = std::filesystem::path(TREADLINE_SOURCE_DIR) / "assets";
    data.dataFolder = folder;
    data.cacheFolder = folder / "cache";
    app.gameObject().addComponent<GameData>().open(data);
    // The analytics providers report through the platform's clients, which the game offers before it starts.
    platform::AnalyticsRecord record(folder / "analytics.jsonl");
    platform::ProductAnalyticsClient product(record, folder / "product-analytics.json");
    platform::AttributionClient attribution(record);
    platform::RegionalAnalyticsClient regional(record);
    // The app gets pointers to locals declared after the world, which therefore die before it.
    // That is why the world is emptied by hand below.
    app.provide(&product);
    app.provide(&attribution);
    app.provide(&regional);
    AddSubsystems(app);
    // Fifteen frames of a thirtieth make half a second of game time, in which all seven subsystems
    // have to reach Running.
    for (int i = 0; i < 15; ++i) world.frame(1.0 / 30);

    const auto& subsystems = app.subsystems();
    // An ASSERT, because the lines below index up to subsystems[6].
    ASSERT_EQ(subsystems.size(), 7u);
    EXPECT_NE(dynamic_cast<NativeSubsystem*>(subsystems[0]), nullptr);
    EXPECT_NE(dynamic_cast<AudioSubsystem*>(subsystems[6]), nullptr);
    for (auto* s : subsystems) EXPECT_EQ(s->getStatus(), framework::SubsystemStatus::Running);

    EXPECT_NE(framework::App::get<framework::ISoundService>(), nullptr);
    EXPECT_GE(subsystems[1]->getAllServices().size(), 3u) << "the player data, the game database and the options";
    EXPECT_NE(framework::App::get<framework::ILevelLoaderService>(), nullptr);
    const auto& native = subsystems[0]->getAllServices();
    ASSERT_EQ(native.size(), 4u);
    EXPECT_NE(dynamic_cast<services::IStoreService*>(native[0]), nullptr);
    EXPECT_NE(dynamic_cast<data::ILocalNotificationService*>(native[1]), nullptr);
    EXPECT_NE(dynamic_cast<services::IAdvertisementService*>(native[2]), nullptr);
    EXPECT_NE(dynamic_cast<services::IStoreCatalogue*>(native[3]), nullptr);
    // The map is asked by the interface's type, so a service registered under its concrete class
    // alone would not be found.
    EXPECT_NE(app.injectionMap().find(typeid(services::IBackendService)), nullptr);
    EXPECT_NE(app.injectionMap().find(typeid(services::IAnalyticsService)), nullptr);
    EXPECT_EQ(subsystems[3]->getAllServices().size(), 1u) << "analytics has the one service";
    const auto* settings = dynamic_cast<Settings*>(app.getSettings());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->AppSettings->appVersion, "0.0.0") << "defaults stand in for missing assets";
    EXPECT_NE(app.injectionMap().find(typeid(framework::AudioSettings)), nullptr);
    // The objects go while the clients they were given still exist, and the folder goes after the
    // objects that work in it.
    world.destroyAll();
    framework::App::setSettingsHolderFactory(nullptr);
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace app
