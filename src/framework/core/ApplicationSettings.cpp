/*
 * Supplies the application's settings as a shared object, from the current asset cache or from
 * built-in defaults, and lists its fields by name for the engine.
 */
#include "framework/core/ApplicationSettings.h"

#include "engine/assets/Assets.h"

namespace framework {

TL_SETTINGS(ApplicationSettings);

std::shared_ptr<ApplicationSettings> ApplicationSettings::Instance() {
    // The cache is asked on each call. A caller that comes before it exists gets the defaults and
    // keeps them, while a later call can get the loaded asset.
    if (engine::Assets* assets = engine::Assets::current())
        if (auto loaded = assets->load<ApplicationSettings>(kResourcePath)) return loaded;
    // Made on first need and shared by all fallback callers, so a change made through one pointer
    // shows through the others.
    static const auto fallback = std::make_shared<ApplicationSettings>();
    return fallback;
}

void ApplicationSettings::describe(engine::Fields& fields) {
    fields.add("appVersion", appVersion);
    fields.add("appVersionCode", appVersionCode);
    fields.add("appVersionRelay", appVersionRelay);
    fields.add("appLink", appLink);
    fields.add("supportEmail", supportEmail);
    fields.add("deployVersion", deployVersion);
    fields.add("Production", Production);
    fields.add("deployHashPrefix", deployHashPrefix);
    fields.add("deployHash", deployHash);
    fields.add("iosAppleID", iosAppleID);
    fields.add("androidBoudle", androidBoudle);
    fields.add("androidLeaderBoardRaitingName", androidLeaderBoardRaitingName);
    fields.add("regionalAnalyticsApiKey", regionalAnalyticsApiKey);
    fields.add("backendTitleId", backendTitleId);
    fields.add("adsGameId", adsGameId);
    fields.add("productAnalyticsApiKey", productAnalyticsApiKey);
    fields.add("attributionDevKey", attributionDevKey);
    // By default only the first of the six slots is filled, the one for Google204; the other five
    // are empty.
    fields.add("internetProbes", internetProbes);
}

}  // namespace framework
