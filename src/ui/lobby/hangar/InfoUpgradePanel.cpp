/*
 * Fills the view of one tank from the player's data and carries out the purchases started from it.
 * A fill resolves the records of the current and next level into members, then branches on
 * ownership and on the dialog or panel form. The button handlers read those same members later, so
 * a press relies on the last fill. A purchase changes the user data and then refills the view,
 * with bought cards first flying into the progress bar. A counter of blocking operations, raised
 * for store purchases and for that animation, keeps further purchases out until the matching
 * release.
 */
#include "ui/lobby/hangar/InfoUpgradePanel.h"

#include "ui/progression/RankItem.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserDBManager.h"
#include "data/userdb/UserInventoryTable.h"
#include "data/userdb/UserTable.h"
#include "engine/assets/AssetFields.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "framework/core/App.h"
#include "framework/ui/NotificationParams.h"
#include "framework/util/MyRandom.h"
#include "ui/lobby/CardsProgressBar.h"
#include "ui/lobby/hangar/TankStats.h"
#include "ui/lobby/hangar/TankViews.h"
#include "ui/lobby/hangar/TextFormat.h"
#include "ui/shop/PurchasingErrorAlert.h"

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace ui::hangar {

TL_COMPONENT(InfoUpgradePanel);

using framework::NotificationType;

namespace {

// The helpers here skip an unset reference, so a layout may leave out widgets without a check at
// each call.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->setActive(shown);
}
template <class C>
void Show(const engine::Ref<C>& widget, bool shown) {
    if (widget) widget->gameObject().setActive(shown);
}
void SetText(const engine::Ref<engine::Label>& label, const std::string& text) {
    if (label) label->setText(text);
}
engine::Color ColourOf(const data::Color& c) { return {c.r, c.g, c.b, c.a}; }

// In seconds. The fade takes half of the gather pause, so the cards are fully visible before they
// set off for the bar.
constexpr float kCardFadeIn = 0.5f;
constexpr float kCardGather = 1.0f;

}  // namespace

void InfoUpgradePanel::describe(engine::Fields& fields) {
    fields.add("_dialogForm", _dialogForm);
    fields.add("_maxCardsCount", _maxCardsCount);
    fields.add("_flyCardScale", _flyCardScale);
    fields.add("_preFlyDuration", _preFlyDuration);
    fields.add("_preFlyRadius", _preFlyRadius);
    fields.add("_cardsFlyAnimationDuration", _cardsFlyAnimationDuration);
    fields.add("_flyPause", _flyPause);
    fields.add("_updateAnimationDuration", _updateAnimationDuration);
    fields.add("_shiftOffTab", _shiftOffTab);
    fields.add("_titleTankNameText", _titleTankNameText);
    fields.add("_levelText", _levelText);
    fields.add("_powerText", _powerText);
    fields.add("_tankDescription", _tankDescription);
    fields.add("_tankRarityText", _tankRarityText);
    fields.add("_priceText", _priceText);
    fields.add("_buyCardsPriceText", _buyCardsPriceText);
    fields.add("_buyTankPriceText", _buyTankPriceText);
    fields.add("_upgradeGivesXp", _upgradeGivesXp);
    fields.add("_upgradeGivesSp", _upgradeGivesSp);
    fields.add("_unlocksAtRankText", _unlocksAtRankText);
    fields.add("_lockedDescText", _lockedDescText);
    fields.add("_tankIcon", _tankIcon);
    fields.add("_tankRarityBG", _tankRarityBG);
    fields.add("_skillsItems", _skillsItems);
    fields.add("_unlocksAtRankIcon", _unlocksAtRankIcon);
    fields.add("_moneyIcon", _moneyIcon);
    fields.add("_goldIcon", _goldIcon);
    fields.add("_progressBar", _progressBar);
    fields.add("_tankClassIcon", _tankClassIcon);
    fields.add("_tankParams", _tankParams);
    fields.add("_upgradeButton", _upgradeButton);
    fields.add("_buyCardsButton", _buyCardsButton);
    fields.add("_buyTankButton", _buyTankButton);
    fields.add("_useButton", _useButton);
    fields.add("_nextButton", _nextButton);
    fields.add("_prevButton", _prevButton);
    fields.add("_skillsInfoButton", _skillsInfoButton);
    fields.add("_upgradeGives", _upgradeGives);
    fields.add("_masteryBonusText", _masteryBonusText);
    fields.add("_notFound", _notFound);
    fields.add("_unlocksAtRank", _unlocksAtRank);
    fields.add("_locked", _locked);
    fields.add("_updateAnimation", _updateAnimation);
    fields.add("_maxLevelHolder", _maxLevelHolder);
    fields.add("_levelHolder", _levelHolder);
    fields.add("_priceHolder", _priceHolder);
    fields.add("_frameRarityCommon", _frameRarityCommon);
    fields.add("_frameRarityRare", _frameRarityRare);
    fields.add("_frameRarityEpic", _frameRarityEpic);
    fields.add("_rarityLights", _rarityLights);
    fields.add("_contentInfo", _contentInfo);
    fields.add("_tankRarityCommonColor", _tankRarityCommonColor);
    fields.add("_tankRarityUncommonColor", _tankRarityUncommonColor);
    fields.add("_tankRarityRareColor", _tankRarityRareColor);
    fields.add("_tankRarityEpicColor", _tankRarityEpicColor);
    fields.add("_flyCardPrefab", _flyCardPrefab);
}

