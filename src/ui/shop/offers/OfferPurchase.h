#pragma once

#include "data/gamedb/Economy.h"

#include <functional>
#include <memory>
#include <vector>

namespace data {
struct DataContext;
class IPlayerDataService;
}  // namespace data
namespace engine {
class Object;
}
namespace framework {
class ISoundService;
}
namespace services {
struct OfferInfo;
class IOffersService;
class IStoreService;
}  // namespace services

namespace ui::shop {

/// Where an offer is bought: the offer's dialog opens its chest in the lobby, a shop tile in the shop.
enum class OfferPlace { Dialog, ShopTile };

/// The services an offer purchase works with; they live for the whole run, longer than any view.
struct OfferServices {
    data::IPlayerDataService* player = nullptr;
    data::DataContext* data = nullptr;
    services::IOffersService* offers = nullptr;
    services::IStoreService* store = nullptr;
    framework::ISoundService* sound = nullptr;
};

/// Runs in the asking view after the grant, while that view still exists; false when the offer's chest could not be
/// recorded.
using OfferPurchaseDone = std::function<void(bool granted)>;

/// Buys `offer` from the store behind a blocking operation. The grant and the end of the blocking operation do not
/// depend on `view`: its countdown or a redraw may destroy it while the store is still answering.
void BuyOffer(std::shared_ptr<services::OfferInfo> offer, OfferPlace place, const OfferServices& services, engine::Object& view,
              OfferPurchaseDone done);

/// The grant of a paid offer: coins, gems and cards, kept in the offers service until they fly, the purchase
/// counted (a buy-once offer ends and is saved at once), and the chest granted and opened or the rest flown now.
/// False when the chest could not be recorded; what came before it stays granted.
bool GrantOffer(services::OfferInfo& offer, OfferPlace place, const OfferServices& services);

/// Flies the coins, gems and cards that the last offer purchase granted and clears them, so they fly once.
void FlyBoughtOfferRewards(services::IOffersService& offers);

/// Adds what a chest of an offer rolled: items to the inventory, money to the balances.
void GrantChestItems(const std::vector<data::ItemData>& items, data::IPlayerDataService& player);

}  // namespace ui::shop
