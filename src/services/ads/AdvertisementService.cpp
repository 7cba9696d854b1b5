/*
 * Shows rewarded videos and enforces how often each may be watched. A Ready method checks the ads
 * client and, where there is one, the limit kept in the preferences. A Show method stores the
 * caller's callback and passes to ShowRewardedAd, which freezes game time and hands the video to
 * the client. The client's answer comes back through onResult, which runs the callback, reports to
 * analytics and, for a finished video, writes the preference that the next Ready call reads.
 */
#include "services/ads/AdvertisementService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <chrono>
#include <ctime>

namespace services {

using engine::Log;
using platform::ShowResult;

namespace {
std::string Placement(AdsKeysType placement) { return std::string(engine::EnumName(placement)); }

// Stands in for `_clock` when none is set, so both sources must count whole Unix seconds.
std::int64_t SystemSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}
}  // namespace

void AdvertisementService::Init() {
    if (!_ads || !_ads->isSupported()) return;
    _ads->initialize(_settings->adsGameId, _testMode);
}

// Uses local time, so the daily limit turns over at the device's midnight. tm_yday starts at 0;
// adding 1 makes 1 January day 1.
int AdvertisementService::dayOfYear() const {
    const std::time_t now = _clock ? _clock() : SystemSeconds();
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_yday + 1;
}

bool AdvertisementService::ready(AdsKeysType placement) const {
    return _ads && _ads->isInitialized() && _ads->isReady(Placement(placement));
}

// A key never written counts as waited, so the first video is available at once. With 43200
// seconds and a stored time of 1000, the answer turns true at 44200.
bool AdvertisementService::waited(const char* key, int seconds) const {
    if (!_preferences->hasKey(key)) return true;
    const std::int64_t now = _clock ? _clock() : SystemSeconds();
    return now - _preferences->getInt(key) >= seconds;
}

// This query also writes: the first call on a new day, made while a video is ready, stores the day
// and sets the count to 0. When no video is ready it returns before touching either key.
bool AdvertisementService::CaseOpenSpeedUpReady() {
    if (!ready(AdsKeysType::caseOpenSpeedUp)) return false;
    const int today = dayOfYear();
    // With the limit at 10, a count of 9 still allows a video and a count of 10 refuses until the
    // day changes.
    if (_preferences->hasKey(kCaseOpenSpeedUpTimeKey) && _preferences->getInt(kCaseOpenSpeedUpTimeKey) == today)
        return _preferences->getInt(kCaseOpenSpeedUpCountKey) < CaseOpenSpeedUpMaxCount;
    _preferences->setInt(kCaseOpenSpeedUpTimeKey, today);
    _preferences->setInt(kCaseOpenSpeedUpCountKey, 0);
    return true;
}

bool AdvertisementService::DoubleRewardReady() { return ready(AdsKeysType::doubleReward); }

bool AdvertisementService::AdditionalFreeCaseReady() {
    return ready(AdsKeysType::additionalFreeCase) && waited(kAdditionalFreeCaseTimeKey, AdditionalFreeCaseNextTimeSeconds);
}

bool AdvertisementService::TankShopGenerateSpeedUpReady() {
    return ready(AdsKeysType::tankShopGenerateSpeedUp) &&
           waited(kTankShopGenerateSpeedUpTimeKey, TankShopGenerateSpeedUpNextTimeSeconds);
}

void AdvertisementService::ShowCaseOpenSpeedUp(AdResultCallback callback) {
    show(AdsKeysType::caseOpenSpeedUp, std::move(callback));
}
void AdvertisementService::ShowDoubleReward(AdResultCallback callback) { show(AdsKeysType::doubleReward, std::move(callback)); }
void AdvertisementService::ShowAdditionalFreeCase(AdResultCallback callback) {
    show(AdsKeysType::additionalFreeCase, std::move(callback));
}
void AdvertisementService::ShowTankShopGenerateSpeedUp(AdResultCallback callback) {
    show(AdsKeysType::tankShopGenerateSpeedUp, std::move(callback));
}

// The callback must be stored first, because ShowRewardedAd clears it when it cannot show the
// video.
void AdvertisementService::show(AdsKeysType placement, AdResultCallback callback) {
    _adResult = std::move(callback);
    ShowRewardedAd(placement);
}

// On both early exits the callback is dropped without being called, and UIBlockingOperationEnd is
// sent in its place.
void AdvertisementService::ShowRewardedAd(AdsKeysType placement) {
    if (!_ads || !_ads->isInitialized()) {
        _adResult = nullptr;
        notify(framework::NotificationType::UIBlockingOperationEnd);
        return;
    }
    if (!_ads->isReady(Placement(placement))) {
        _adResult = nullptr;
        notify(framework::NotificationType::UIBlockingOperationEnd);
        Log::info("ShowRewardedAd dont Ready");
        return;
    }
    startRoutine(pauseGameTime(), "PauseGameTimeForVideo");
    Log::info("ShowRewardedAd IsReady");
    // The client's answer carries only the result, so onResult takes the placement from here.
    _adsKeysType = placement;
    // The Ref turns empty when the service is destroyed, so a late answer is ignored.
    _ads->show(Placement(placement), [self = engine::Ref<AdvertisementService>(this)](ShowResult result) {
        if (self) self->onResult(result);
    });
}

engine::Routine AdvertisementService::pauseGameTime() {
    engine::Time& time = gameObject().world().time();
    const float timeScale = time.timeScale();
    time.setTimeScale(0);
    // Waits a frame before the first isShowing check, because the routine is started ahead of the
    // show call.
    do {
        co_await engine::nextFrame();
    } while (_ads->isShowing());
    time.setTimeScale(timeScale);
}

void AdvertisementService::onResult(ShowResult result) {
    // The exchange empties the slot before the call, so a stored callback runs at most once.
    if (auto callback = std::exchange(_adResult, nullptr))
        callback(result);
    else
        notify(framework::NotificationType::UIBlockingOperationEnd);
    if (_analyticsService) _analyticsService->VideoAdsWatch(Placement(_adsKeysType), std::string(platform::Name(result)));
    switch (result) {
        case ShowResult::Failed: Log::error("The ad failed to be shown."); break;
        case ShowResult::Skipped: Log::info("The ad was skipped before reaching the end."); break;
        case ShowResult::Finished: {
            Log::info("The ad was successfully shown.");
            const std::int64_t now = _clock ? _clock() : SystemSeconds();
            // Only a finished video uses up a limit. The two waiting placements store the current
            // time and caseOpenSpeedUp adds to its day's count; the others have no limit to
            // record.
            switch (_adsKeysType) {
                case AdsKeysType::tankShopGenerateSpeedUp: _preferences->setInt(kTankShopGenerateSpeedUpTimeKey, now); break;
                case AdsKeysType::additionalFreeCase: _preferences->setInt(kAdditionalFreeCaseTimeKey, now); break;
                case AdsKeysType::caseOpenSpeedUp:
                    _preferences->setInt(kCaseOpenSpeedUpCountKey, _preferences->getInt(kCaseOpenSpeedUpCountKey) + 1);
                    break;
                default: break;
            }
            break;
        }
    }
}

}  // namespace services