// The use, next and previous buttons get no handler here: the owner of the view attaches its own
// to them.
void InfoUpgradePanel::onAppInitialized() {
    if (_upgradeButton) _upgradeButton->onClick.add(*this, [this] { OnUpgradeButtonClick(); });
    if (_buyCardsButton) _buyCardsButton->onClick.add(*this, [this] { OnBuyCardsButtonClick(); });
    if (_buyTankButton) _buyTankButton->onClick.add(*this, [this] { OnBuyTankButtonClick(); });
    if (_skillsInfoButton) _skillsInfoButton->onClick.add(*this, [this] { OnSkillsInfoButtonClick(); });
}

void InfoUpgradePanel::onDestroy() {
    // Whatever this view blocked it releases with itself, or the interface would stay locked.
    while (_blocks > 0) Unblock();
    DIBehaviour::onDestroy();
}

// Each call needs one Unblock. The purchase handlers refuse to start while the count is above
// zero, and onDestroy drains what is left of it.
void InfoUpgradePanel::Block() {
    ++_blocks;
    dispatch(NotificationType::UIBlockingOperationStart);
}

void InfoUpgradePanel::Unblock() {
    // A release without a matching Block sends nothing, so the end notifications of this view do
    // not outnumber its start ones.
    if (_blocks == 0) return;
    --_blocks;
    dispatch(NotificationType::UIBlockingOperationEnd);
}

void InfoUpgradePanel::PlaySound(const char* name) {
    if (_soundService) _soundService->PlaySound(name, false, true);
}

bool InfoUpgradePanel::OnHangarTab() const { return _playerDataService->mainMenuTab == data::MainMenuTab::Hangar; }

// Every refill passes through here: the owner's first fill, a step to another tank and the end of
// a purchase. A null tank is stored, but the widgets keep what they showed.
void InfoUpgradePanel::InitWithData(const data::TankRecord* tank) {
    // The view may be filled before it wakes.
    framework::App::inject(*this);
    _tankRecord = tank;
    if (!_tankRecord) return;
    Init();
    // Has to follow Init, which turns on several of the widgets that this turns off.
    if (!OnHangarTab()) ReduceForOtherTab();
}

void InfoUpgradePanel::ReduceForOtherTab() {
    Show(_upgradeButton, false);
    Show(_buyCardsButton, false);
    Show(_buyTankButton, false);
    Show(_useButton, false);
    Show(_upgradeGives, false);
    Show(_nextButton, false);
    Show(_prevButton, false);
    Show(_unlocksAtRank, false);
    Show(_levelText, false);
    Show(_progressBar, false);
    ShiftInfo(_contentInfo.getOrNull());
    if (_dialogForm)
        for (const auto& light : _rarityLights) ShiftInfo(light.getOrNull());
    Show(_notFound, false);
    Show(_locked, false);
    Show(_maxLevelHolder, false);
}

// The holders copy the state of the label and the button at this moment, so this runs after the
// branches of Init that show or hide those two.
void InfoUpgradePanel::SyncHolders() {
    Show(_levelHolder, _levelText && _levelText->gameObject().activeSelf());
    Show(_priceHolder, _upgradeButton && _upgradeButton->gameObject().activeSelf());
}

// Works from where the rect stands now: at y 100 with a shift of 30 it goes to 70, and x is kept.
void InfoUpgradePanel::ShiftInfo(engine::RectTransform* rect) {
    if (!rect) return;
    rect->setAnchoredPosition(rect->anchoredPosition() - engine::vec2(0, _shiftOffTab));
}

// Needs a tank record and the current upgrade id, so it may be called only once Init has resolved
// both.
std::vector<data::SkillParam> InfoUpgradePanel::PlayerSkills() const {
    const data::UserInventoryTable& inventory = *_data->user->userInventory;
    // The shown level alone decides the class conditions of the trees, as the tank's power does.
    return inventory.GetActiveSkillsByTankType(_tankRecord->TankType(), inventory.GetActiveSkillTrees(), {_currentTankUpgradeId});
}

