/*
 * Sorts a rating reward into one kind, shows the matching piece of the card and styles it by
 * whether the reward is ahead, waiting or taken. Init picks the piece through RewardKindOf, then
 * hands the state from the user's table to SetState, which can be called again by itself when that
 * state changes. TrophyRoadView pays through the same RewardKindOf, so what is shown and what is
 * paid follow one rule.
 */
#include "ui/progression/TrophyListItem.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/TankTables.h"
#include "data/userdb/UserDBManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"
#include "ui/lobby/TanksListItem.h"
#include "ui/lobby/hangar/TankClassIcon.h"

namespace ui::progression {

TL_COMPONENT(TrophyListItem);

// The order of the tests is the rule: a record with addItemCount 2 and addCoins 100 counts as an
// item, and its coins are disregarded. A new kind has to be placed with this precedence in mind.
TrophyRewardKind RewardKindOf(const data::RaitingRewardRecord& reward, const data::DataContext& data) {
    if (reward.addItemCount > 0) {
        const data::ItemRecord* item =
            data.game && data.game->itemTable ? data.game->itemTable->GetRecordById(reward.idItem) : nullptr;
        // An id that the item table does not know joins the other items, for which Init shows no
        // piece.
        if (!item) return TrophyRewardKind::OtherItem;
        if (item->Type() == data::ItemType::Chest) return TrophyRewardKind::Chest;
        if (item->Type() == data::ItemType::TankCard) return TrophyRewardKind::TankCard;
        return TrophyRewardKind::OtherItem;
    }
    if (reward.addCoins > 0) return TrophyRewardKind::Coins;
    if (reward.addGems > 0) return TrophyRewardKind::Gems;
    if (reward.addSkillPoints > 0) return TrophyRewardKind::SkillPoints;
    return TrophyRewardKind::None;
}

void TrophyListItem::describe(engine::Fields& fields) {
    fields.add("_coinsItem", _coinsItem);
    fields.add("_gemsItem", _gemsItem);
    fields.add("_skillPointsItem", _skillPointsItem);
    fields.add("_tankCard", _tankCard);
    fields.add("_chestItem", _chestItem);
    fields.add("_chestImage", _chestImage);
    fields.add("_chestName", _chestName);
    fields.add("_pointer", _pointer);
    fields.add("_canvasGroup", _canvasGroup);
    fields.add("_notFoundAlpha", _notFoundAlpha);
    fields.add("_completeAlpha", _completeAlpha);
    fields.add("_shine", _shine);
    fields.add("_checkMark", _checkMark);
    fields.add("TapToTake", _tapToTake);
}

// Keeps a pointer to the record, which must therefore outlive the card.
void TrophyListItem::Init(const data::RaitingRewardRecord& reward) {
    // A freshly made card is filled before it wakes.
    if (!started()) framework::App::inject(*this);
    _reward = &reward;
    auto show = [](auto& ref, bool shown) {
        if (ref) ref->gameObject().setActive(shown);
    };
    // All pieces are switched off first, so a card filled a second time keeps nothing of its
    // former reward.
    show(_coinsItem, false);
    show(_gemsItem, false);
    show(_skillPointsItem, false);
    show(_tankCard, false);
    if (_chestItem) _chestItem->setActive(false);
    if (_shine) _shine->setActive(false);
    if (_checkMark) _checkMark->setActive(false);

    data::DBManager* game = _data ? _data->game : nullptr;
    switch (RewardKindOf(reward, *_data)) {
        case TrophyRewardKind::Chest:
            // The reward names an item, so the chest is looked up by its item id and not by its
            // own; if no chest matches, the piece stays hidden.
            if (data::ChestRecord* chest = game->chestTable->GetRecordByIdItem(reward.idItem); chest && _chestItem) {
                _chestItem->setActive(true);
                if (_chestImage) _chestImage->setSprite("Chests/" + chest->prefabName);
                if (_chestName && _locale)
                    _locale->AddLoacalizedFieldAction(
                        *_chestName, [locale = _locale.get(), id = chest->name] { return locale->GetString(id); });
            }
            break;
        case TrophyRewardKind::TankCard:
            if (data::TankRecord* tank = game->tankTable->GetRecordByItemId(reward.idItem); tank && _tankCard) {
                show(_tankCard, true);
                // The flags are in place when InitData runs, and the adjustments to the view
                // follow it so that InitData cannot undo them.
                _tankCard->IsBoxReward = true;
                _tankCard->IsVersus = true;
                _tankCard->InitData(*tank, -1);
                _tankCard->SetOnlyView();
                _tankCard->HideLevelLabel(false);
                _tankCard->HideNewLabel();
                _tankCard->SetCardsCount(reward.addItemCount);
            }
            break;
        case TrophyRewardKind::Coins:
            show(_coinsItem, true);
            if (_coinsItem) _coinsItem->SetMoneyCount(reward.addCoins);
            break;
        case TrophyRewardKind::Gems:
            show(_gemsItem, true);
            if (_gemsItem) _gemsItem->SetMoneyCount(reward.addGems);
            break;
        case TrophyRewardKind::SkillPoints:
            show(_skillPointsItem, true);
            if (_skillPointsItem) _skillPointsItem->SetMoneyCount(reward.addSkillPoints);
            break;
        case TrophyRewardKind::OtherItem:
        case TrophyRewardKind::None: break;
    }
    const data::UserDBManager* user = _data->user;
    // Without a reward table for the user the card looks like one not yet reached.
    SetState(user && user->userRaitingReward ? user->userRaitingReward->GetState(reward.id) : State::NotFound);
}

// Shine and check mark are cleared before the switch, so moving from one state to another leaves
// no mark of the old one. By default a taken reward has alpha 0.7, a check mark and a coloured
// pointer; a waiting one shines at full alpha; one still ahead has alpha 0.5. The last two keep a
// grey pointer.
void TrophyListItem::SetState(State state) {
    _state = state;
    if (_shine) _shine->setActive(false);
    if (_checkMark) _checkMark->setActive(false);
    float alpha = 1;
    bool grey = true;
    switch (state) {
        case State::Complete:
            if (_checkMark) _checkMark->setActive(true);
            alpha = _completeAlpha;
            grey = false;
            break;
        case State::NotComplete:
            if (_shine) _shine->setActive(true);
            break;
        case State::NotFound: alpha = _notFoundAlpha; break;
    }
    if (_canvasGroup) _canvasGroup->setAlpha(alpha);
    if (_pointer) _pointer->setGreyscale(grey);
}

}  // namespace ui::progression
