#pragma once

#include "engine/canvas/Label.h"
#include "engine/canvas/ScrollView.h"
#include "ui/shop/ShopSections.h"

#include <vector>

namespace ui::shop {

/// The row of one offer in the shop: where its tile goes. Rows for the third and later offers are copies of the
/// second offer's row.
class ShopOfferTab final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(ShopOfferTab)

    void describe(engine::Fields& fields) override { fields.add("Container", Container); }
    engine::Ref<engine::GameObject> Container;
};

/// The shop tab: six sections one below the other, all drawn when it opens. Key packs, the tank cards (the free
/// chest and the card slots with their refresh countdown), the chests for keys, the gem packs, the gem-to-coin
/// exchanges and the running offers. Template: UI/Shop/ShopScreen.
///
/// Each section is a container object of the template (`_keysTabContainer`, `_tanksTabContainer`,
/// `_chestTabContainer`, `_bankTabContainer`, `_exchangeTabContainer`, `_firstOfferContainer`,
/// `_offerTabContainer`) that lays its children out in a grid; a draw destroys the container's children and makes
/// one tile per entry from the section's tile template, sets the tile's callback and then calls its InitWithData.
/// The chest tiles are `CaseShopItemNew`s made from `_chestShopItemPrefab` (`InitWithData(chestId, isFree)`,
/// callback `OnBuyItem`); the offer tiles are `OfferShopItem`s made from each offer's `shopItemPrefab`
/// (`InitWithData(offer, false)`).
class ShopScreen final : public ShopSections {
public:
    TL_OWN_FRAME_STEPS(ShopScreen)

    void describe(engine::Fields& fields) override;
    void InitWithData(const std::any& data) override;

    void DrawKeysTab();
    void DrawTanksTab();
    void DrawCasesTab();
    void DrawBankTab();
    void DrawExchangeTab();
    void DrawOfferTab();

protected:
    void onAppInitialized() override;
    void update() override;

private:
    void InitTabs();
    void OnShopTankListUpdate(framework::NotificationType, const framework::NotificationParams&);
    void OnUpdateOffersView(framework::NotificationType, const framework::NotificationParams&);
    void UpdateTimer();
    /// Brings the section of the player-data service's shop tab into view once the sections are laid out: the
    /// bank after a way to more currency, the chests after a chest opening.
    engine::Routine ScrollToShopTab();

    engine::Ref<engine::GameObject> _keysTabContainer, _tanksTabContainer, _chestTabContainer, _bankTabContainer,
        _exchangeTabContainer, _firstOfferContainer, _offerTabContainer;
    engine::Ref<engine::GameObject> _firstOfferTab, _offerTab, _offersDescription;
    engine::Ref<engine::Label> _tanksTabNextTimer;
    engine::Ref<engine::ScrollView> _scroll;
    std::vector<engine::Ref<engine::GameObject>> _additionalOffers;
};

}  // namespace ui::shop
