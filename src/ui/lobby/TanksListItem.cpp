/*
 * Fills one tank card from the database and turns touches on it into taps. InitData can run again
 * on a reused card: it looks up the current and next upgrade, settles on owned, sold in the store
 * or locked, and then sets rarity, type and greyscale in that order. A touch begins in
 * onPointerDown, gathers movement in update and ends in a global finger-up listener, which reports
 * a tap if the finger hardly moved sideways. A press on one card makes the others drop theirs
 * through a notification.
 */
#include "ui/lobby/TanksListItem.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "framework/core/App.h"
#include "ui/lobby/CardsProgressBar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ui::lobby {

using framework::NotificationParams;
using framework::NotificationType;

TL_COMPONENT(TanksListItem);

void TanksListItem::describe(engine::Fields& fields) {
    fields.add("_button", _button);
    fields.add("_tankIcon", _tankIcon);
    fields.add("_tankNameText", _tankNameText);
    fields.add("_tankPowerText", _tankPowerText);
    fields.add("_tankLevel", _tankLevel);
    fields.add("_tankLevelText", _tankLevelText);
    fields.add("_commonIcon", _commonIcon);
    fields.add("_uncommonIcon", _uncommonIcon);
    fields.add("_rareIcon", _rareIcon);
    fields.add("_epicIcon", _epicIcon);
    fields.add("_commonColor", _commonColor);
    fields.add("_uncommonColor", _uncommonColor);
    fields.add("_rareColor", _rareColor);
    fields.add("_epicColor", _epicColor);
    fields.add("_rarityLight", _rarityLight);
    fields.add("_typeMTBIcon", _typeMTBIcon);
    fields.add("_typeLightIcon", _typeLightIcon);
    fields.add("_typeTankDestoroyerIcon", _typeTankDestoroyerIcon);
    fields.add("_greyColor", _greyColor);
    fields.add("_progressBar", _progressBar);
    fields.add("_cardsToUnlock", _cardsToUnlock);
    fields.add("_notFound", _notFound);
    fields.add("_unlocksAt", _unlocksAt);
    fields.add("_unlocksAtText", _unlocksAtText);
    fields.add("_tankIAPPrice", _tankIAPPrice);
    fields.add("_tankIAPPriceHolder", _tankIAPPriceHolder);
    fields.add("_tankIAPPriceIcon", _tankIAPPriceIcon);
    fields.add("_isUsed", _isUsed);
    fields.add("_isNew", _isNew);
    fields.add("_destroyed", _destroyed);
    fields.add("_cardsCountText", _cardsCountText);
    fields.add("_holdTimer", _holdTimer);
    fields.add("_scaleOnPointerDown", _scaleOnPointerDown);
    fields.add("_scaleOnPointerDownDuraition", _scaleOnPointerDownDuraition);
    fields.add("_swipeThreshold", _swipeThreshold);
}

void TanksListItem::awake() {
    DIBehaviour::awake();
    subscribe(NotificationType::TurnOffAllPointerDownFields, &TanksListItem::OnTurnOffAllPointerDownFields);
}

void TanksListItem::onDestroy() {
    // A card gone before the finger lifts takes no tap with it.
    unregisterFingerUp();
    DIBehaviour::onDestroy();
}

