/*
 * Sells one tank-card slot and plays the cards' flight into the progress bar. InitWithData looks
 * the slot up, copies its offer into _shown and fills in the price, the progress and the row of
 * cards. A buy tap compares that copy with the slot, checks the currency and leaves the purchase
 * to BuySlot; only on success does _bought block further taps and CardsFly start. The flight works
 * from _shown and the cards made earlier, not from the record, so listeners of ShopTankListUpdate
 * may change the slot while it runs.
 */
#include "ui/shop/TankItemPurchaseScreen.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserSmallTables.h"
#include "engine/animation/Tween.h"
#include "engine/assets/AssetFields.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/lobby/CardsProgressBar.h"
#include "ui/shop/TankItemPurchaseItem.h"
#include "ui/shop/chests/ChestRewards.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ui::shop {

using framework::NotificationType;

TL_COMPONENT(TankItemPurchaseScreen);

namespace {
/// The bar counts up over this many flights, and the next card leaves after this share of one.
constexpr float kCountUpFlights = 3;
constexpr float kNextCardAfter = 0.25f;
}  // namespace

void TankItemPurchaseScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_buyButton", _buyButton);
    fields.add("_closeButton", _closeButton);
    fields.add("_purchasedText", _purchasedText);
    fields.add("_coinsIcon", _coinsIcon);
    fields.add("_gemsIcon", _gemsIcon);
    fields.add("_priceText", _priceText);
    fields.add("_headerText", _headerText);
    fields.add("_progressBar", _progressBar);
    fields.add("_tankItemPurchasedItem", _tankItemPurchasedItem);
    fields.add("_cardsContainer", _cardsContainer);
    fields.add("_tankItemPrefab", _tankItemPrefab);
    fields.add("_flyAnimationDuration", _flyAnimationDuration);
    fields.add("_cardsDistance", _cardsDistance);
    fields.add("_maxCardsCount", _maxCardsCount);
}

void TankItemPurchaseScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_buyButton) _buyButton->onClick.add(*this, [this] { OnBuyButtonClick(); });
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
}

void TankItemPurchaseScreen::InitWithData(const std::any& data) {
    // The pointer form of any_cast gives null for data of another type instead of throwing; the
    // slot number then becomes 0.
    const int* slot = std::any_cast<int>(&data);
    _slot = slot ? *slot : 0;
    _userTankShopSlotRecord = _data->user->userTankShopSlotTable->GetObjectById(_slot);
    // Without a record nothing is filled in, and a buy tap ends in closing the dialog, since
    // ShowsCurrentOffer needs a record.
    if (!_userTankShopSlotRecord) return;
    const data::UserTankShopSlotRecord& record = *_userTankShopSlotRecord;
    _idItem = record.idItem;
    // Copied by value, so that a record rewritten in place can still be told from the offer on
    // show.
    _shown = {record.idItem, record.count, record.totalPrice, record.idMoneyType};
    if (const data::TankRecord* tank = _data->game->tankTable->GetRecordByItemId(_idItem); tank && _headerText)
        _headerText->setText(tank->tankName);
    ShowPrice();
    if (_buyButton) _buyButton->gameObject().setActive(true);
    if (_purchasedText) _purchasedText->setActive(false);
    ShowProgress();
    MakeCards();
    if (_tankItemPurchasedItem) _tankItemPurchasedItem->Init(record);
}

void TankItemPurchaseScreen::ShowPrice() {
    const int price = _shown.totalPrice;
    if (_priceText) _priceText->setText(fmt::format("{}", price));
    if (_coinsIcon) _coinsIcon->setActive(false);
    if (_gemsIcon) _gemsIcon->setActive(false);
    // Stays empty for a currency that is neither gems nor coins; the price then keeps its colour
    // and gets no icon.
    std::optional<bool> enough;
    if (_shown.idMoneyType == static_cast<int>(data::MoneyType::Gems)) {
        if (_gemsIcon) _gemsIcon->setActive(true);
        enough = _playerDataService->IsEnoughGems(price, false);
    } else if (_shown.idMoneyType == static_cast<int>(data::MoneyType::Coins)) {
        if (_coinsIcon) _coinsIcon->setActive(true);
        enough = _playerDataService->IsEnoughCoins(price, false);
    }
    if (enough && _priceText) _priceText->setColor(chests::PriceColor(*_data, *enough));
}

void TankItemPurchaseScreen::ShowProgress() {
    if (!_progressBar) return;
    const data::TankRecord* tank = _data->game->tankTable->GetRecordByItemId(_idItem);
    const data::TankUpgradeRecord* current = tank ? _dbDataService->GetCurrentTankUpgradeByTankId(tank->id) : nullptr;
    if (!current) return;
    const data::TankUpgradeRecord* next = _dbDataService->GetNextTankUpgradeByTankId(tank->id);
    // An owned level makes the bar count toward the next one; a level not yet owned is itself the
    // goal, measured by its own cards and cost.
    if (_dbDataService->IsTankUpgradeInInventoryByItemId(current->idItem)) {
        // The last level is already owned, so there is nothing left to count toward.
        if (!next) return _progressBar->gameObject().setActive(false);
        _progressBar->setMaxCount(_dbDataService->GetUpgradeCardCostByIdItem(next->idItem));
        _progressBar->setCount(_dbDataService->GetCardsCountByUpgradeId(next->id));
        return;
    }
    _progressBar->setCount(_dbDataService->GetCardsCountByUpgradeId(current->id));
    _progressBar->setMaxCount(_dbDataService->GetUpgradeCardCostByIdItem(current->idItem));
}

