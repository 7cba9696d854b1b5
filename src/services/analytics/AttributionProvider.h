#pragma once

#include "framework/core/ApplicationSettings.h"
#include "framework/core/DIBehaviour.h"
#include "platform/analytics/AttributionClient.h"
#include "services/analytics/IAnalyticsProvider.h"

namespace services {

/// Reports real-money purchases to the install-attribution service.
class AttributionProvider final : public framework::DIBehaviour, public IAnalyticsProvider {
public:
    TL_OWN_FRAME_STEPS(AttributionProvider)

    void initialize() override;
    void Revenue(const std::string& productId, int count, float cost) override;

    /// The price as the attribution service reads it: the locale's general number form.
    static std::string RevenueText(float cost);

private:
    framework::Inject<framework::ApplicationSettings> _applicationSettings{this};
    framework::Inject<platform::AttributionClient> _client{this};
};

}  // namespace services
