#include "engine/assets/Assets.h"
#include "services/offers/OffersSettings.h"
#include "services/store/IAPProductsSettings.h"
#include "services/store/SandboxStorePrices.h"
#include "services/store/StoreCatalogue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace services::testing {
namespace {

IAPProduct Pack(std::string id, data::MoneyType type, int count) {
    IAPProduct pack;
    pack.ProductId = std::move(id);
    pack.MoneyType = type;
    pack.Count = count;
    return pack;
}

TEST(StoreCatalogue, DeclaresPacksThenTanksThenOffersEachOnceAndNoneEmpty) {
    IAPProductsSettings catalogue;
    catalogue.IAPProductsList = {Pack("gems.a", data::MoneyType::Gems, 100), Pack("", data::MoneyType::Gems, 5)};
    catalogue.IAPKeysProductsList = {Pack("keys.a", data::MoneyType::Keys, 25), Pack("gems.a", data::MoneyType::Keys, 1)};
    catalogue.IAPTankProductsList = {IAPTankProduct{"tank.a", 384}};
    OffersSettings offers;
    offers.StarterPackOfferInfo.ProductId = "offer.starter";
    offers.SuperStarterPackOfferInfo.ProductId = "offer.super";
    offers.RankOffersList.resize(2);
    offers.RankOffersList[1].ProductId = "offer.rank1";

    EXPECT_EQ(StoreCatalogue::ProductIdsOf(&catalogue, &offers),
              (std::vector<std::string>{"gems.a", "keys.a", "tank.a", "offer.starter", "offer.super", "offer.rank1"}));
    EXPECT_TRUE(StoreCatalogue::ProductIdsOf(nullptr, nullptr).empty());
}

TEST(IAPProductsSettings, LookupsTakeTheFirstExactMatchOfTheirOwnList) {
    IAPProductsSettings catalogue;
    catalogue.IAPProductsList = {Pack("gems", data::MoneyType::Gems, 100), Pack("gems", data::MoneyType::Gems, 500)};
    catalogue.IAPKeysProductsList = {Pack("keys", data::MoneyType::Keys, 25)};
    ASSERT_NE(catalogue.GetIAPProductById("gems"), nullptr);
    EXPECT_EQ(catalogue.GetIAPProductById("gems")->Count, 100);
    EXPECT_EQ(catalogue.GetIAPProductById("Gems"), nullptr);
    EXPECT_EQ(catalogue.GetIAPProductById("keys"), nullptr);
    ASSERT_NE(catalogue.GetIAPKeyProductById("keys"), nullptr);
    EXPECT_EQ(catalogue.GetIAPKeyProductById("gems"), nullptr);
}

/// The shipped catalogue, offers and sandbox prices, as the game loads them.
class ShippedCatalogue : public ::testing::Test {
protected:
    engine::Assets assets{std::filesystem::path(TREADLINE_SOURCE_DIR) / "assets"};
    std::shared_ptr<IAPProductsSettings> catalogue = assets.load<IAPProductsSettings>(IAPProductsSettings::kResourcePath);
    std::shared_ptr<OffersSettings> offers = assets.load<OffersSettings>(OffersSettings::kResourcePath);
};

TEST_F(ShippedCatalogue, SellsEveryDeclaredProductAtAPriceAndNoIdTwice) {
    ASSERT_TRUE(catalogue && offers);
    const std::map<std::string, platform::SandboxPrice> prices = SandboxStorePrices::Load(assets);
    std::multiset<std::string> declared;
    for (const auto* list : {&catalogue->IAPProductsList, &catalogue->IAPKeysProductsList})
        for (const IAPProduct& pack : *list) declared.insert(pack.ProductId);
    for (const IAPTankProduct& tank : catalogue->IAPTankProductsList) declared.insert(tank.ProductId);
    for (const std::string& id : StoreCatalogue::ProductIdsOf(nullptr, offers.get())) declared.insert(id);
    for (const std::string& id : declared) {
        EXPECT_EQ(declared.count(id), 1u) << id;
        EXPECT_TRUE(prices.count(id)) << id << " has no sandbox price";
    }
}

TEST_F(ShippedCatalogue, GemPacksRiseSoThatTheShortDialogFindsTheSmallestThatCovers) {
    ASSERT_TRUE(catalogue);
    ASSERT_FALSE(catalogue->IAPProductsList.empty());
    ASSERT_FALSE(catalogue->ExchangeProductsList.empty());
    int last = 0;
    for (const IAPProduct& pack : catalogue->IAPProductsList) {
        EXPECT_EQ(pack.MoneyType, data::MoneyType::Gems) << pack.ProductId;
        EXPECT_GT(pack.Count, last) << pack.ProductId;
        last = pack.Count;
    }
    for (const IAPProduct& pack : catalogue->IAPKeysProductsList)
        EXPECT_EQ(pack.MoneyType, data::MoneyType::Keys) << pack.ProductId;
}

}  // namespace
}  // namespace services::testing
