#pragma once

#include "engine/assets/SettingsAsset.h"
#include "framework/core/App.h"

#include <array>
#include <memory>
#include <string>

namespace framework {

/// The application's version texts, store and deployment fields ("Settings/AppSettings").
class ApplicationSettings final : public engine::SettingsAsset, public ISettings {
public:
    TL_INJECTION_SELF(ApplicationSettings)

    static constexpr const char* kResourcePath = "Settings/AppSettings";

    /// The asset at "Settings/AppSettings" of the game's asset cache, the very object the settings holder keeps;
    /// a default one when there is no cache or no such file.
    static std::shared_ptr<ApplicationSettings> Instance();

    void describe(engine::Fields& fields) override;

    std::string appVersion = "0.0.0";
    std::string appVersionCode;
    std::string appVersionRelay;
    std::string appLink;
    std::string supportEmail;
    std::string deployVersion;
    bool Production = false;
    std::string deployHashPrefix;
    std::string deployHash;
    std::string iosAppleID;
    std::string androidBoudle;
    std::string androidLeaderBoardRaitingName;
    std::string regionalAnalyticsApiKey;
    /// The game's title on its back-end.
    std::string backendTitleId;
    /// The rewarded-video network's id of the game (7 digits).
    std::string adsGameId;
    /// The key of the product-analytics service (32 hexadecimal digits).
    std::string productAnalyticsApiKey;
    /// The developer key of the install-attribution service (22 letters and digits).
    std::string attributionDevKey;
    /// The internet probes of the six detection methods, in their order (204, blank page, text file, success page,
    /// connectivity page, base of a random path); "{backend}" stands for the game's own back-end.
    std::array<std::string, 6> internetProbes{"{backend}/connectivity"};
};

}  // namespace framework
