/*
 * Checks the shipped shop data on its own, without starting a game. Product ids are gathered from
 * the catalogue and the offers and looked up among the sandbox prices, and the packs are walked in
 * list order to check their currency and the growth of the gem amounts.
 */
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

/// The shipped catalogue, offers and sandbox prices, as the game loads them.
class ShippedCatalogue : public ::testing::Test {
protected:
    // Must stay first, since the two members below are loaded through it.
    engine::Assets assets{std::filesystem::path(TREADLINE_SOURCE_DIR) / "assets"};
    std::shared_ptr<IAPProductsSettings> catalogue = assets.load<IAPProductsSettings>(IAPProductsSettings::kResourcePath);
    std::shared_ptr<OffersSettings> offers = assets.load<OffersSettings>(OffersSettings::kResourcePath);
};

TEST_F(ShippedCatalogue, SellsEveryDeclaredProductAtAPriceAndNoIdTwice) {
    ASSERT_TRUE(catalogue && offers);
    const std::map<std::string, platform::SandboxPrice> prices = SandboxStorePrices::Load(assets);
    // A multiset keeps repeats, so an id declared twice counts 2 and fails below, where a set
    // would hide it.
    std::multiset<std::string> declared;
    for (const auto* list : {&catalogue->IAPProductsList, &catalogue->IAPKeysProductsList})
        for (const IAPProduct& pack : *list) declared.insert(pack.ProductId);
    for (const IAPTankProduct& tank : catalogue->IAPTankProductsList) declared.insert(tank.ProductId);
    // No catalogue is passed, because its ids are already in and would count twice.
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
        // Strictly more than the pack before: after 80 a second 80 fails, and the first pack must
        // hold at least 1.
        EXPECT_GT(pack.Count, last) << pack.ProductId;
        last = pack.Count;
    }
    for (const IAPProduct& pack : catalogue->IAPKeysProductsList)
        EXPECT_EQ(pack.MoneyType, data::MoneyType::Keys) << pack.ProductId;
}

}  // namespace
}  // namespace services::testing
