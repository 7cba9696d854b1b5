/*
 * Fills a shop tile with a pack's entry and the store's localized price, and passes a tap on its
 * buy button to the listener that the drawing view set.
 */
#include "ui/shop/IAPShopItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace ui::shop {

TL_COMPONENT(IAPShopItem);

void IAPShopItem::InitWithData(const services::IAPProduct& iapProduct, const platform::StoreProduct& product) {
    _iapProduct = iapProduct;
    _product = product;
    ShowEntry(iapProduct.Icon, iapProduct.Name, iapProduct.Count, iapProduct.MostPopular, iapProduct.BestValue);
    if (_priceText) _priceText->setText(product.localizedPriceString);
}

void IAPShopItem::OnBuyButtonClick() {
    if (OnBuyItem && _buyButton) OnBuyItem(_product.id, _buyButton->gameObject());
}

}  // namespace ui::shop