// The order matters: first the records and ids, then a hidden baseline, then the owned or not
// owned branch, and last the parts that read what the branch has set. If the tank has no upgrade
// record, it stops before the ids are replaced.
void InfoUpgradePanel::Init() {
    if (!_tankRecord) return;
    const data::TankRecord& tank = *_tankRecord;
    if (_dialogForm) {
        // Showing a tank in the dialog takes it off the new list: {3, 7, 9} becomes {3, 9} for
        // tank 7. An id that is not in the list changes nothing.
        std::vector<int> fresh = _data->user->userInventory->newTankList;
        std::erase(fresh, tank.id);
        _data->user->userInventory->newTankList = std::move(fresh);
    }
    Show(_maxLevelHolder, false);

    // On the hangar tab the player's own level is shown. Elsewhere it is level 0, and no next
    // level is looked up below, so there is nothing to upgrade to.
    const bool hangar = OnHangarTab();
    _currentTankUpgradeRecord = hangar ? _dbDataService->GetCurrentTankUpgradeByTankId(tank.id)
                                       : _data->game->tankUpgradeTable->GetTankUpgradeRecordByTankAndLevel(tank.id, 0, true);
    if (!_currentTankUpgradeRecord) return;
    _currentTankUpgradeId = _currentTankUpgradeRecord->id;
    _currentTankUpgradeItemId = _currentTankUpgradeRecord->idItem;
    // The dialog form leaves out the store.
    const services::IAPTankProduct* storeTank =
        _iapProductsSettings && !_dialogForm ? _iapProductsSettings->GetIAPTankProductByUpgradeItemId(_currentTankUpgradeItemId)
                                             : nullptr;
    // Both are rewritten on every fill, so the product of a tank shown earlier cannot be bought
    // from this one. The product id also decides later whether the panel offers the tank for
    // purchase.
    _storeProductId = storeTank ? storeTank->ProductId : std::string();
    _storeUpgradeItemId = storeTank ? storeTank->UpgradeItemId : 0;
    _currentTankWeaponRecord = _dbDataService->GetWeaponRecordByUpgradeId(_currentTankUpgradeId);

    _nextTankUpgradeRecord = hangar ? _dbDataService->GetNextTankUpgradeByTankId(tank.id) : nullptr;
    // Cleared before the lookup result is used: at the last level, or off the hangar tab, the
    // values of the previous fill must not survive.
    _nextTankUpgradeId = _nextTankUpgradeItemId = _nextTankUpgradePrice = 0;
    _nextTankWeaponRecord = nullptr;
    if (_nextTankUpgradeRecord) {
        _nextTankUpgradeId = _nextTankUpgradeRecord->id;
        _nextTankUpgradeItemId = _nextTankUpgradeRecord->idItem;
        _nextTankWeaponRecord = _dbDataService->GetWeaponRecordByUpgradeId(_nextTankUpgradeId);
        const data::ItemRecord* nextItem = _dbDataService->GetItemRecordByItemId(_nextTankUpgradeItemId);
        _nextTankUpgradePrice = nextItem ? nextItem->cost : 0;
    }

    // Baseline for a refill. The branches below turn these on where they apply and do not all turn
    // them off again.
    Show(_notFound, false);
    Show(_locked, false);
    Show(_unlocksAtRank, false);
    SetUpgradeButtonEnable(false);
    // Ownership is tested on the item of the shown level, not on the tank itself.
    _owned = _dbDataService->IsTankUpgradeInInventoryByItemId(_currentTankUpgradeItemId);
    SetText(_powerText, _dialogForm ? std::string() : tank.tankName);

    if (_owned) {
        FillOwned();
    } else {
        Show(_progressBar, false);
        Show(_levelText, false);
        Show(_upgradeButton, false);
        Show(_buyCardsButton, false);
        Show(_buyTankButton, false);
        Show(_useButton, false);
        Show(_upgradeGives, false);
        const int neededRank = _data->game->chestPlayerRankTable->GetPlayerRankForTank(tank.id, false);
        if (_dialogForm)
            FillNotOwnedDialog(neededRank);
        else
            FillNotOwnedPanel(neededRank);
    }
    if (!_dialogForm) FillPriceCurrency();

    SetText(_titleTankNameText, tank.tankName);
    // Levels are stored from 0 and shown from 1, so upgradeLevel 0 reads as level 1.
    SetText(_levelText,
            FormatText(_localeService->GetString("ids_level_x"), std::to_string(_currentTankUpgradeRecord->upgradeLevel + 1)));
    if (_tankIcon) _tankIcon->setSprite(TankPicturePath(tank));

    // Must come after FillOwned, which sets the counts that IsFull judges. At the last level
    // FillOwned leaves the bar's old counts alone, so the test for a next record is needed as
    // well.
    const bool preview = _owned && _progressBar && _progressBar->IsFull() && _nextTankUpgradeRecord && _nextTankWeaponRecord;
    FillStats(preview);
    FillAbilities();

    SetUseButtonEnable(_owned);
    SyncHolders();
    if (_tankClassIcon) _tankClassIcon->SetClass(tank.TankType());
    if (const data::ItemRecord* item = _dbDataService->GetItemRecordByItemId(tank.idItem))
        SetText(_tankDescription, _localeService->GetString(item->description));
    SetRarity();
}

