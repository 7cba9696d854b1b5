#pragma once

#include "engine/assets/SettingsAsset.h"
#include "framework/core/App.h"
#include "services/offers/IOffersService.h"

#include <vector>

namespace services {

/// The game's special offers ("Settings/OffersSettings"): three starter packs and one offer for each rank.
class OffersSettings final : public engine::SettingsAsset, public framework::ISettings {
public:
    TL_INJECTION_SELF(OffersSettings)
    static constexpr const char* kResourcePath = "Settings/OffersSettings";

    void describe(engine::Fields& fields) override;

    OfferInfo StarterPackOfferInfo;
    OfferInfo BegginerStarterPackOfferInfo;
    OfferInfo SuperStarterPackOfferInfo;
    /// Index = player rank.
    std::vector<OfferInfo> RankOffersList;
};

}  // namespace services
