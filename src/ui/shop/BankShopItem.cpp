/*
 * Fills a catalogue tile from an exchange product, taking amount and price from the game database,
 * and passes buy clicks to whoever set OnBuyItem.
 */
#include "ui/shop/BankShopItem.h"

#include "data/gamedb/ItemTables.h"
#include "engine/core/TypeRegistry.h"
#include "ui/shop/chests/ChestRewards.h"

#include <fmt/format.h>

namespace ui::shop {

TL_COMPONENT(BankShopItem);

void BankShopItem::InitWithData(const services::ExchangeProduct& exchangeProduct) {
    _exchangeProduct = exchangeProduct;
    _itemRecord = _dbDataService->GetItemRecordByItemId(exchangeProduct.ItemSetting.id);
    // `cardCost` is the coins received and `cost` the gems paid; with no record both show as 0.
    const int coins = _itemRecord ? _itemRecord->cardCost : 0;
    const int gems = _itemRecord ? _itemRecord->cost : 0;
    ShowEntry(exchangeProduct.Icon, exchangeProduct.Name, coins, exchangeProduct.MostPopular, exchangeProduct.BestValue);
    if (!_priceText) return;
    _priceText->setText(fmt::format("{}", gems));
    _priceText->setColor(chests::PriceColor(*_data, _playerDataService->IsEnoughGems(gems, false)));
}

void BankShopItem::OnBuyButtonClick() {
    if (OnBuyItem) OnBuyItem(*this);
}

}  // namespace ui::shop