void TankItemPurchaseScreen::MakeCards() {
    // An offer of 40 cards with the default limit of 15 makes 15 objects, each labelled x40 by
    // Init until CardsFly hides the labels.
    const int n = std::min(_maxCardsCount, _userTankShopSlotRecord->count);
    if (n < 1 || !_cardsContainer || !_tankItemPrefab) return;
    // Integer division centres an odd row: 5 cards at distance 30 run from -60 to 60. An even row
    // has one card more on the left: 4 cards lie at -60, -30, 0 and 30.
    const float first = -_cardsDistance * static_cast<float>(n / 2);
    for (int i = 0; i < n; ++i) {
        engine::GameObject& object = _tankItemPrefab->instantiate(world(), _cardsContainer.getOrNull());
        auto* card = object.getComponent<TankItemPurchaseItem>();
        if (!card) continue;
        card->Init(*_userTankShopSlotRecord);
        if (auto* rect = object.getComponent<engine::RectTransform>())
            rect->setAnchoredPosition({first + _cardsDistance * static_cast<float>(i), rect->anchoredPosition().y});
        _tankItemPurchaseItems.emplace_back(card);
    }
    // The rightmost card flies first.
    std::reverse(_tankItemPurchaseItems.begin(), _tankItemPurchaseItems.end());
}

bool TankItemPurchaseScreen::ShowsCurrentOffer() const {
    const data::UserTankShopSlotRecord* record = _data->user->userTankShopSlotTable->GetObjectById(_slot);
    // The pointer kept from InitWithData is only compared here, not followed. A different address
    // means another record; the four values catch a record rewritten in place.
    return record && record == _userTankShopSlotRecord && record->idItem == _shown.idItem && record->count == _shown.count &&
           record->totalPrice == _shown.totalPrice && record->idMoneyType == _shown.idMoneyType;
}

void TankItemPurchaseScreen::OnBuyButtonClick() {
    if (_bought) return;
    if (_soundService) _soundService->PlaySound("UIBuy", false, true);
    // The slots may have been drawn again under the dialog: what it shows is no longer on sale.
    if (!ShowsCurrentOffer()) {
        startRoutine(close(false), "close");
        return;
    }
    const int price = _shown.totalPrice;
    if (_shown.idMoneyType == static_cast<int>(data::MoneyType::Coins) && !_playerDataService->IsEnoughCoins(price, true)) return;
    if (_shown.idMoneyType == static_cast<int>(data::MoneyType::Gems) && !_playerDataService->IsEnoughGems(price, true)) return;
    {
        // The payment, the cards and the mark of the slot are saved together, or none of them is.
        chests::ChestGrantTransaction transaction(*_data);
        // On refusal _bought stays false, so the button can be tapped again. On success the block
        // ends the transaction's life before the flight starts and the update goes out.
        if (!_data->user->userTankShopSlotTable->BuySlot(_slot)) return;
    }
    _bought = true;
    startRoutine(CardsFly(), "CardsFly");
    dispatch(NotificationType::ShopTankListUpdate);
}

engine::Routine TankItemPurchaseScreen::CardsFly() {
    // Each label states the count of the whole offer, which no longer fits once the cards fly one
    // by one.
    for (engine::Ref<TankItemPurchaseItem>& card : _tankItemPurchaseItems)
        if (card) card->HideCountText();
    if (_buyButton) _buyButton->gameObject().setActive(false);
    if (_purchasedText) _purchasedText->setActive(true);
    if (_progressBar) {
        const int from = _progressBar->Count();
        // The whole offer is added even when fewer cards fly: from 12, an offer of 40 runs the bar
        // to 52.
        const int to = from + _shown.count;
        engine::tweens::Value(*this, static_cast<float>(from), static_cast<float>(to), kCountUpFlights * _flyAnimationDuration,
                              [bar = _progressBar](float value) {
                                  // The bar is held by Ref and tested at each step, as it may be
                                  // gone before the count ends. Rounding to the nearest number
                                  // keeps a value such as 51.999 from showing as 51.
                                  if (bar) bar->setCount(static_cast<int>(std::lround(value)));
                              });
    }
    // StartFly gets `global` as false and so reads this as a position in the cards' container; the
    // bar's parent and that container need matching spaces for the cards to land on the bar.
    const engine::vec3 target = _progressBar ? _progressBar->gameObject().transform().localPosition() : engine::vec3(0);
    // Each Ref is tested when its turn comes, because a card may be destroyed during the earlier
    // waits. Flights overlap: with 15 cards and the default duration, the last one leaves after
    // 1.75 seconds.
    for (engine::Ref<TankItemPurchaseItem>& card : _tankItemPurchaseItems) {
        if (card) card->StartFly(target, _flyAnimationDuration, false);
        co_await engine::seconds(kNextCardAfter * _flyAnimationDuration);
    }
}

void TankItemPurchaseScreen::OnCloseButtonClick() {
    if (_soundService) _soundService->PlaySound("UITap", false, true);
    startRoutine(close(false), "close");
}

}  // namespace ui::shop
