#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/GameOptionsService.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/assets/Template.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/locale/ILocaleService.h"
#include "framework/ui/BaseDialogController.h"
#include "services/offers/IOffersService.h"
#include "services/store/IAPProductsSettings.h"
#include "services/store/IStoreService.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui::chests {
class CaseShopItemNew;
}

namespace ui::shop {

class BankShopItem;
class IAPShopItem;
class TankShopItem;

/// What the shop and the instant shop share: how each section is drawn into its container, and the purchases that
/// the tiles start. A section's draw first destroys every child of its container, so a redraw replaces its tiles.
class ShopSections : public framework::BaseDialogController {
public:
    void describe(engine::Fields& fields) override;

    // The tiles call back here.
    void OnTankBuyItem(TankShopItem& tile);
    void OnIAPBankBuyItem(const std::string& productId, engine::GameObject& position);
    void OnIAPKeysBuyItem(const std::string& productId, engine::GameObject& position);
    void OnExchangeBuyItem(BankShopItem& tile);
    /// A free tile takes the free chest; a paid one opens its preview, which sells it for keys.
    void OnChestBuyItem(chests::CaseShopItemNew& tile);

    // The store calls back here, with the product id.
    void OnIAPBankBuyCompleteHandler(const std::string& productId);
    void OnIAPKeysBuyCompleteHandler(const std::string& productId);
    void OnIAPBuyErrorHandler(const std::string& productId);

    /// The store operations this view has open.
    int openPurchases() const { return static_cast<int>(_purchases.size()); }

protected:
    void onDestroy() override;

    static void Clear(engine::GameObject* container);
    /// One tile from `prefab` under `container`, awake and injected; null without a template or its component.
    template <class Tile>
    Tile* AddTile(const std::shared_ptr<engine::Template>& prefab, engine::GameObject& container);

    /// A store-pack tile for each entry that the store knows.
    void DrawStorePacks(engine::GameObject* container, const std::vector<services::IAPProduct>& packs, bool keys);
    void DrawExchanges(engine::GameObject* container);
    /// A chest tile under `container`; none for a chest that the game database does not have.
    void AddChestShopItem(engine::GameObject& container, int chestId, bool isFree);
    /// The rank's three chests for keys, after the free one when `withFree`.
    void DrawChests(engine::GameObject* container, bool withFree);
    /// An offer's tile from its own template under `container`.
    void AddOfferTile(const std::shared_ptr<services::OfferInfo>& offer, engine::GameObject& container);
    /// The tank-card slots 1 to `lastSlot`: a rejected card is cleared, an open empty slot gets a card drawn, and a
    /// closed slot shows its tile only while it has a record. Refreshes all slots first when their time is up.
    void DrawTankSlots(engine::GameObject* container, int lastSlot);
    /// The slots' refresh is due: strictly more seconds than the period have passed since the last one.
    bool SlotsRefreshDue() const;
    double SlotsSecondsLeft() const;

    /// The purchases' sounds.
    void Play(const char* sound);

    framework::Inject<services::IAPProductsSettings> _iapProductsSettings{this};
    framework::Inject<services::IStoreService> _storeService{this};
    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<services::IOffersService> _offersService{this};
    framework::Inject<data::DataContext> _data{this};
    framework::Inject<data::IPreferences> _preferences{this};

    std::shared_ptr<engine::Template> _iapShopItemPrefab;
    std::shared_ptr<engine::Template> _bankShopItemPrefab;
    std::shared_ptr<engine::Template> _tankShopItemPrefab;
    std::shared_ptr<engine::Template> _chestShopItemPrefab;

    /// The buy button of the store pack tapped last: where the bought currency starts its flight.
    engine::Ref<engine::GameObject> _gemsFlyStartPos;

private:
    /// Grants the free chest's rewards and hands over to the chest opening.
    void GetFreeChest(chests::CaseShopItemNew& tile);
    void BuyStorePack(const std::string& productId, engine::GameObject& position, bool keys);
    /// Ends the purchase's block; false when this view started no purchase of that product.
    bool EndPurchase(const std::string& productId);

    /// The products bought through this view whose block is still open.
    std::vector<std::string> _purchases;
};

template <class Tile>
Tile* ShopSections::AddTile(const std::shared_ptr<engine::Template>& prefab, engine::GameObject& container) {
    if (!prefab) return nullptr;
    engine::GameObject& object = prefab->instantiate(world(), &container);
    return object.getComponent<Tile>();
}

}  // namespace ui::shop
