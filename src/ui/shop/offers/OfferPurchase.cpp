/*
 * Takes an offer from the store request to the granted goods. BuyOffer starts a blocking operation
 * and hands the store two callbacks; success leads to GrantOffer, failure to an alert, and both
 * end the blocking operation. GrantOffer books everything inside one transaction, then either asks
 * for the chest opening or flies the rewards. The offers service's counters carry the granted
 * amounts from the booking to the flight, which clears them as it reads them.
 */
#include "ui/shop/offers/OfferPurchase.h"

#include "data/DataContext.h"
#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/services/PlayerDataService.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserTable.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "framework/audio/AudioSettings.h"
#include "framework/audio/SoundService.h"
#include "framework/core/App.h"
#include "framework/ui/NotificationParams.h"
#include "services/offers/IOffersService.h"
#include "services/store/IStoreService.h"
#include "ui/lobby/TopPanel.h"
#include "ui/shop/PurchasingErrorAlert.h"
#include "ui/shop/chests/ChestRewards.h"

#include <optional>
#include <string>

namespace ui::shop {

using framework::NotificationType;

namespace {

void Dispatch(NotificationType type, const framework::NotificationParams& params = {}) {
    framework::App::SharedNotificationDispatcher().dispatch(type, params);
}

/// The dialog names its blocking operation; a tile does not.
void Block(bool start, OfferPlace place, const std::string& productId) {
    // A start and its end must be sent with the same place, since the place decides whether the
    // notification carries a text with the product id.
    const NotificationType type = start ? NotificationType::UIBlockingOperationStart : NotificationType::UIBlockingOperationEnd;
    if (place == OfferPlace::Dialog)
        Dispatch(type, framework::UIBlockingNotificationParams{(start ? "Start Buy product " : "End Buy product ") + productId});
    else
        Dispatch(type);
}

}  // namespace

void FlyBoughtOfferRewards(services::IOffersService& offers) {
    // The exchange reads the amount and zeroes the counter in one go, so a second call finds 0 and
    // sends nothing. Cards need both an id and a count; with either missing, neither of the two is
    // touched.
    if (offers.BuyedCoinsCount() > 0)
        Dispatch(NotificationType::StartFlyCoins, lobby::FlyResourcesVO{{}, std::exchange(offers.BuyedCoinsCount(), 0), 0});
    if (offers.BuyedGemsCount() > 0)
        Dispatch(NotificationType::StartFlyGems, lobby::FlyResourcesVO{{}, std::exchange(offers.BuyedGemsCount(), 0), 0});
    if (offers.BuyedCardId() > 0 && offers.BuyedCardsCount() > 0)
        Dispatch(NotificationType::StartFlyCards,
                 lobby::FlyResourcesVO{{}, std::exchange(offers.BuyedCardsCount(), 0), std::exchange(offers.BuyedCardId(), 0)});
}

void GrantChestItems(const std::vector<data::ItemData>& items, data::IPlayerDataService& player) {
    for (const data::ItemData& item : items) {
        // An id above zero marks an item; an entry without one is money. With idItem 0 and count
        // 50, the player gets 50 of the entry's moneyType.
        if (item.idItem > 0)
            player.AddItemToInventory(item.idItem, item.count, data::IncomeItemReasons::IapOffer);
        else
            player.AddResource(item.moneyType, item.count, data::IncomeMoneyReasons::IapOffer);
    }
}

namespace {

/// Coins, gems and cards, the purchase counted, and the chest recorded and rolled; `opened` is the chest to show.
/// False when the chest could not be recorded; what came before it stays granted.
bool GrantOfferParts(services::OfferInfo& offer, const OfferServices& services, data::ChestRecord*& opened) {
    data::IPlayerDataService& player = *services.player;
    services::IOffersService& offers = *services.offers;
    // Stays null when the data context or its user database is absent. Coins and gems are still
    // granted then, while cards are skipped and an offer with a chest returns false.
    data::UserTable* users = services.data && services.data->user ? services.data->user->user.get() : nullptr;
    if (offer.moneyCount > 0) {
        player.AddResource(data::MoneyType::Coins, offer.moneyCount, data::IncomeMoneyReasons::IapOffer);
        // Assigned, not added: the counter describes this purchase alone, so a grant of 500 coins
        // flies 500 whatever stood there before.
        offers.BuyedCoinsCount() = offer.moneyCount;
    }
    if (offer.goldCount > 0) {
        player.AddResource(data::MoneyType::Gems, offer.goldCount, data::IncomeMoneyReasons::IapOffer);
        offers.BuyedGemsCount() = offer.goldCount;
    }
    if (offer.cardId > 0 && offer.cardCount > 0 && users) {
        users->AddItemToUser(offer.cardId, offer.cardCount, data::IncomeItemReasons::IapOffer);
        offers.BuyedCardsCount() = offer.cardCount;
        offers.BuyedCardId() = offer.cardId;
    }
    // Counted before the listing below, which has to see the new count to end a buy-once offer.
    ++offer.buyedCount;
    // Listing ends a buy-once offer and saves that, so a restart does not put it on sale again.
    offers.GetCurrentOffers();
    if (offer.chestId <= 0) return true;
    const data::ChestTable* chests = services.data && services.data->game ? services.data->game->chestTable.get() : nullptr;
    data::ChestRecord* chest = chests ? chests->GetRecordById(offer.chestId) : nullptr;
    // The chest is booked at a price of 0 with no currency, because the store has already taken
    // the payment. The order of the tests matters: a missing chest or user table returns before
    // BuyItem is reached.
    if (!chest || !users || !users->BuyItem(chest->idItem, 0, 0, data::MoneyType::None, 1, data::OutcomeMoneyReasons::None))
        return false;
    // The roll is kept on the player service and granted from that same list, so the list left
    // there for the opening matches what was credited.
    player.BoxOpenRewardList = chests->GetChestItems(offer.chestId);
    player.BoxOpenNewTanksList.clear();
    GrantChestItems(player.BoxOpenRewardList, player);
    opened = chest;
    return true;
}

}  // namespace

bool GrantOffer(services::OfferInfo& offer, OfferPlace place, const OfferServices& services) {
    data::ChestRecord* opened = nullptr;
    {
        // What the offer gives is saved as one: a game that ends half-way keeps none of it, and the store hands the
        // paid purchase over again.
        std::optional<chests::ChestGrantTransaction> transaction;
        // Without a data context the parts are granted with no transaction around them.
        if (services.data) transaction.emplace(*services.data);
        if (!GrantOfferParts(offer, services, opened)) return false;
    }
    // The transaction's scope has closed by now, so the opening is requested after the grant has
    // been booked, not in the middle of it.
    if (opened) {
        // The counters stay set: the top panel flies them when it comes back after the opening.
        Dispatch(place == OfferPlace::Dialog ? NotificationType::OpenContainerFromLobby : NotificationType::OpenContainerFromShop,
                 opened);
        return true;
    }
    FlyBoughtOfferRewards(*services.offers);
    return true;
}

void BuyOffer(std::shared_ptr<services::OfferInfo> offer, OfferPlace place, const OfferServices& services, engine::Object& view,
              OfferPurchaseDone done) {
    // Store, player and offers are required, and without them nothing is blocked or bought. Sound
    // and data may be null and are tested where they are used.
    if (!offer || !services.store || !services.player || !services.offers) return;
    const std::string productId = offer->ProductId;
    Block(true, place, productId);
    // The callback owns a share of the offer and a copy of the service pointers, so neither
    // depends on the view. The view itself is held through a Ref, which can turn empty before the
    // store answers.
    auto onComplete = [offer, place, services, view = engine::Ref<engine::Object>(view),
                       done = std::move(done)](const std::string& id) {
        if (services.sound) services.sound->PlaySound(framework::Sounds::UIBuy, false, true);
        Block(false, place, id);
        // The blocking operation has ended by this point, so a grant that returns false does not
        // leave the interface blocked.
        const bool granted = GrantOffer(*offer, place, services);
        if (granted) {
            if (place == OfferPlace::Dialog) Dispatch(NotificationType::UpdateOffersView);
            Dispatch(NotificationType::SaveOffersOptions);
        }
        // Callers capture their own `this` in `done`, so it must not run once the view is gone. It
        // does run after a failed grant, with false.
        if (view && done) done(granted);
    };
    // A store error does not call `done`: the asking view stays as it was, and the player can try
    // again.
    auto onError = [place](const std::string& id) {
        Block(false, place, id);
        Dispatch(NotificationType::ShowAlert, PurchasingErrorAlert());
    };
    services.store->BuyProduct(productId, std::move(onComplete), std::move(onError));
}

}  // namespace ui::shop
