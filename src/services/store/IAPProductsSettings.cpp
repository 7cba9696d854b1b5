/*
 * Binds the purchase catalogue's fields to their names in the settings asset and looks entries up
 * by id. Each describe pairs a key with a member, and the catalogue's own describe names the four
 * lists whose entries the smaller ones cover. The lookups scan the loaded lists in order, so there
 * is no index to keep in step with them.
 */
#include "services/store/IAPProductsSettings.h"

#include "engine/core/Log.h"

namespace services {

TL_SETTINGS(IAPProductsSettings);

void IAPProduct::describe(engine::Fields& fields) {
    fields.add("ProductId", ProductId);
    fields.add("Name", Name);
    fields.add("MoneyType", MoneyType);
    fields.add("Count", Count);
    fields.add("MostPopular", MostPopular);
    fields.add("BestValue", BestValue);
    fields.add("Icon", Icon);
}

void IAPTankProduct::describe(engine::Fields& fields) {
    fields.add("ProductId", ProductId);
    fields.add("UpgradeItemId", UpgradeItemId);
}

void ItemSetting::describe(engine::Fields& fields) { fields.add("id", id); }

void ExchangeProduct::describe(engine::Fields& fields) {
    fields.add("ItemSetting", ItemSetting);
    fields.add("Name", Name);
    fields.add("MostPopular", MostPopular);
    fields.add("BestValue", BestValue);
    fields.add("Icon", Icon);
}

void IAPProductsSettings::describe(engine::Fields& fields) {
    fields.add("IAPProductsList", IAPProductsList);
    fields.add("IAPKeysProductsList", IAPKeysProductsList);
    fields.add("ExchangeProductsList", ExchangeProductsList);
    fields.add("IAPTankProductsList", IAPTankProductsList);
}

namespace {
// Returns a pointer into the caller's list, not a copy, so it holds only while that vector is
// neither changed nor destroyed. An empty list logs and gives null just like an unknown id.
const IAPProduct* FindPack(const std::vector<IAPProduct>& packs, const std::string& productId, const char* list) {
    for (const IAPProduct& pack : packs)
        if (pack.ProductId == productId) return &pack;
    engine::Log::error("[IAPProductsSettings] no product '{}' in {}", productId, list);
    return nullptr;
}
}  // namespace

const IAPProduct* IAPProductsSettings::GetIAPProductById(const std::string& productId) const {
    return FindPack(IAPProductsList, productId, "IAPProductsList");
}

const IAPProduct* IAPProductsSettings::GetIAPKeyProductById(const std::string& productId) const {
    return FindPack(IAPKeysProductsList, productId, "IAPKeysProductsList");
}

// Unlike the pack lookups, a miss logs nothing. Of two entries with the same item id, the first in
// the list wins.
const IAPTankProduct* IAPProductsSettings::GetIAPTankProductByUpgradeItemId(int upgradeItemId) const {
    for (const IAPTankProduct& tank : IAPTankProductsList)
        if (tank.UpgradeItemId == upgradeItemId) return &tank;
    return nullptr;
}

}  // namespace services
