#include "services/analytics/AttributionProvider.h"

#include <locale>
#include <sstream>

namespace services {

void AttributionProvider::initialize() {
    const std::string& key = _applicationSettings->attributionDevKey;
    _client->setDeveloperKey(key);
    _client->setApplicationId(_applicationSettings->androidBoudle);
    _client->start(key);
}

std::string AttributionProvider::RevenueText(float cost) {
    std::ostringstream text;
    text.imbue(std::locale());
    text << cost;
    return text.str();
}

void AttributionProvider::Revenue(const std::string& productId, int, float cost) {
    // Every store price is labelled in dollars; the store's own currency travels with the transaction event.
    _client->trackEvent("af_purchase", {{"af_content_id", productId},
                                        {"af_content_type", "hard_inapp"},
                                        {"af_revenue", RevenueText(cost)},
                                        {"af_currency", "USD"}});
}

}  // namespace services
