#pragma once

#include "data/gamedb/Economy.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace data {
struct DataContext;
class IPlayerDataService;
}  // namespace data
namespace engine {
class Fields;
}
namespace services {
struct OfferInfo;
struct OffersOptions;
class IOffersService;
class OffersSettings;
}  // namespace services

namespace ui::shop {

/// What a compensation gives: an offer's contents, or the currency pack of 1200 with a bonus.
enum class CompensationGrant { RankOffer, SuperStarterPack, BeginnerStarterPack, CurrencyPack };
constexpr auto EnumTable(CompensationGrant) {
    using enum CompensationGrant;
    return std::array{std::pair{RankOffer, "RankOffer"}, std::pair{SuperStarterPack, "SuperStarterPack"},
                      std::pair{BeginnerStarterPack, "BeginnerStarterPack"}, std::pair{CurrencyPack, "CurrencyPack"}};
}

/// One account's compensation, granted once per account: which grant, how many times, and which list of the
/// offers state records that it was given (1 to 3).
struct CompensationEntry {
    void describe(engine::Fields& fields);

    std::string accountId;
    CompensationGrant grant = CompensationGrant::RankOffer;
    int rankOffer = 0;  ///< The index in the rank offers, for a rank offer.
    int list = 1;
    int times = 1;
};

/// A currency pack as the compensation grants it.
struct CompensationPack {
    data::MoneyType moneyType = data::MoneyType::None;
    int count = 0;
};

/// The pack a compensation grants, with the bonus it adds to it.
inline constexpr int kCompensationPackCount = 1200;
inline constexpr int kCompensationPackBonus = 300;

/// What the compensations work with.
struct CompensationServices {
    data::IPlayerDataService* player = nullptr;
    data::DataContext* data = nullptr;
    services::IOffersService* offers = nullptr;
    services::OffersSettings* settings = nullptr;
    /// The first currency pack of 1200; none when the catalogue has no such pack.
    std::function<std::optional<CompensationPack>()> pack;
};

/// Grants the entries of `accountId` that its list does not hold yet, records them and saves the offers state.
/// An empty account id (not logged in) matches nothing.
void ApplyCompensations(const std::vector<CompensationEntry>& entries, const std::string& accountId,
                        const CompensationServices& services);

/// An offer's contents granted without a purchase: coins, gems, keys, cards and the chest with what it holds.
void GiveRefund(services::OfferInfo& offer, const CompensationServices& services);

}  // namespace ui::shop
