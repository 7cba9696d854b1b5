#pragma once

#include "engine/core/Enum.h"
#include "framework/core/Service.h"
#include "platform/ads/AdsClient.h"

#include <functional>

namespace services {

/// The rewarded-video placements; a placement's name is its id on the ads network.
enum class AdsKeysType : std::int32_t {
    caseOpenSpeedUp = 0,
    doubleReward = 1,
    additionalFreeCase = 2,
    tankShopGenerateSpeedUp = 3,
    afterMatch = 4
};
constexpr auto EnumTable(AdsKeysType) {
    return std::array{std::pair{AdsKeysType::caseOpenSpeedUp, "caseOpenSpeedUp"},
                      std::pair{AdsKeysType::doubleReward, "doubleReward"},
                      std::pair{AdsKeysType::additionalFreeCase, "additionalFreeCase"},
                      std::pair{AdsKeysType::tankShopGenerateSpeedUp, "tankShopGenerateSpeedUp"},
                      std::pair{AdsKeysType::afterMatch, "afterMatch"}};
}

/// The answer of a video: rewards are given for Finished only.
using AdResultCallback = std::function<void(platform::ShowResult)>;

/// Rewarded videos with their daily and waiting-time limits.
class IAdvertisementService {
public:
    virtual ~IAdvertisementService() = default;
    virtual bool CaseOpenSpeedUpReady() = 0;
    virtual bool DoubleRewardReady() = 0;
    virtual bool AdditionalFreeCaseReady() = 0;
    virtual bool TankShopGenerateSpeedUpReady() = 0;
    virtual void Init() = 0;
    virtual void ShowCaseOpenSpeedUp(AdResultCallback callback) = 0;
    virtual void ShowDoubleReward(AdResultCallback callback) = 0;
    virtual void ShowAdditionalFreeCase(AdResultCallback callback) = 0;
    virtual void ShowTankShopGenerateSpeedUp(AdResultCallback callback) = 0;
    /// Shows a placement; its answer goes to the callback kept by the last Show call, if any.
    virtual void ShowRewardedAd(AdsKeysType placement) = 0;
};

}  // namespace services