// A part that is not assigned is passed over, so layouts may leave some of them out.
void TanksListItem::setShown(engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

void TanksListItem::InitData(data::TankRecord& tank, int customLevel) {
    // Only the address is kept, and a later tap passes the record on, so the record must live as
    // long as the card shows it.
    TankRecord = &tank;
    // Services are injected once, on the first fill, and this has to come before the first use of
    // one below.
    if (!_injected) {
        framework::App::inject(*this);
        _injected = true;
    }
    SetHoldImageFill(0);
    data::IDBDataService& db = *_dbDataService;

    if (_isNew) {
        // A box reward card takes its list of new tanks from the service's box list. Any other
        // card needs the concrete service, and without it the list is empty and the badge stays
        // off.
        const auto* player = dynamic_cast<const data::PlayerDataService*>(_playerDataService.getOrNull());
        const std::vector<int> fresh =
            IsBoxReward ? _playerDataService->BoxOpenNewTanksList : (player ? player->NewTanksList() : std::vector<int>{});
        _isNew->setActive(std::find(fresh.begin(), fresh.end(), tank.id) != fresh.end());
    }

    CurrentTankUpgradeRecord = db.GetCurrentTankUpgradeByTankId(tank.id);
    CurrentTankWeaponRecord = CurrentTankUpgradeRecord ? db.GetWeaponRecordByUpgradeId(CurrentTankUpgradeRecord->id) : nullptr;
    NextTankUpgradeRecord = db.GetNextTankUpgradeByTankId(tank.id);
    if (CurrentTankUpgradeRecord) {
        CurrentTankUpgradeItemId = CurrentTankUpgradeRecord->idItem;
        CurrentTankUpgradeId = CurrentTankUpgradeRecord->id;
    }
    // With no next level both ids keep their earlier values, which is why the code below tests the
    // record before it uses them.
    if (NextTankUpgradeRecord) {
        NextTankUpgradeItemId = NextTankUpgradeRecord->idItem;
        NextTankUpgradeId = NextTankUpgradeRecord->id;
    }

    // The prefab name is both folder and file: a prefab named Abc gives Tanks/Abc/Abc.
    if (_tankIcon) _tankIcon->setSprite("Tanks/" + tank.tankPrefab + "/" + tank.tankPrefab);
    if (_tankNameText) _tankNameText->setText(tank.tankName);
    if (_tankIAPPrice) _tankIAPPrice->setText("");
    setShown(_tankIAPPriceHolder, false);
    setShown(_tankIAPPriceIcon, false);
    // A tank sold in the store is known by the item of its first level.
    const data::TankUpgradeRecord* first =
        context() && context()->game ? context()->game->tankUpgradeTable->GetTankUpgradeRecordByTankAndLevel(tank.id, 0, false)
                                     : nullptr;
    // This looks at level 0 and not at the current level, so the store icon also stays on for a
    // tank that is already owned and upgraded. The owned branch below does not touch it.
    if (first && StoreProductFor(first->idItem)) setShown(_tankIAPPriceIcon, true);

    CardsProgressBar* bar = _progressBar.getOrNull();
    auto showBar = [this](bool shown) {
        if (_progressBar) _progressBar->gameObject().setActive(shown);
    };
    // Ownership is tested before the store, so a store tank that has been bought is shown as owned
    // and without a price.
    if (CurrentTankUpgradeRecord && db.IsTankUpgradeInInventoryByItemId(CurrentTankUpgradeItemId)) {
        IsOpen = IsFound = true;
        SetNotFoundAndUnlocksAt(false);
        // The call above turns the rank label on for a player below the unlock rank. An owned tank
        // must not show it, so it is hidden afterwards, and the bar, which that call may have put
        // away, is shown again below.
        setShown(_unlocksAt, false);
        setShown(_cardsToUnlock, false);
        showBar(true);
        setShown(_tankLevel, true);
        // An owned tank counts cards towards its next level, for example 12 of 20. At the highest
        // level there is nothing to count towards, and the bar goes away.
        if (NextTankUpgradeRecord && bar) {
            bar->setMaxCount(db.GetUpgradeCardCostByIdItem(NextTankUpgradeItemId));
            bar->setCount(db.GetCardsCountByUpgradeId(NextTankUpgradeId));
        } else {
            showBar(false);
        }
    } else if (const services::IAPTankProduct* product = StoreProductFor(CurrentTankUpgradeItemId)) {
        IsOpen = IsFound = false;
        // The helper may leave the rank label on, so the label is switched off again below, where
        // the price takes its place.
        SetNotFoundAndUnlocksAt(true);
        setShown(_cardsToUnlock, false);
        showBar(false);
        setShown(_tankLevel, false);
        // The store's price in place of cards; an uninitialised store has none to show.
        setShown(_unlocksAt, false);
        std::string price;
        if (_storeService)
            if (const auto offered = _storeService->GetProductById(product->ProductId)) price = offered->localizedPriceString;
        if (_tankIAPPrice) _tankIAPPrice->setText(price);
        setShown(_tankIAPPriceHolder, true);
        setShown(_tankIAPPriceIcon, true);
    } else {
        IsOpen = IsFound = false;
        SetNotFoundAndUnlocksAt(true);
        setShown(_cardsToUnlock, false);
        showBar(false);
        setShown(_tankLevel, false);
        // For a locked tank the target is the current upgrade itself, since that is the level the
        // cards would unlock.
        if (bar && CurrentTankUpgradeRecord) {
            bar->setMaxCount(db.GetUpgradeCardCostByIdItem(CurrentTankUpgradeItemId));
            bar->setCount(db.GetCardsCountByUpgradeId(CurrentTankUpgradeId));
            showBar(true);
            bar->SetSpecialFBSprite();
            setShown(_cardsToUnlock, true);
        }
        // This has to follow the bar. Below the unlock rank it puts the bar and the cards line
        // away again in favour of the rank label, and from that rank on it leaves both as they
        // are.
        SetNotFoundAndUnlocksAt(false);
    }
    // The last word on the bar: if the item that the cards go towards has no record or costs no
    // cards, the bar is hidden whatever the branches decided. At the highest level the current
    // item is looked at instead.
    const int costItem = NextTankUpgradeRecord ? NextTankUpgradeItemId : CurrentTankUpgradeItemId;
    const data::ItemRecord* costRecord = db.GetItemRecordByItemId(costItem);
    if (!costRecord || costRecord->cardCost == 0) showBar(false);

    // A custom level of 0 or more wins over the database, and a negative one means the real level.
    // Levels count from 0 but are shown from 1, so a custom level of 4 reads 5.
    const int level = customLevel >= 0 ? customLevel : (CurrentTankUpgradeRecord ? CurrentTankUpgradeRecord->upgradeLevel : 0);
    if (_tankLevelText) _tankLevelText->setText(fmt::format("{}", level + 1));
    setShown(_tankLevel, false);

    if (_tankPowerText && CurrentTankUpgradeRecord && CurrentTankWeaponRecord) {
        _tankPowerText->gameObject().setActive(true);
        _tankPowerText->setText(fmt::format("{}", db.GetTankPower(*CurrentTankUpgradeRecord, *CurrentTankWeaponRecord, tank)));
    }
    // SetRarity and SetTankType choose the icons and colour the light, and the greyscale step then
    // works on those icons. Run earlier, it would tint the previous choice and have its light
    // colour overwritten.
    SetRarity();
    SetTankType();
    // Versus and reward cards keep their colours even when the player does not own the tank.
    if (IsFound || IsVersus || IsBoxReward)
        SetNOTGreyscale();
    else
        SetGreyscale();
    setShown(_isUsed, false);
    if (_cardsCountText) _cardsCountText->setText("");
}

// Null stands both for missing settings and for a tank that is not sold, and callers treat the two
// alike.
const services::IAPTankProduct* TanksListItem::StoreProductFor(int upgradeItemId) const {
    return _iapProductsSettings ? _iapProductsSettings->GetIAPTankProductByUpgradeItemId(upgradeItemId) : nullptr;
}

// The argument settles the rank label only when there is no game data. Otherwise the rank decides:
// with an unlock rank of 5, a player of rank 5 does not see the label, and a player of rank 4 sees
// it even when false was passed. In the second case the progress bar and the cards line are hidden
// as well, so callers that want them must order their calls around this.
void TanksListItem::SetNotFoundAndUnlocksAt(bool show) {
    setShown(_notFound, false);
    if (!_unlocksAt || !TankRecord) return;
    _unlocksAt->setActive(show);
    if (_tankNameText) _tankNameText->gameObject().setActive(true);
    data::DataContext* data = context();
    if (!data || !data->game) return;
    const int unlockRank = data->game->chestPlayerRankTable->GetPlayerRankForTank(TankRecord->id, false);
    if (_playerDataService->Rank() >= unlockRank) {
        _unlocksAt->setActive(false);
        return;
    }
    _unlocksAt->setActive(true);
    if (_progressBar) _progressBar->gameObject().setActive(false);
    setShown(_cardsToUnlock, false);
    // The text is handed over as a function and not as a finished string. It captures the rank by
    // value and the locale service, but not the card, so running it later does not touch this
    // object.
    if (_unlocksAtText)
        _localeService->AddLoacalizedFieldAction(*_unlocksAtText, [locale = _localeService.get(), unlockRank] {
            // The pattern is known only at run time, so fmt cannot check it during the build, and
            // a malformed one throws when the text is made.
            return fmt::format(fmt::runtime(locale->GetString("ids_rank_u_x")), unlockRank);
        });
}

void TanksListItem::SetRarity() {
    // All badges go off first, because a reused card may still show the one of its former tank.
    for (auto* badge : {&_commonIcon, &_uncommonIcon, &_rareIcon, &_epicIcon}) setShown(*badge, false);
    const data::ItemRarity rarity = _dbDataService->GetItemRarityByItemId(CurrentTankUpgradeItemId);
    // Common is the starting choice, so that case has nothing to do, and a value outside the
    // listed ones is shown as common too.
    engine::Color light = _commonColor;
    _rarityIcon = _commonIcon;
    switch (rarity) {
        case data::ItemRarity::Common: break;
        case data::ItemRarity::Uncommon:
            _rarityIcon = _uncommonIcon;
            light = _uncommonColor;
            break;
        case data::ItemRarity::Rare:
            _rarityIcon = _rareIcon;
            light = _rareColor;
            break;
        case data::ItemRarity::Epic:
            _rarityIcon = _epicIcon;
            light = _epicColor;
            break;
    }
    if (_rarityLight) _rarityLight->setColor(light);
    setShown(_rarityIcon, true);
}

void TanksListItem::SetTankType() {
    for (auto* badge : {&_typeMTBIcon, &_typeLightIcon, &_typeTankDestoroyerIcon}) setShown(*badge, false);
    const data::TankRecord* tank = _dbDataService->GetTankRecordByUpgradeId(CurrentTankUpgradeId);
    if (tank) {
        switch (tank->TankType()) {
            case data::TankTypes::MBT: _typeIcon = _typeMTBIcon; break;
            case data::TankTypes::Light: _typeIcon = _typeLightIcon; break;
            case data::TankTypes::TankDestroyer: _typeIcon = _typeTankDestoroyerIcon; break;
            case data::TankTypes::All: break;
        }
    }
    setShown(_typeIcon, true);
}

void TanksListItem::SetGreyscale() {
    // The rarity badge and the tank picture lose their colours and are tinted as well. The light
    // and the type badge below are only tinted.
    for (engine::Image* image : {_rarityIcon ? _rarityIcon->getComponent<engine::Image>() : nullptr, _tankIcon.getOrNull()}) {
        if (!image) continue;
        image->setGreyscale(true);
        image->setColor(_greyColor);
    }
    if (_rarityLight) _rarityLight->setColor(_greyColor);
    if (auto* type = _typeIcon ? _typeIcon->getComponent<engine::Image>() : nullptr) type->setColor(_greyColor);
}

// The rarity light is left alone here, since SetRarity has already given it its colour earlier in
// InitData.
void TanksListItem::SetNOTGreyscale() {
    for (engine::Image* image : {_rarityIcon ? _rarityIcon->getComponent<engine::Image>() : nullptr, _tankIcon.getOrNull()}) {
        if (!image) continue;
        image->setGreyscale(false);
        image->setColor({1, 1, 1, 1});
    }
}

void TanksListItem::OnButtonClick() {
    // IsOpen is true only for a tank found in the inventory, so the listener can tell owned tanks
    // from the rest. Without a listener or before the first fill, a tap does nothing.
    if (OnItemClick && TankRecord) OnItemClick(*TankRecord, IsOpen);
}

// Call this after InitData, which would otherwise bring the bar back.
void TanksListItem::SetOnlyView() {
    if (_progressBar) _progressBar->gameObject().setActive(false);
    SetNotFoundAndUnlocksAt(false);
    setShown(_isUsed, false);
}

void TanksListItem::HideLevelLabel(bool hide) {
    (void)hide;
    setShown(_tankLevel, false);
}

void TanksListItem::HideNewLabel() { setShown(_isNew, false); }

// Only the visibility changes: the bar shows the counts that were last set on it.
void TanksListItem::ShowProgressBar() {
    if (_progressBar) _progressBar->gameObject().setActive(true);
}

// A count of 3 reads x3. InitData blanks this text, so the count has to be set after it.
void TanksListItem::SetCardsCount(int count) {
    if (_cardsCountText) _cardsCountText->setText(fmt::format("x{}", count));
}

void TanksListItem::SetDestroyed(bool destroyed) {
    if (_destroyed) _destroyed->gameObject().setActive(destroyed);
}

void TanksListItem::EnableItem() { setShown(_isUsed, false); }
// This is only a mark. The card still reports taps, as OnButtonClick does not look at it.
void TanksListItem::DisableItem() { setShown(_isUsed, true); }

void TanksListItem::SetHoldImageFill(float fill) {
    if (_holdTimer) _holdTimer->setFillAmount(fill);
}

void TanksListItem::onPointerDown(const engine::PointerEvent& event) {
    (void)event;
    _isPointerDown = true;
    // A card that nobody listens to does not shrink or grow under the finger.
    if (OnItemClick) engine::tweens::Scale(gameObject(), engine::vec3(_scaleOnPointerDown), _scaleOnPointerDownDuraition);
    // An older listener is removed before its handle is overwritten. Otherwise it could no longer
    // be taken off, and one lift would be handled twice.
    unregisterFingerUp();
    // The listener is global because the finger may lift outside the card. It holds a bare this,
    // so it must be removed before the card goes, which onDestroy does.
    _fingerUpHandle = engine::Input::onFingerUp([this](const engine::Finger&) { OnFingerUp(); }, this);
    swipeDelta = engine::vec2(0);
    // This card receives the notification too and knows itself by the Ref it carries.
    dispatch(NotificationType::TurnOffAllPointerDownFields, engine::Ref<TanksListItem>(this));
}

void TanksListItem::update() {
    if (!_isPointerDown) {
        SetHoldImageFill(0);
        return;
    }
    const std::vector<engine::Finger> fingers = engine::Input::fingers();
    // Movement counts only while exactly one finger is down. A second finger pauses the sum and
    // does not cancel the press.
    if (fingers.size() != 1) return;
    if (FingerIndex == -1) FingerIndex = fingers.front().id;
    // The sum is signed: 30 to the right and 30 back to the left come to 0, which still counts as
    // a tap.
    swipeDelta += fingers.front().scaledDelta;
}

// The lambda does not pass on which finger was lifted, so the first one to go up ends the press.
// Removing the listener at once gives each press at most one tap.
void TanksListItem::OnFingerUp() {
    unregisterFingerUp();
    setIsPointerDown(false);
}

// A handle of 0 means that no listener is registered, so this can be called again without effect.
void TanksListItem::unregisterFingerUp() {
    if (_fingerUpHandle) engine::Input::removeListener(_fingerUpHandle);
    _fingerUpHandle = 0;
}

void TanksListItem::setIsPointerDown(bool down) {
    if (down) {
        _isPointerDown = true;
        return;
    }
    // The earlier state is kept before the flag is cleared. A press that another card has
    // cancelled reads false here and gives no tap.
    const bool wasDown = _isPointerDown;
    _isPointerDown = false;
    // Only sideways movement tells a swipe from a tap, and the limit itself still counts as a tap:
    // with a threshold of 10, a sum of 10 taps and 11 does not. This must come before the reset of
    // swipeDelta below.
    if (wasDown && std::abs(swipeDelta.x) <= _swipeThreshold) OnButtonClick();
    swipeDelta = engine::vec2(0);
    FingerIndex = -1;
    engine::tweens::Scale(gameObject(), engine::vec3(1), _scaleOnPointerDownDuraition);
}

void TanksListItem::OnTurnOffAllPointerDownFields(NotificationType, const NotificationParams& params) {
    // A payload of another kind gives null here, and the card then lets go as it would for another
    // card.
    const auto* other = framework::ParamIf<engine::Ref<TanksListItem>>(params);
    if (other && other->getOrNull() == this) return;
    // Another card was pressed: this one lets go without a tap.
    _isPointerDown = false;
    // The finger-up listener stays registered on purpose of the same press: at the next lift it
    // brings the scale back to 1, and with the flag off it reports no tap.
    swipeDelta = engine::vec2(0);
}

}  // namespace ui::lobby
