#pragma once

#include "framework/core/Service.h"
#include "services/offers/OffersSettings.h"
#include "services/store/IAPProductsSettings.h"
#include "services/store/IStoreService.h"

namespace services {

/// What the store declares: the purchase catalogue's packs and tanks, then the offers' products.
class StoreCatalogue final : public framework::Service, public IStoreCatalogue {
public:
    TL_OWN_FRAME_STEPS(StoreCatalogue)

    TL_INJECTION_ALIAS(IStoreCatalogue)

    std::vector<std::string> StoreProductIds() const override;

    /// The ids in declaration order, each once and none empty.
    static std::vector<std::string> ProductIdsOf(const IAPProductsSettings* catalogue, const OffersSettings* offers);

private:
    framework::Inject<IAPProductsSettings> _iapProductsSettings{this};
    framework::Inject<OffersSettings> _offersSettings{this};
};

}  // namespace services
