#pragma once

#include "platform/store/StoreClient.h"
#include "services/store/IAPProductsSettings.h"
#include "ui/shop/CatalogueTile.h"

#include <functional>

namespace ui::shop {

/// The tile of a pack sold in the store: gems or keys for the store's price.
class IAPShopItem final : public CatalogueTile {
public:
    TL_OWN_FRAME_STEPS(IAPShopItem)

    void InitWithData(const services::IAPProduct& iapProduct, const platform::StoreProduct& product);
    void OnBuyButtonClick() override;

    const services::IAPProduct& iapProduct() const { return _iapProduct; }
    /// Called with the store's product id and the buy button.
    std::function<void(const std::string& productId, engine::GameObject& position)> OnBuyItem;

private:
    services::IAPProduct _iapProduct;
    platform::StoreProduct _product;
};

}  // namespace ui::shop
