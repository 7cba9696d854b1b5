/*
 * Checks the rewarded video service against a sandbox ads client, with preferences kept on disk
 * and a clock the test sets. AdsRun wires one run of the game, and building a second AdsRun on the
 * same TempFolder stands for a restart. Showing a video stops game time, the sandbox ends it with
 * finish, skip or a failure, and the answer reaches the callback while scene frames run. The tests
 * then read the limits through the Ready calls, the saved count through the preferences and the
 * ended blocking operations through the bus.
 */
#include "ServicesFixture.h"
#include "platform/PlatformFixture.h"

#include "platform/ads/SandboxAds.h"
#include "services/OwnedCallback.h"
#include "services/ads/AdvertisementService.h"

#include <ctime>

namespace services::testing {
namespace {

using framework::NotificationType;
using platform::ShowResult;
using platform::testing::TempFolder;

/// Noon, local time, of a day in 2026 (day 1 is the first of January).
std::int64_t Noon(int dayOfYear, int year = 2026) {
    // tm_mon stays 0, so the day is counted from January and mktime carries the excess into later
    // months: day 100 of 2026 becomes 10 April.
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mday = dayOfYear;
    local.tm_hour = 12;
    // Minus one leaves it to mktime to find whether daylight saving applies on that day; a fixed 0
    // would shift summer days by an hour.
    local.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&local));
}

class Counter final {
public:
    void onEnd(NotificationType, const framework::NotificationParams&) { ++ends; }
    int ends = 0;
};

/// One run of the game on preferences kept in `folder`.
struct AdsRun {
    explicit AdsRun(const std::filesystem::path& folder) : preferences(folder / "preferences.json") {
        settings.adsGameId = "1234567";
        auto& map = scene.injections;
        map.bind<framework::ApplicationSettings>(&settings);
        map.bind<platform::AdsClient>(&ads);
        map.bind<platform::Preferences>(&preferences);
        service = &scene.object.addComponent<AdvertisementService>();
        service->injectFrom(map);
        service->initialize(&scene.bus);
        service->Run();
        // The clock reads `now` through `this` at each call, so a test moves time by assigning
        // run.now, and an AdsRun must stay at its address.
        service->setClock([this] { return now; });
        scene.bus.subscribe(NotificationType::UIBlockingOperationEnd, framework::NotificationHandler(&blocking, &Counter::onEnd));
        scene.pump = [this] { ads.poll(); };
        service->Init();
        scene.frame();
    }
    /// Shows a video through `show` and ends it with `end`; returns what the callback received.
    std::optional<ShowResult> watch(void (AdvertisementService::*show)(AdResultCallback), void (platform::SandboxAds::*end)()) {
        std::optional<ShowResult> result;
        (service->*show)([&](ShowResult r) { result = r; });
        if (!ads.isShowing()) return result;
        scene.frame();
        EXPECT_EQ(scene.world.time().timeScale(), 0.0f) << "game time stands still during a video";
        (ads.*end)();
        // The callback holds a reference to `result`, so the answer has to arrive within these
        // frames, before the method returns.
        for (int i = 0; i < 3; ++i) scene.frame();
        EXPECT_EQ(scene.world.time().timeScale(), 1.0f);
        return result;
    }

    // Settings, ads and preferences are declared before the scene, so they are destroyed after it
    // and the pointers bound into its injection map stay valid for its whole life.
    framework::ApplicationSettings settings;
    platform::SandboxAds ads{1};
    platform::Preferences preferences;
    ServiceWorld scene;
    AdvertisementService* service = nullptr;
    Counter blocking;
    std::int64_t now = Noon(100);
};

TEST(AdvertisementService, TenChestSpeedUpsADayAndTheCountSurvivesARestart) {
    TempFolder folder;
    {
        // The inner scope ends the first run before the second opens the same folder. Six videos
        // here and four below make the ten of one day, since both runs start at Noon(100).
        AdsRun run(folder.path());
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(run.service->CaseOpenSpeedUpReady()) << i;
            ASSERT_EQ(run.watch(&AdvertisementService::ShowCaseOpenSpeedUp, &platform::SandboxAds::finish), ShowResult::Finished);
        }
    }
    AdsRun run(folder.path());
    for (int i = 6; i < 10; ++i) {
        ASSERT_TRUE(run.service->CaseOpenSpeedUpReady()) << i;
        run.watch(&AdvertisementService::ShowCaseOpenSpeedUp, &platform::SandboxAds::finish);
    }
    EXPECT_FALSE(run.service->CaseOpenSpeedUpReady()) << "the eleventh of the day";
    run.now = Noon(101);
    EXPECT_TRUE(run.service->CaseOpenSpeedUpReady()) << "a new day";
    EXPECT_EQ(run.preferences.getInt(AdvertisementService::kCaseOpenSpeedUpCountKey), 0);
}

