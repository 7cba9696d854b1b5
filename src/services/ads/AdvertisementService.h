/*
 * Declares the rewarded-video service, which sits between the game's screens and the ads client.
 * Its limits live in the preferences under the keys below, while the callback and placement of the
 * current video live in members. Each Show method overwrites that callback, so the service follows
 * one video at a time.
 */
#pragma once

#include "framework/core/ApplicationSettings.h"
#include "platform/device/Preferences.h"
#include "services/ads/IAdvertisementService.h"
#include "services/analytics/IAnalyticsService.h"

#include <cstdint>
#include <functional>

namespace services {

class AdvertisementService final : public framework::Service, public IAdvertisementService {
public:
    TL_OWN_FRAME_STEPS(AdvertisementService)

    TL_INJECTION_ALIAS(IAdvertisementService)

    static constexpr const char* kCaseOpenSpeedUpTimeKey = "CaseOpenSpeedUpTimeKey";
    // Counts finished videos for the day stored under kCaseOpenSpeedUpTimeKey; the two values are
    // meaningful only together.
    static constexpr const char* kCaseOpenSpeedUpCountKey = "CaseOpenSpeedUpCountKey";
    // Holds the Unix seconds of the last finished video, unlike kCaseOpenSpeedUpTimeKey, which
    // holds a day of the year.
    static constexpr const char* kAdditionalFreeCaseTimeKey = "AdditionalFreeCaseTimeKey";
    static constexpr const char* kTankShopGenerateSpeedUpTimeKey = "TankShopGenerateSpeedUpTimeKey";

    /// Unix seconds; the system clock unless a test sets another.
    using Clock = std::function<std::int64_t()>;

    bool CaseOpenSpeedUpReady() override;
    bool DoubleRewardReady() override;
    bool AdditionalFreeCaseReady() override;
    bool TankShopGenerateSpeedUpReady() override;
    void Init() override;
    void ShowCaseOpenSpeedUp(AdResultCallback callback) override;
    void ShowDoubleReward(AdResultCallback callback) override;
    void ShowAdditionalFreeCase(AdResultCallback callback) override;
    void ShowTankShopGenerateSpeedUp(AdResultCallback callback) override;
    void ShowRewardedAd(AdsKeysType placement) override;

    // Drives the day number as well as the waiting times; an empty function goes back to the
    // system clock.
    void setClock(Clock clock) { _clock = std::move(clock); }

    int CaseOpenSpeedUpMaxCount = 10;
    // 43200 seconds are 12 hours, counted from the end of the last finished video.
    int AdditionalFreeCaseNextTimeSeconds = 43200;
    int TankShopGenerateSpeedUpNextTimeSeconds = 43200;

private:
    bool ready(AdsKeysType placement) const;
    bool waited(const char* key, int seconds) const;
    int dayOfYear() const;
    void show(AdsKeysType placement, AdResultCallback callback);
    void onResult(platform::ShowResult result);
    engine::Routine pauseGameTime();

    framework::Inject<framework::ApplicationSettings> _settings{this};
    framework::Inject<platform::AdsClient> _ads{this};
    framework::Inject<platform::Preferences> _preferences{this};
    framework::Inject<IAnalyticsService> _analyticsService{this};

    // Empty when nobody waits for an answer; onResult then sends UIBlockingOperationEnd instead.
    AdResultCallback _adResult;
    AdsKeysType _adsKeysType = AdsKeysType::caseOpenSpeedUp;
    bool _testMode = false;
    Clock _clock;
};

}  // namespace services
