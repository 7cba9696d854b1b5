#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "services/store/IAPProductsSettings.h"
#include "ui/shop/CatalogueTile.h"

#include <functional>

namespace data {
class ItemRecord;
}

namespace ui::shop {

/// The tile of a gem-to-coin exchange: the coins it gives for its gems, the price coloured by the gems held.
class BankShopItem final : public CatalogueTile {
public:
    TL_OWN_FRAME_STEPS(BankShopItem)

    void InitWithData(const services::ExchangeProduct& exchangeProduct);
    void OnBuyButtonClick() override;

    const services::ExchangeProduct& ExchangeProduct() const { return _exchangeProduct; }
    /// The exchange item of the game database; null when the catalogue names none that exists.
    const data::ItemRecord* ItemRecord() const { return _itemRecord; }
    std::function<void(BankShopItem&)> OnBuyItem;

private:
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<data::DataContext> _data{this};
    services::ExchangeProduct _exchangeProduct;
    const data::ItemRecord* _itemRecord = nullptr;
};

}  // namespace ui::shop