TEST(AdvertisementService, TheDailyCountResetsOnlyWhenTheDayOfTheYearDiffers) {
    TempFolder folder;
    AdsRun run(folder.path());
    run.service->CaseOpenSpeedUpMaxCount = 1;
    ASSERT_TRUE(run.service->CaseOpenSpeedUpReady());
    run.watch(&AdvertisementService::ShowCaseOpenSpeedUp, &platform::SandboxAds::finish);
    // Both dates are 10 April, 365 days apart, so the day number is equal and the used-up count is
    // expected to hold.
    run.now = Noon(100, 2027);
    EXPECT_FALSE(run.service->CaseOpenSpeedUpReady()) << "same day of the year, a year later";
}

TEST(AdvertisementService, WaitingPlacementsOpenAfterTwelveHoursAcrossARestart) {
    TempFolder folder;
    std::int64_t watchedAt = 0;
    {
        AdsRun run(folder.path());
        ASSERT_TRUE(run.service->AdditionalFreeCaseReady());
        ASSERT_TRUE(run.service->TankShopGenerateSpeedUpReady());
        run.watch(&AdvertisementService::ShowAdditionalFreeCase, &platform::SandboxAds::finish);
        EXPECT_FALSE(run.service->AdditionalFreeCaseReady());
        EXPECT_TRUE(run.service->TankShopGenerateSpeedUpReady()) << "each placement has its own wait";
        watchedAt = run.now;
    }
    AdsRun run(folder.path());
    // Twelve hours are 43200 seconds: one second short the placement is still closed, and at
    // exactly 43200 it opens.
    run.now = watchedAt + 43199;
    EXPECT_FALSE(run.service->AdditionalFreeCaseReady());
    run.now = watchedAt + 43200;
    EXPECT_TRUE(run.service->AdditionalFreeCaseReady());
}

TEST(AdvertisementService, ASkippedOrFailedVideoPaysNothingAndChangesNoLimit) {
    TempFolder folder;
    AdsRun run(folder.path());
    ASSERT_TRUE(run.service->AdditionalFreeCaseReady());
    EXPECT_EQ(run.watch(&AdvertisementService::ShowAdditionalFreeCase, &platform::SandboxAds::skip), ShowResult::Skipped);
    EXPECT_TRUE(run.service->AdditionalFreeCaseReady());
    run.service->CaseOpenSpeedUpReady();
    run.ads.failNextShow();
    std::optional<ShowResult> result;
    run.service->ShowCaseOpenSpeedUp([&](ShowResult r) { result = r; });
    for (int i = 0; i < 3; ++i) run.scene.frame();
    EXPECT_EQ(result, ShowResult::Failed);
    EXPECT_EQ(run.preferences.getInt(AdvertisementService::kCaseOpenSpeedUpCountKey), 0);
    EXPECT_EQ(run.blocking.ends, 0) << "each answer went to its callback";
}

TEST(AdvertisementService, AVideoThatCannotStartOrHasNoCallbackEndsTheBlockingOperation) {
    TempFolder folder;
    AdsRun run(folder.path());
    run.ads.setPlacementReady("doubleReward", false);
    bool called = false;
    run.service->ShowDoubleReward([&](ShowResult) { called = true; });
    // No frame runs before this check: the notification has to be sent within the Show call
    // itself.
    EXPECT_EQ(run.blocking.ends, 1);
    EXPECT_FALSE(called) << "dropped without a call";

    run.ads.setPlacementReady("doubleReward", true);
    run.service->ShowRewardedAd(AdsKeysType::doubleReward);
    run.scene.frame();
    run.ads.finish();
    for (int i = 0; i < 3; ++i) run.scene.frame();
    EXPECT_EQ(run.blocking.ends, 2) << "the answer without a callback ends it too";
    EXPECT_FALSE(called);
}

class Screen final : public engine::Component {};

TEST(AdvertisementService, AnAnswerForAClosedScreenIsSkippedAndGameTimeStillComesBack) {
    TempFolder folder;
    AdsRun run(folder.path());
    engine::GameObject& dialog = run.scene.world.createObject("ResultScreen");
    int rewards = 0;
    run.service->ShowDoubleReward(OwnedBy<ShowResult>(dialog.addComponent<Screen>(), [&](ShowResult) { ++rewards; }));
    // The owner goes while its video is still pending, so the later answer finds no Screen; the
    // reward must not be paid, yet the time scale has to return to 1.
    dialog.destroy();
    run.scene.frame();
    EXPECT_EQ(run.scene.world.time().timeScale(), 0.0f);
    run.ads.finish();
    for (int i = 0; i < 3; ++i) run.scene.frame();
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(run.scene.world.time().timeScale(), 1.0f);
}

}  // namespace
}  // namespace services::testing