void InfoUpgradePanel::FillOwned() {
    Show(_progressBar, true);
    Show(_levelText, true);
    Show(_upgradeButton, true);
    Show(_upgradeGives, true);
    Show(_useButton, _dialogForm);
    Show(_buyCardsButton, false);
    Show(_buyTankButton, false);
    // With a single slot, a tank that already stands in it has nothing to be swapped for, so the
    // use button goes. The deck holds upgrade ids, hence the comparison with the current upgrade
    // and not with the tank.
    if (_dialogForm && _playerDataService->SlotCount() == 1) {
        const std::vector<int> deck = _playerDataService->TankList();
        if (std::find(deck.begin(), deck.end(), _currentTankUpgradeId) != deck.end()) Show(_useButton, false);
    }
    // At the last level there is no price or card count to fill in. Only the panel form swaps in
    // the max level holder; in the dialog form the upgrade button stays as Init left it, disabled.
    if (!_nextTankUpgradeRecord) {
        Show(_progressBar, false);
        if (!_dialogForm) {
            Show(_upgradeButton, false);
            Show(_upgradeGives, false);
            Show(_maxLevelHolder, true);
        }
        return;
    }
    if (_progressBar) {
        _progressBar->setMaxCount(_dbDataService->GetUpgradeCardCostByIdItem(_nextTankUpgradeItemId));
        _progressBar->setCount(_dbDataService->GetCardsCountByUpgradeId(_nextTankUpgradeId));
    }
    const data::ItemRarity rarity = _dbDataService->GetItemRarityByItemId(_nextTankUpgradeItemId);
    if (const auto* reward = _data->game->tankUpgradeRewardTable->GetRecordByType(rarity, _nextTankUpgradeRecord->upgradeLevel)) {
        SetText(_upgradeGivesXp, fmt::format("+{}", reward->addExp));
        SetText(_upgradeGivesSp, fmt::format("+{}", reward->addSkillPoints));
    }
    // A full bar alone enables the button and keeps the reward in view. The price is shown either
    // way, and a lack of coins only changes its colour: the balance is checked again on the press.
    const bool full = _progressBar && _progressBar->IsFull();
    SetUpgradeButtonEnable(full);
    if (!full) Show(_upgradeGives, false);
    SetText(_priceText, fmt::format("{}", _nextTankUpgradePrice));
    if (_priceText) {
        const bool enough = _playerDataService->IsEnoughCoins(_nextTankUpgradePrice, false);
        _priceText->setColor(ColourOf(enough ? _gameSettings->priceTextColorEnough : _gameSettings->priceTextColorNotEnough));
    }
}

// Rank decides first: too low shows the badge, otherwise the not found note. Any held card then
// overrides both with the bar and the locked text. A player of rank 3 facing a needed rank of 5
// sees just the badge without cards, but with 2 cards gets the bar and the offer of the missing
// ones.
void InfoUpgradePanel::FillNotOwnedDialog(int neededRank) {
    const bool rankReached = _playerDataService->Rank() >= neededRank;
    if (!rankReached) {
        Show(_unlocksAtRank, true);
        if (_unlocksAtRankIcon) _unlocksAtRankIcon->SetRank(neededRank);
        SetText(_unlocksAtRankText, FormatText(_localeService->GetString("ids_rank_u_x"), std::to_string(neededRank)));
    } else {
        Show(_notFound, true);
    }
    const int held = _dbDataService->GetCardsCountByUpgradeId(_currentTankUpgradeId);
    const int needed = _dbDataService->GetUpgradeCardCostByIdItem(_currentTankUpgradeItemId);
    if (held >= 1) {
        if (_progressBar) {
            _progressBar->setMaxCount(needed);
            _progressBar->setCount(held);
            _progressBar->SetSpecialFBSprite();
        }
        Show(_progressBar, true);
        Show(_notFound, false);
        Show(_unlocksAtRank, false);
        Show(_locked, true);
        SetText(_lockedDescText, FormatText(_localeService->GetString("ids_nn_cards_to_unlock"), std::to_string(needed)));
    }
    if (held >= 1 || rankReached) OfferMissingCards(held, needed);
}

