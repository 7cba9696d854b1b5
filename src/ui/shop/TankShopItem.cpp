/*
 * Draws one tank-card slot of the shop as closed, on sale or bought, and passes its taps on.
 * InitWithData chooses the state from the slot's record, and buying is left to the OnBuyItem
 * callback. A bought tile can offer a video that puts a new card into the slot. The video's answer
 * may come after the tile is gone, so its effect sits in ApplyAdvResult, which needs only the slot
 * number, the data and the settings.
 */
#include "ui/shop/TankShopItem.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserSmallTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"
#include "ui/lobby/hangar/TankViews.h"
#include "ui/lobby/hangar/TextFormat.h"
#include "ui/shop/chests/ChestRewards.h"

#include <fmt/format.h>

namespace ui::shop {

using framework::NotificationType;

TL_COMPONENT(TankShopItem);

namespace {
constexpr float kBoughtAlpha = 0.5f;

// This overload wins for a Ref to a GameObject; Refs to components take the template below, which
// switches the object that carries them. Both ignore an unset Ref.
void Show(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}
template <class T>
void Show(engine::Ref<T>& component, bool shown) {
    if (component) component->gameObject().setActive(shown);
}
}  // namespace

void TankShopItem::describe(engine::Fields& fields) {
    fields.add("_tankInfoHolder", _tankInfoHolder);
    fields.add("_rankUnlockText", _rankUnlockText);
    fields.add("_buyButton", _buyButton);
    fields.add("_buyedHolder", _buyedHolder);
    fields.add("_videoButton", _videoButton);
    fields.add("_iconHolder", _iconHolder);
    fields.add("_nameText", _nameText);
    fields.add("_countText", _countText);
    fields.add("_priceText", _priceText);
    fields.add("_coinsIcon", _coinsIcon);
    fields.add("_gemsIcon", _gemsIcon);
    _look.describe(fields);
    fields.add("_itemCanvasGroup", _itemCanvasGroup);
    fields.add("_additionHolder", _additionHolder);
}

void TankShopItem::onAppInitialized() {
    if (_buyButton) _buyButton->onClick.add(*this, [this] { OnBuyButtonClick(); });
    if (_videoButton) _videoButton->onClick.add(*this, [this] { OnTankNewOfferButtonClick(); });
}

void TankShopItem::InitWithData(const data::UserTankShopSlotRecord* record, int slot) {
    Show(_videoButton, false);
    Show(_buyButton, true);
    // A missing record and one whose card id is not above 0 are both drawn as a closed slot.
    if (!record || record->idItem <= 0) return ShowClosed(slot);

    if (_rankUnlockText) _rankUnlockText->setText("");
    _record = record;
    _slot = slot;
    _idItem = record->idItem;
    const data::TankRecord* tank = _data->game->tankTable->GetRecordByItemId(record->idItem);
    if (tank) {
        if (_iconHolder) _iconHolder->setSprite(hangar::TankPicturePath(*tank));
        if (_nameText) _nameText->setText(tank->tankName);
    }
    if (_countText) _countText->setText(fmt::format("x{}", record->count));
    Show(_additionHolder, false);
    ShowPrice(static_cast<data::MoneyType>(record->idMoneyType), record->totalPrice);
    if (tank) _look.Apply(tank->idTankType, _dbDataService->GetItemRarityByItemId(record->idItem));
    Show(_buyedHolder, false);
    // Comes last because it hides the buy button shown at the top and shows the holder hidden just
    // before.
    if (record->buyed) ShowBought();
}

void TankShopItem::ShowClosed(int slot) {
    _slot = slot;
    _record = nullptr;
    _idItem = 0;
    Show(_tankInfoHolder, false);
    Show(_buyButton, false);
    Show(_buyedHolder, false);
    if (!_rankUnlockText) return;
    const int rank = _data->game->playerRankTable->GetRankWhenTankCardSlotOpen(slot);
    // The function captures the locale service and the rank, not the tile, so building the text
    // touches none of the tile's fields.
    _localeService->AddLoacalizedFieldAction(*_rankUnlockText, [locale = _localeService.get(), rank] {
        return locale->GetString("ids_unlocks_at_u") + ":\n" +
               hangar::FormatText(locale->GetString("ids_rank_u_x"), std::to_string(rank));
    });
}

void TankShopItem::ShowPrice(data::MoneyType currency, int price) {
    if (_priceText) _priceText->setText(fmt::format("{}", price));
    Show(_coinsIcon, false);
    Show(_gemsIcon, false);
    bool enough = false;
    if (currency == data::MoneyType::Gems) {
        Show(_gemsIcon, true);
        enough = _playerDataService->IsEnoughGems(price, false);
    } else if (currency == data::MoneyType::Coins) {
        Show(_coinsIcon, true);
        enough = _playerDataService->IsEnoughCoins(price, false);
    } else {
        // Another currency shows neither icon and leaves the price's colour alone.
        return;
    }
    if (_priceText) _priceText->setColor(chests::PriceColor(*_data, enough));
}

void TankShopItem::ShowBought() {
    if (_buyButton) _buyButton->setInteractable(false);
    Show(_buyButton, false);
    // Readiness is asked only while the tile is being drawn, so a video that becomes ready later
    // needs another draw to show its button.
    Show(_videoButton, _advertisementService && _advertisementService->TankShopGenerateSpeedUpReady());
    if (_itemCanvasGroup) _itemCanvasGroup->setAlpha(kBoughtAlpha);
    Show(_buyedHolder, true);
}

void TankShopItem::OnBuyButtonClick() {
    if (OnBuyItem) OnBuyItem(*this);
}

void TankShopItem::OnTankNewOfferButtonClick() {
    // One video per tile at a time: a second tap during the wait would start another block and
    // another video.
    if (_waitingForVideo || !_advertisementService) return;
    _waitingForVideo = true;
    dispatch(NotificationType::UIBlockingOperationStart);
    // The answer ends the block and draws the card even when a redraw has taken the tile away meanwhile.
    _advertisementService->ShowTankShopGenerateSpeedUp([self = engine::Ref<TankShopItem>(this), slot = _slot, data = _data.get(),
                                                        settings = _gameSettings.get()](platform::ShowResult result) {
        if (self) return self->OnAdvResult(result);
        ApplyAdvResult(result, slot, *data, *settings);
    });
}

void TankShopItem::OnAdvResult(platform::ShowResult result) {
    _waitingForVideo = false;
    // A video that was not finished keeps its button, so the player can try again.
    if (result == platform::ShowResult::Finished) Show(_videoButton, false);
    ApplyAdvResult(result, _slot, *_data, *_gameSettings);
}

void TankShopItem::ApplyAdvResult(platform::ShowResult result, int slot, data::DataContext& data,
                                  const data::GameSettings& settings) {
    // Uses the app's shared dispatcher, since there may be no tile left to dispatch from.
    framework::INotificationDispatcher& bus = framework::App::SharedNotificationDispatcher();
    // Sent before the result is looked at, so that an unfinished video releases the UI too.
    bus.dispatch(NotificationType::UIBlockingOperationEnd, {});
    if (result != platform::ShowResult::Finished) return;
    // The tile's slot numbers start at 1 and the generator's index at 0, so slot 3 passes 2. The
    // card has to be in the table before the update below makes listeners read it.
    data.user->userTankShopSlotTable->GenerateTankInSlot(settings, slot - 1);
    bus.dispatch(NotificationType::ShopTankListUpdate, {});
}

}  // namespace ui::shop
