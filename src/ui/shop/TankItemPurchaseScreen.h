#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/assets/Template.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/BaseDialogController.h"

#include <vector>

namespace data {
class UserTankShopSlotRecord;
}
namespace ui::lobby {
class CardsProgressBar;
}

namespace ui::shop {

class TankItemPurchaseItem;

/// The purchase of one tank-card slot: the card, the cards toward the tank's next level, and the price. Bought,
/// the cards fly one after another into the bar, which counts up by the whole offer.
class TankItemPurchaseScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(TankItemPurchaseScreen)

    void describe(engine::Fields& fields) override;
    /// The data is the slot number.
    void InitWithData(const std::any& data) override;

    void OnBuyButtonClick();
    void OnCloseButtonClick();

    const std::vector<engine::Ref<TankItemPurchaseItem>>& flyingCards() const { return _tankItemPurchaseItems; }

protected:
    void onAppInitialized() override;

private:
    void ShowPrice();
    void ShowProgress();
    void MakeCards();
    /// True when the slot still holds what the dialog shows; a redraw of the slots may have drawn a new card.
    bool ShowsCurrentOffer() const;
    engine::Routine CardsFly();

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::DataContext> _data{this};

    engine::Ref<engine::Button> _buyButton, _closeButton;
    engine::Ref<engine::GameObject> _purchasedText, _coinsIcon, _gemsIcon;
    engine::Ref<engine::Label> _priceText, _headerText;
    engine::Ref<lobby::CardsProgressBar> _progressBar;
    engine::Ref<TankItemPurchaseItem> _tankItemPurchasedItem;
    engine::Ref<engine::GameObject> _cardsContainer;
    std::shared_ptr<engine::Template> _tankItemPrefab;
    float _flyAnimationDuration = 0.5f;
    float _cardsDistance = 30;
    int _maxCardsCount = 15;

    int _slot = 0;
    const data::UserTankShopSlotRecord* _userTankShopSlotRecord = nullptr;
    int _idItem = 0;
    /// What the dialog shows of its slot, to refuse a purchase once the slot holds something else.
    struct Shown {
        int idItem = 0, count = 0, totalPrice = 0, idMoneyType = 0;
    } _shown;
    bool _bought = false;
    std::vector<engine::Ref<TankItemPurchaseItem>> _tankItemPurchaseItems;
};

}  // namespace ui::shop