// A store product comes first, then the rank, then the cards. Unlike in the dialog form, held
// cards do not make up for a low rank: without a store product such a player sees the badge and
// nothing is offered.
void InfoUpgradePanel::FillNotOwnedPanel(int neededRank) {
    const bool rankReached = _playerDataService->Rank() >= neededRank;
    if (!rankReached) {
        Show(_unlocksAtRank, true);
        // The badge of the rank that unlocks the tank: its icon and its number.
        if (_unlocksAtRankIcon) _unlocksAtRankIcon->SetRank(neededRank);
        SetText(_unlocksAtRankText, FormatText(_localeService->GetString("ids_rank_u_x"), std::to_string(neededRank)));
    }
    // The badge set just above is hidden again here, because a purchase in the store does not
    // depend on the rank.
    if (!_storeProductId.empty()) {
        Show(_buyTankButton, true);
        Show(_notFound, false);
        Show(_unlocksAtRank, false);
        // An uninitialised store has no product and so no price to show.
        std::string price;
        if (_storeService)
            if (const auto product = _storeService->GetProductById(_storeProductId)) price = product->localizedPriceString;
        SetText(_buyTankPriceText, price);
        return;
    }
    if (!rankReached) return;
    const int held = _dbDataService->GetCardsCountByUpgradeId(_currentTankUpgradeId);
    const int needed = _dbDataService->GetUpgradeCardCostByIdItem(_currentTankUpgradeItemId);
    // A tank that no card unlocks is not found in chests at all.
    if (needed < 1) return Show(_notFound, true);
    if (_progressBar) {
        _progressBar->setMaxCount(needed);
        _progressBar->setCount(held);
        _progressBar->SetSpecialFBSprite();
    }
    Show(_progressBar, true);
    Show(_locked, true);
    SetText(_lockedDescText, FormatText(_localeService->GetString("ids_nn_cards_to_unlock"), std::to_string(needed)));
    OfferMissingCards(held, needed);
}

void InfoUpgradePanel::OfferMissingCards(int held, int needed) {
    // Count and unit price are kept for the press on the button. With 10 cards needed, 4 held and
    // a price of 50 each, the count is 6 and the label reads 300.
    _buyCardsCount = needed - held;
    data::MoneyType unused = data::MoneyType::None;
    // The unit price comes back through the second argument. The currency is dropped, since the
    // press checks for gems and spends gems.
    _gameSettings->GetPriceForCard(_dbDataService->GetItemRarityByItemId(_currentTankUpgradeItemId), _buyCardsPrice, unused);
    // A tank whose cards are all there is unlocked by the next refill, not by a purchase of none.
    if (_buyCardsCount < 1) return Show(_buyCardsButton, false);
    Show(_buyCardsButton, true);
    SetText(_buyCardsPriceText, fmt::format("{}", _buyCardsPrice * _buyCardsCount));
}

// The item of the next level sets the currency, or that of the current level when there is no next
// one. The flag stored here is read again by the upgrade press; a missing item counts as a price
// in coins.
void InfoUpgradePanel::FillPriceCurrency() {
    const int itemId = _nextTankUpgradeRecord ? _nextTankUpgradeItemId : _currentTankUpgradeItemId;
    const data::ItemRecord* item = _dbDataService->GetItemRecordByItemId(itemId);
    Show(_moneyIcon, true);
    Show(_goldIcon, false);
    _isMoneyPrice = true;
    if (item && item->Money() == data::MoneyType::Gems) {
        _isMoneyPrice = false;
        Show(_moneyIcon, false);
        Show(_goldIcon, true);
    }
    // An item that costs no cards needs no bar. Only the widget is hidden: its counts still decide
    // the preview and the upgrade press.
    if (item && item->cardCost == 0) Show(_progressBar, false);
}

void InfoUpgradePanel::FillStats(bool preview) {
    TankLevelView view{_tankRecord, _currentTankUpgradeRecord, _currentTankWeaponRecord, nullptr, nullptr};
    // The comma joins both assignments into one statement, so the if covers the two of them.
    // Without a preview the next level stays null in the view.
    if (preview) view.next = _nextTankUpgradeRecord, view.nextWeapon = _nextTankWeaponRecord;
    Show(_masteryBonusText, false);
    if (!_currentTankWeaponRecord) return;
    const auto rows =
        InfoStatRows(*_dbDataService, view, PlayerSkills(), _dialogForm ? PowerRowForm::WithSkills : PowerRowForm::SkillsAsBonus);
    // Stops at the shorter of the two lists: with 6 rows and 5 widgets the sixth row is not shown,
    // and spare widgets are left untouched.
    for (std::size_t k = 0; k < rows.size() && k < _tankParams.size(); ++k) {
        HangarTankParamItem* row = _tankParams[k].getOrNull();
        if (!row) continue;
        row->InitData(_localeService->GetString(rows[k].nameId), rows[k].value, 0);
        // Power, damage and hit points show the upgrade colour with the preview; the others keep theirs.
        if (k < 3) rows[k].upgradeColor ? row->SetUpgradeColor() : row->SetNormalColor();
        // The caption was hidden above and comes back as soon as one row carries a bonus.
        if (rows[k].bonus) {
            row->InitBonusData(*rows[k].bonus);
            Show(_masteryBonusText, true);
        }
    }
}

