/*
 * Checks how product ids are gathered from the two settings objects and how a pack is found by its
 * id. Both tests fill plain settings in memory, so no store connection takes part. Gathering runs
 * across all the lists, while a lookup stays within one.
 */
#include "services/offers/OffersSettings.h"
#include "services/store/IAPProductsSettings.h"
#include "services/store/StoreCatalogue.h"

#include <gtest/gtest.h>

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
    // The blank id must be dropped and the second "gems.a", among the key packs, must not repeat
    // the first: four packs give two ids.
    catalogue.IAPProductsList = {Pack("gems.a", data::MoneyType::Gems, 100), Pack("", data::MoneyType::Gems, 5)};
    catalogue.IAPKeysProductsList = {Pack("keys.a", data::MoneyType::Keys, 25), Pack("gems.a", data::MoneyType::Keys, 1)};
    catalogue.IAPTankProductsList = {IAPTankProduct{"tank.a", 384}};
    OffersSettings offers;
    offers.StarterPackOfferInfo.ProductId = "offer.starter";
    offers.SuperStarterPackOfferInfo.ProductId = "offer.super";
    // Entry 0 gets no id and must be passed over, leaving only offer.rank1.
    offers.RankOffersList.resize(2);
    offers.RankOffersList[1].ProductId = "offer.rank1";

    EXPECT_EQ(StoreCatalogue::ProductIdsOf(&catalogue, &offers),
              (std::vector<std::string>{"gems.a", "keys.a", "tank.a", "offer.starter", "offer.super", "offer.rank1"}));
    // Null settings count as empty ones.
    EXPECT_TRUE(StoreCatalogue::ProductIdsOf(nullptr, nullptr).empty());
}

TEST(IAPProductsSettings, LookupsTakeTheFirstExactMatchOfTheirOwnList) {
    IAPProductsSettings catalogue;
    catalogue.IAPProductsList = {Pack("gems", data::MoneyType::Gems, 100), Pack("gems", data::MoneyType::Gems, 500)};
    catalogue.IAPKeysProductsList = {Pack("keys", data::MoneyType::Keys, 25)};
    ASSERT_NE(catalogue.GetIAPProductById("gems"), nullptr);
    EXPECT_EQ(catalogue.GetIAPProductById("gems")->Count, 100);
    // Case matters: "Gems" does not find "gems".
    EXPECT_EQ(catalogue.GetIAPProductById("Gems"), nullptr);
    EXPECT_EQ(catalogue.GetIAPProductById("keys"), nullptr);
    ASSERT_NE(catalogue.GetIAPKeyProductById("keys"), nullptr);
    EXPECT_EQ(catalogue.GetIAPKeyProductById("gems"), nullptr);
}

}  // namespace
}  // namespace services::testing
