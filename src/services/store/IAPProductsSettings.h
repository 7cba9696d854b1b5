#pragma once

#include "data/gamedb/Economy.h"
#include "engine/assets/SettingsAsset.h"
#include "framework/core/App.h"

#include <string>
#include <vector>

namespace services {

/// A pack sold for real money: the store's product and what it grants.
struct IAPProduct {
    void describe(engine::Fields& fields);

    std::string ProductId;
    std::string Name;  ///< Text id of the pack's name.
    data::MoneyType MoneyType = data::MoneyType::None;
    int Count = 0;
    bool MostPopular = false;
    bool BestValue = false;
    std::string Icon;  ///< Sprite path of the tile's picture.
};

/// A tank sold for real money, known by the item of the tank level that identifies it.
struct IAPTankProduct {
    void describe(engine::Fields& fields);

    std::string ProductId;
    int UpgradeItemId = 0;
};

/// The item of the game database that an entry stands for; only its id is read.
struct ItemSetting {
    void describe(engine::Fields& fields);

    int id = 0;
};

/// A gem-to-coin exchange; its terms are those of the exchange item in the game database.
struct ExchangeProduct {
    void describe(engine::Fields& fields);

    services::ItemSetting ItemSetting;
    std::string Name;
    bool MostPopular = false;
    bool BestValue = false;
    std::string Icon;
};

/// The purchase catalogue ("Settings/IAPProductsSettings"): what the store sells and the exchanges sold for gems.
/// The order of each list is the order of the tiles and of the store's declarations.
class IAPProductsSettings final : public engine::SettingsAsset, public framework::ISettings {
public:
    TL_INJECTION_SELF(IAPProductsSettings)
    static constexpr const char* kResourcePath = "Settings/IAPProductsSettings";

    void describe(engine::Fields& fields) override;

    /// The first currency pack with exactly this id; null, with an error logged, when there is none.
    const IAPProduct* GetIAPProductById(const std::string& productId) const;
    /// The same over the key packs.
    const IAPProduct* GetIAPKeyProductById(const std::string& productId) const;
    /// The tank sold for the tank level of this item, or null.
    const IAPTankProduct* GetIAPTankProductByUpgradeItemId(int upgradeItemId) const;

    std::vector<IAPProduct> IAPProductsList;
    std::vector<IAPProduct> IAPKeysProductsList;
    std::vector<ExchangeProduct> ExchangeProductsList;
    std::vector<IAPTankProduct> IAPTankProductsList;
};

}  // namespace services