void InfoUpgradePanel::FillAbilities() {
    const auto& abilities = _currentTankUpgradeRecord->activeAbilitySettings;
    for (std::size_t k = 0; k < _skillsItems.size(); ++k) {
        engine::Image* image = _skillsItems[k].getOrNull();
        if (!image) continue;
        // The parent is switched rather than the icon, so whatever else it holds disappears with
        // an unused place. With 2 abilities and 3 places, the third holder is hidden; a null entry
        // in the list hides its place too.
        engine::GameObject* holder = image->gameObject().parent();
        const bool shown = k < abilities.size() && abilities[k];
        if (holder) holder->setActive(shown);
        if (shown) image->setSprite(AbilityIconPath(abilities[k]->abilityType));
    }
}

void InfoUpgradePanel::SetRarity() {
    Show(_frameRarityCommon, false);
    Show(_frameRarityRare, false);
    Show(_frameRarityEpic, false);
    engine::Color colour = _tankRarityCommonColor;
    std::string text;
    // Stays unset for a rarity without a frame of its own, such as uncommon, and Show then does
    // nothing. A value outside the cases keeps the common colour and a blank text.
    engine::Ref<engine::GameObject> frame;
    switch (_dbDataService->GetItemRarityByItemId(_currentTankUpgradeItemId)) {
        case data::ItemRarity::Common:
            colour = _tankRarityCommonColor, text = _localeService->GetString("ids_common"), frame = _frameRarityCommon;
            break;
        case data::ItemRarity::Uncommon: colour = _tankRarityUncommonColor, text = "UNCOMMON"; break;
        case data::ItemRarity::Rare:
            colour = _tankRarityRareColor, text = _localeService->GetString("ids_rare"), frame = _frameRarityRare;
            break;
        case data::ItemRarity::Epic:
            colour = _tankRarityEpicColor, text = _localeService->GetString("ids_epic"), frame = _frameRarityEpic;
            break;
    }
    if (_tankRarityBG) _tankRarityBG->setColor(colour);
    if (_tankRarityText) {
        _tankRarityText->setText(text);
        // The background takes the colour as configured, while the text is forced to full opacity
        // so that a translucent setting does not fade it.
        _tankRarityText->setColor(colour.withAlpha(1));
    }
    if (_dialogForm) Show(frame, true);
}

// Not symmetrical: disabling also hides the reward, but enabling does not bring it back. FillOwned
// therefore shows the reward itself before it calls this.
void InfoUpgradePanel::SetUpgradeButtonEnable(bool enable) {
    if (_upgradeButton) _upgradeButton->setInteractable(enable);
    if (!enable) Show(_upgradeGives, false);
}

void InfoUpgradePanel::SetUseButtonEnable(bool enable) {
    if (_useButton) _useButton->setInteractable(enable);
}

// Swaps the old level for the new one in all three decks. The deck calls take no deck number, so
// each deck is made current in turn and the player's own choice is put back at the end.
void InfoUpgradePanel::ReplaceInDecks(int oldUpgradeId, int newUpgradeId) {
    const int remembered = _playerDataService->CurrentDeck();
    data::UserTable& users = *_data->user->user;
    for (int deck = 0; deck < 3; ++deck) {
        users.SetCurrentTankStorage(deck);
        // A local copy, so writing to a slot does not disturb the list being walked.
        const std::vector<int> slots = _playerDataService->TankList();
        // One tank may stand in two slots of a deck: each of them takes the new level.
        for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot)
            if (slots[slot] == oldUpgradeId) _playerDataService->SetPlayerTankToSlot(newUpgradeId, slot);
    }
    users.SetCurrentTankStorage(remembered);
}

