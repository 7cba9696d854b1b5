/*
 * Builds the list of product ids that the store service declares before it initialises the store.
 * StoreProductIds hands the two injected settings to the static ProductIdsOf, which works on plain
 * pointers and so can run without injection.
 */
#include "services/store/StoreCatalogue.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace services {

TL_COMPONENT(StoreCatalogue);

std::vector<std::string> StoreCatalogue::StoreProductIds() const {
    // Either settings object may be absent; its products are then left out and the other's are
    // still declared.
    return ProductIdsOf(_iapProductsSettings.getOrNull(), _offersSettings.getOrNull());
}

std::vector<std::string> StoreCatalogue::ProductIdsOf(const IAPProductsSettings* catalogue, const OffersSettings* offers) {
    std::vector<std::string> ids;
    const auto add = [&ids](const std::string& id) {
        if (id.empty()) return;
        // A second declaration of one product would make two tiles sell the same purchase.
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) return engine::Log::warn("Store product '{}' declared twice", id);
        // The first declaration fixes the position: the ids a, b, a give a, b and one warning.
        ids.push_back(id);
    };
    if (catalogue) {
        for (const IAPProduct& pack : catalogue->IAPProductsList) add(pack.ProductId);
        for (const IAPProduct& pack : catalogue->IAPKeysProductsList) add(pack.ProductId);
        for (const IAPTankProduct& tank : catalogue->IAPTankProductsList) add(tank.ProductId);
    }
    if (offers) {
        add(offers->StarterPackOfferInfo.ProductId);
        add(offers->BegginerStarterPackOfferInfo.ProductId);
        add(offers->SuperStarterPackOfferInfo.ProductId);
        for (const OfferInfo& offer : offers->RankOffersList) add(offer.ProductId);
    }
    return ids;
}

}  // namespace services
