#pragma once

#include "data/DataContext.h"
#include "data/services/DBDataService.h"
#include "data/services/PlayerDataService.h"
#include "data/settings/GameSettings.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "framework/core/DIBehaviour.h"
#include "framework/locale/ILocaleService.h"
#include "services/ads/IAdvertisementService.h"
#include "ui/shop/TankItemPurchaseItem.h"

#include <functional>

namespace data {
class UserTankShopSlotRecord;
}

namespace ui::shop {

/// One tank-card slot of the shop: the card on sale with its count and price, bought, or closed until a rank.
/// A bought slot offers a video that draws a new card into it.
class TankShopItem final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(TankShopItem)

    void describe(engine::Fields& fields) override;

    /// Shows slot `slot` (from 1); a missing record or an empty card shows the rank that opens the slot.
    void InitWithData(const data::UserTankShopSlotRecord* record, int slot);
    void OnBuyButtonClick();
    void OnTankNewOfferButtonClick();
    void OnAdvResult(platform::ShowResult result);

    int Slot() const { return _slot; }
    const data::UserTankShopSlotRecord* UserTankShopSlotRecord() const { return _record; }
    engine::Button* BuyButton() const { return _buyButton.getOrNull(); }
    std::function<void(TankShopItem&)> OnBuyItem;

protected:
    void onAppInitialized() override;

private:
    void ShowClosed(int slot);
    void ShowPrice(data::MoneyType currency, int price);
    void ShowBought();
    /// Ends the video's block and, for a video watched to the end, draws a new card into the slot.
    static void ApplyAdvResult(platform::ShowResult result, int slot, data::DataContext& data,
                               const data::GameSettings& settings);

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<services::IAdvertisementService> _advertisementService{this};
    framework::Inject<framework::ILocaleService> _localeService{this};
    framework::Inject<data::IDBDataService> _dbDataService{this};
    framework::Inject<data::DataContext> _data{this};

    engine::Ref<engine::GameObject> _tankInfoHolder;
    engine::Ref<engine::Label> _rankUnlockText;
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::GameObject> _buyedHolder;
    engine::Ref<engine::Button> _videoButton;
    engine::Ref<engine::Image> _iconHolder;
    engine::Ref<engine::Label> _nameText, _countText, _priceText;
    engine::Ref<engine::GameObject> _coinsIcon, _gemsIcon;
    CardLook _look;
    engine::Ref<engine::CanvasGroup> _itemCanvasGroup;
    engine::Ref<engine::GameObject> _additionHolder;

    int _slot = 0;
    int _idItem = 0;
    const data::UserTankShopSlotRecord* _record = nullptr;
    /// A video is on; a second tap waits for its answer.
    bool _waitingForVideo = false;
};

}  // namespace ui::shop