void InfoUpgradePanel::OnUpgradeButtonClick() {
    PlaySound("UITap");
    if (!_owned || !_nextTankUpgradeRecord || _blocks > 0 || _actionsLocked) return;
    // The button is live only with enough cards; the check covers a press from a test or a stale view.
    if (!_progressBar || !_progressBar->IsFull()) return;
    // The condition groups as (_isMoneyPrice || _dialogForm). The dialog form takes the coin check
    // regardless of the flag, because FillPriceCurrency does not run for it.
    const bool enough = _isMoneyPrice || _dialogForm ? _playerDataService->IsEnoughCoins(_nextTankUpgradePrice, true)
                                                     : _playerDataService->IsEnoughGems(_nextTankUpgradePrice, true);
    if (!enough) return;
    // Taken before the purchase, since a refill overwrites both members; the decks must swap
    // exactly the pair that was paid for.
    const int oldId = _currentTankUpgradeId, newId = _nextTankUpgradeId;
    if (!_data->user->user->BuyItem(_nextTankUpgradeItemId, data::OutcomeMoneyReasons::TankUpgrade)) return;
    // Decks refer to a level by its upgrade id, so without this step their slots would go on
    // pointing at the level just left behind.
    ReplaceInDecks(oldId, newId);
    const data::TankRecord* tank = _tankRecord;
    // The view shows the new level at once, so a second press before the dialog goes prices the next one.
    InitWithData(tank);
    // An owner that set the callback takes over from here and opens the upgrade screen itself;
    // otherwise the view asks for it below.
    if (onUpgraded) return onUpgraded();
    dispatch(NotificationType::ShowDialog,
             framework::ShowDialogNotificationParams::Get(framework::ViewName::TankUpgradeScreen,
                                                          framework::DialogCreationOptions::NoShroud, tank));
}

void InfoUpgradePanel::OnBuyCardsButtonClick() {
    PlaySound("UITap");
    if (_owned || _buyCardsCount < 1 || _blocks > 0 || _actionsLocked) return;
    const int total = _buyCardsPrice * _buyCardsCount;
    if (!_playerDataService->IsEnoughGems(total, true)) return;
    // On failure nothing on the view has changed yet, so the offer stays as it was and can be
    // pressed again.
    if (!_data->user->user->BuyItem(_tankRecord->idItem, total, 0, data::MoneyType::Gems, _buyCardsCount,
                                    data::OutcomeMoneyReasons::BuyCards))
        return;
    Show(_locked, false);
    Show(_notFound, false);
    Show(_buyCardsButton, false);
    // The bar fills card by card from what was held.
    if (_progressBar) {
        const int needed = _dbDataService->GetUpgradeCardCostByIdItem(_currentTankUpgradeItemId);
        _progressBar->setMaxCount(needed);
        // Needed less bought is what was held: 10 needed and 6 bought start the bar at 4, and each
        // landing card adds one.
        _progressBar->setCount(needed - _buyCardsCount);
    }
    StartFlyCards();
}

void InfoUpgradePanel::OnBuyTankButtonClick() {
    PlaySound("UITap");
    if (_storeProductId.empty() || !_storeService || _blocks > 0 || _actionsLocked) return;
    // Held until the store answers: the completion and the error handler each release it once. If
    // the view is destroyed first, onDestroy does.
    Block();
    _storeService->BuyProduct(
        _storeProductId, *this, [this](const std::string& id) { OnIAPBuyCompleteHandler(id); },
        [this](const std::string& id) { OnIAPBuyErrorHandler(id); });
}

void InfoUpgradePanel::OnIAPBuyCompleteHandler(const std::string& productId) {
    (void)productId;
    PlaySound("UIBuy");
    // The price is 0 because the store has already taken the payment; this only books the item to
    // the player.
    _data->user->user->BuyItem(_storeUpgradeItemId, 0, 0, data::MoneyType::Gems, 1, data::OutcomeMoneyReasons::BuyTank);
    dispatch(NotificationType::UpdateHangarItems);
    // Refilled before the release, so purchases stay refused until the view shows the tank as it
    // now stands.
    InitWithData(_tankRecord);
    Unblock();
}

void InfoUpgradePanel::OnIAPBuyErrorHandler(const std::string& productId) {
    (void)productId;
    // Released before the alert is requested, so that the alert does not come up under this view's
    // own block.
    Unblock();
    dispatch(NotificationType::ShowAlert, shop::PurchasingErrorAlert());
}

void InfoUpgradePanel::OnSkillsInfoButtonClick() {
    PlaySound("UITap");
    if (!_currentTankUpgradeRecord) return;
    dispatch(NotificationType::ShowDialog, framework::ShowDialogNotificationParams::Get(
                                               framework::ViewName::TankSkillsInfoScreen, framework::DialogCreationOptions::None,
                                               _currentTankUpgradeRecord->activeAbilitySettings));
}

