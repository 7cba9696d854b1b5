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

#include <string>

namespace ui::shop {

using framework::NotificationType;

namespace {

void Dispatch(NotificationType type, const framework::NotificationParams& params = {}) {
    framework::App::SharedNotificationDispatcher().dispatch(type, params);
}

/// The dialog names its blocking operation; a tile does not.
void Block(bool start, OfferPlace place, const std::string& productId) {
    const NotificationType type = start ? NotificationType::UIBlockingOperationStart : NotificationType::UIBlockingOperationEnd;
    if (place == OfferPlace::Dialog)
        Dispatch(type, framework::UIBlockingNotificationParams{(start ? "Start Buy product " : "End Buy product ") + productId});
    else
        Dispatch(type);
}

}  // namespace

void FlyBoughtOfferRewards(services::IOffersService& offers) {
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
        if (item.idItem > 0)
            player.AddItemToInventory(item.idItem, item.count, data::IncomeItemReasons::IapOffer);
        else
            player.AddResource(item.moneyType, item.count, data::IncomeMoneyReasons::IapOffer);
    }
}

bool GrantOffer(services::OfferInfo& offer, OfferPlace place, const OfferServices& services) {
    data::IPlayerDataService& player = *services.player;
    services::IOffersService& offers = *services.offers;
    data::UserTable* users = services.data && services.data->user ? services.data->user->user.get() : nullptr;
    if (offer.moneyCount > 0) {
        player.AddResource(data::MoneyType::Coins, offer.moneyCount, data::IncomeMoneyReasons::IapOffer);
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
    ++offer.buyedCount;
    // Listing ends a buy-once offer and saves that, so a restart does not put it on sale again.
    offers.GetCurrentOffers();

    if (offer.chestId > 0) {
        const data::ChestTable* chests = services.data && services.data->game ? services.data->game->chestTable.get() : nullptr;
        data::ChestRecord* chest = chests ? chests->GetRecordById(offer.chestId) : nullptr;
        if (!chest || !users || !users->BuyItem(chest->idItem, 0, 0, data::MoneyType::None, 1, data::OutcomeMoneyReasons::None))
            return false;
        player.BoxOpenRewardList = chests->GetChestItems(offer.chestId);
        player.BoxOpenNewTanksList.clear();
        GrantChestItems(player.BoxOpenRewardList, player);
        // The counters stay set: the top panel flies them when it comes back after the opening.
        Dispatch(place == OfferPlace::Dialog ? NotificationType::OpenContainerFromLobby : NotificationType::OpenContainerFromShop,
                 chest);
        return true;
    }
    FlyBoughtOfferRewards(offers);
    return true;
}

void BuyOffer(std::shared_ptr<services::OfferInfo> offer, OfferPlace place, const OfferServices& services, engine::Object& view,
              OfferPurchaseDone done) {
    if (!offer || !services.store || !services.player || !services.offers) return;
    const std::string productId = offer->ProductId;
    Block(true, place, productId);
    auto onComplete = [offer, place, services, view = engine::Ref<engine::Object>(view),
                       done = std::move(done)](const std::string& id) {
        if (services.sound) services.sound->PlaySound(framework::Sounds::UIBuy, false, true);
        Block(false, place, id);
        const bool granted = GrantOffer(*offer, place, services);
        if (granted) {
            if (place == OfferPlace::Dialog) Dispatch(NotificationType::UpdateOffersView);
            Dispatch(NotificationType::SaveOffersOptions);
        }
        if (view && done) done(granted);
    };
    auto onError = [place](const std::string& id) {
        Block(false, place, id);
        Dispatch(NotificationType::ShowAlert, PurchasingErrorAlert());
    };
    services.store->BuyProduct(productId, std::move(onComplete), std::move(onError));
}

}  // namespace ui::shop