// The block taken here outlasts this call: it is released by the last step of
// StartCardsFlyAnimation.
void InfoUpgradePanel::StartFlyCards() {
    Block();
    // The button has just been hidden, but its position still serves as the starting point.
    // Without a button the cards start from the view itself.
    const engine::vec3 start = _buyCardsButton ? _buyCardsButton->transform().position() : transform().position();
    startRoutine(StartFlyCardsCo(start, _tankRecord->idItem, _buyCardsCount), "StartFlyCards");
}

engine::Routine InfoUpgradePanel::StartFlyCardsCo(engine::vec3 startPoint, int cardId, int amount) {
    // Read by the owning dialog, which refuses to step to another tank while this is set.
    _flying = true;
    _tankItemPurchaseItems.clear();
    // Caps the show, not the purchase: with 40 cards bought and a maximum of 10, ten fly and the
    // bar rises by ten. The refill at the end then puts the real state in place.
    const int n = std::min(_maxCardsCount, amount);
    engine::GameObject* layer = _dialogsService ? _dialogsService->getTopDialogsRootTransform() : nullptr;
    // Without a prefab or a layer no card is created, yet the animation below still runs, because
    // it also does the refill and the release.
    if (_flyCardPrefab && layer) {
        for (int i = 0; i < n; ++i) {
            engine::GameObject& card = _flyCardPrefab->instantiate(world(), layer);
            card.transform().setPosition(startPoint);
            card.transform().setLocalScale(engine::vec3(_flyCardScale));
            auto* item = card.getComponent<shop::TankItemPurchaseItem>();
            if (item) {
                item->InitFromCardId(cardId, amount);
                _tankItemPurchaseItems.emplace_back(item);
            }
            // A point in the unit circle from the engine's own generator: the spread is only for the eye.
            const float angle = framework::URandom::global().Range(0.0f, glm::two_pi<float>());
            // The root spreads the points evenly over the disc. With a radius of 100, a random
            // 0.25 gives 50 rather than 25; without the root the cards would crowd around the
            // centre.
            const float radius = std::sqrt(framework::URandom::global().value()) * _preFlyRadius;
            engine::tweens::Move(card, startPoint + engine::vec3(std::cos(angle), std::sin(angle), 0) * radius, _preFlyDuration);
        }
    }
    co_await StartCardsFlyAnimation();
}

// Runs in stages: the cards fade in and gather, fly off one after another, then the level-up
// effect plays and the view is refilled. The cards are checked before use, as they may be gone
// after a wait.
engine::Routine InfoUpgradePanel::StartCardsFlyAnimation() {
    for (const auto& card : _tankItemPurchaseItems) {
        if (!card) continue;
        card->HideCountText();
        if (auto* group = card->ItemCanvasGroup()) {
            group->setAlpha(0);
            engine::tweens::Fade(*group, 1, kCardFadeIn);
        }
    }
    co_await engine::seconds(kCardGather);
    Show(_progressBar, true);
    const engine::vec3 target = _progressBar ? _progressBar->transform().position() : transform().position();
    for (const auto& card : _tankItemPurchaseItems) {
        if (!card) continue;
        engine::TweenHandle move = card->StartFly(target, _cardsFlyAnimationDuration, true);
        // The callback keeps its own reference and tests it on landing, since the list may have
        // been cleared or the card destroyed by then.
        engine::Ref<shop::TankItemPurchaseItem> flying = card;
        if (move)
            move->onComplete([this, flying] {
                if (_progressBar) _progressBar->setCount(_progressBar->Count() + 1);
                if (flying) flying->gameObject().destroy();
            });
        // Only the starts are spaced by this pause; the flights themselves overlap.
        co_await engine::seconds(_flyPause);
    }
    // Lets the last card land. With 5 cards, a pause of 0.1 and a flight of 0.6, the last one
    // starts at 0.4 and lands at 1.0, while this wait ends at 1.1.
    co_await engine::seconds(_cardsFlyAnimationDuration);
    if (_progressBar) _progressBar->setIsFull(false);
    Show(_updateAnimation, true);
    PlaySound("UITankLevelup");
    co_await engine::seconds(_updateAnimationDuration);
    Show(_updateAnimation, false);
    _tankItemPurchaseItems.clear();
    _flying = false;
    // The forms announce the change at different moments. In the dialog form the refill takes the
    // tank off the new list, so the notification follows it and the listeners find the list
    // already updated; the panel form sends it before its refill.
    if (!_dialogForm) dispatch(NotificationType::UpdateHangarItems);
    const data::TankRecord* tank = _tankRecord;
    InitWithData(tank);
    if (_dialogForm) dispatch(NotificationType::UpdateHangarItems);
    // Comes last, so no purchase can start between the end of the animation and the refill. It
    // pairs with the Block in StartFlyCards.
    Unblock();
}

}  // namespace ui::hangar
