/*
 * Walks the player through the rewards in the player data service's BoxOpenRewardList, using that
 * list up as it goes. InitWithData sorts it, builds the hidden summary from it and turns over the
 * first card; after that, taps on the close button drive the flow. Notifications report when a
 * card has finished turning and when the closing step of the 3D set has ended, and a few flags
 * remember the stage reached. The summary has to be built before the first card is shown, because
 * showing a card removes its reward from the list.
 */
#include "ui/shop/chests/CaseOpeningScreen.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/TankTables.h"
#include "engine/animation/Tween.h"
#include "engine/assets/AssetFields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/CardsProgressBar.h"
#include "ui/lobby/TanksListItem.h"
#include "ui/lobby/hangar/TankClassIcon.h"

#include <fmt/format.h>

#include <algorithm>

namespace ui::chests {

using framework::NotificationParams;
using framework::NotificationType;

TL_COMPONENT(CaseOpeningScreen);
TL_COMPONENT(CardRotationAnimation);

void CaseOpeningScreen::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_closeButton", _closeButton);
    fields.add("_rewardTankListContainer", _rewardTankListContainer);
    fields.add("_rewardTankList", _rewardTankList);
    fields.add("_rewardItemPrefab", _rewardItemPrefab);
    fields.add("_rewardMoneyPrefab", _rewardMoneyPrefab);
    fields.add("_rewardGoldPrefab", _rewardGoldPrefab);
    fields.add("_rewardKeyPrefab", _rewardKeyPrefab);
    fields.add("_rewardsCount", _rewardsCount);
    fields.add("_rewardsCountHolder", _rewardsCountHolder);
    fields.add("_cardsRotateAnimator", _cardsRotateAnimator);
    fields.add("_cardTankItem", _cardTankItem);
    fields.add("_cardMoneyItem", _cardMoneyItem);
    fields.add("_cardGoldItem", _cardGoldItem);
    fields.add("_moneyCount", _moneyCount);
    fields.add("_goldCount", _goldCount);
    fields.add("_cardShirtUSprite", _cardShirtUSprite);
    fields.add("_cardShirtCommonSprite", _cardShirtCommonSprite);
    fields.add("_cardShirtUncommonSprite", _cardShirtUncommonSprite);
    fields.add("_cardShirtRareSprite", _cardShirtRareSprite);
    fields.add("_cardShirtEpicSprite", _cardShirtEpicSprite);
    fields.add("_fxFrameImage", _fxFrameImage);
    fields.add("_cardsInfo", _cardsInfo);
    fields.add("_cardsInfoShowDuration", _cardsInfoShowDuration);
    fields.add("_currentTankCard", _currentTankCard);
    fields.add("_tankName", _tankName);
    fields.add("_tankLevel", _tankLevel);
    fields.add("_tankRarity", _tankRarity);
    fields.add("_tankCardsAmount", _tankCardsAmount);
    fields.add("_newTankLabel", _newTankLabel);
    fields.add("_progressBar", _progressBar);
    fields.add("_progressBarUpgradeAnim", _progressBarUpgradeAnim);
    fields.add("_tankRarityCommonColor", _tankRarityCommonColor);
    fields.add("_tankRarityUncommonColor", _tankRarityUncommonColor);
    fields.add("_tankRarityRareColor", _tankRarityRareColor);
    fields.add("_tankRarityEpicColor", _tankRarityEpicColor);
}

void CaseOpeningScreen::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    subscribe(NotificationType::CaseOpeningRewardCardAnimationEnd, &CaseOpeningScreen::OnRewardCardAnimationEnd);
    subscribe(NotificationType::CaseOpeningAnimationNextStepEnded, &CaseOpeningScreen::OnRewardCardAnimationNextStepEnd);
    // One button serves for the whole flow: the handler works out from the current stage what a
    // tap means.
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
}

void CaseOpeningScreen::play(const char* sound) { _soundService->PlaySound(sound, false, true); }

void CaseOpeningScreen::fade(engine::Ref<engine::CanvasGroup>& group, float alpha, float seconds) {
    if (!group) return;
    // A fade still running on this group is stopped first, or two tweens would set its alpha
    // against each other.
    engine::TweenSystem::Of(world()).killOf(*group);
    engine::tweens::Fade(*group, alpha, seconds);
}

void CaseOpeningScreen::hide(engine::Ref<engine::CanvasGroup>& group) {
    if (!group) return;
    // A fade still under way would bring it back.
    engine::TweenSystem::Of(world()).killOf(*group);
    group->setAlpha(0);
}

// ShowNextCardAnimation removes a reward as soon as it starts to show it, so the plain size is
// right: of three rewards, 2 are left while the first one turns.
std::size_t CaseOpeningScreen::RewardsLeft() const { return _playerDataService->BoxOpenRewardList.size(); }

void CaseOpeningScreen::InitWithData(const std::any& data) {
    BaseDialogController::InitWithData(data);
    _canClose = false;
    std::vector<data::ItemData>& rewards = _playerDataService->BoxOpenRewardList;
    // Rewards without an item id sort to the front: ids 40, 0, 12 become 0, 12, 40. The sort is
    // stable, so several currencies that share an id keep the order in which they were granted to
    // the list.
    std::stable_sort(rewards.begin(), rewards.end(),
                     [](const data::ItemData& a, const data::ItemData& b) { return a.idItem < b.idItem; });
    // Has to come after the sort, so that the summary has the order of the cards, and before the
    // first card is taken off the list.
    DrawRewardsList();
    if (_rewardTankList) _rewardTankList->setActive(false);
    hide(_cardsInfo);
    // A roll can come out empty (cards of finished tanks are dropped): then nothing turns over, and the first
    // tap closes the chest.
    if (rewards.empty()) {
        if (_cardsRotateAnimator) _cardsRotateAnimator->gameObject().setActive(false);
        hide(_rewardsCountHolder);
        return;
    }
    ShowNextCardAnimation();
}

void CaseOpeningScreen::DrawRewardsList() {
    // These refs belong to the entries destroyed just below, so they go first. Without a container
    // the list stays empty and ShowRewardsList has nothing to fade in.
    _itemsList.clear();
    if (!_rewardTankListContainer) return;
    for (engine::GameObject* child : _rewardTankListContainer->children()) child->destroy();
    for (const data::ItemData& reward : _playerDataService->BoxOpenRewardList) {
        engine::GameObject* entry = nullptr;
        // A positive item id means a tank card; anything else is a currency told apart by
        // moneyType. A reward with an unknown tank or no prefab is skipped, so the summary can
        // have fewer entries than the list has rewards.
        if (reward.idItem > 0) {
            data::TankRecord* tank = _data && _data->game ? _data->game->tankTable->GetRecordByItemId(reward.idItem) : nullptr;
            if (!tank || !_rewardItemPrefab) continue;
            entry = &_rewardItemPrefab->instantiate(world(), _rewardTankListContainer.getOrNull());
            if (auto* card = entry->getComponent<lobby::TanksListItem>()) {
                card->IsVersus = true;
                card->IsBoxReward = true;
                card->InitData(*tank, -1);
                card->SetOnlyView();
                card->HideLevelLabel(true);
                card->SetCardsCount(reward.count);
            }
        } else {
            // Keys and gems have prefabs of their own; every other money type falls back to the
            // money prefab.
            const std::shared_ptr<engine::Template>& prefab = reward.moneyType == data::MoneyType::Keys   ? _rewardKeyPrefab
                                                              : reward.moneyType == data::MoneyType::Gems ? _rewardGoldPrefab
                                                                                                          : _rewardMoneyPrefab;
            if (!prefab) continue;
            entry = &prefab->instantiate(world(), _rewardTankListContainer.getOrNull());
            if (auto* money = entry->getComponent<hangar::MoneyListItem>()) money->SetMoneyCount(reward.count);
        }
        engine::CanvasGroup* group = entry->getComponent<engine::CanvasGroup>();
        // ShowRewardsList fades entries in through this group, so a prefab that lacks one gets it
        // here. Alpha 0 keeps the entry invisible until its turn comes.
        if (!group) group = &entry->addComponent<engine::CanvasGroup>();
        group->setAlpha(0);
        _itemsList.emplace_back(group);
    }
}

void CaseOpeningScreen::ShowNextCardAnimation() {
    std::vector<data::ItemData>& rewards = _playerDataService->BoxOpenRewardList;
    if (rewards.empty()) return;
    play(framework::Sounds::UICardFX);
    hide(_cardsInfo);
    // All faces go off first, since the code below turns on one at most and would otherwise leave
    // the last reward's face showing.
    for (engine::Ref<engine::GameObject>* face : {&_cardTankItem, &_cardMoneyItem, &_cardGoldItem})
        if (*face) (*face)->setActive(false);
    // Taken as a copy, because the element itself is erased from the list further down.
    const data::ItemData reward = rewards.front();
    // Only ShowTankReward sets this to true, once it has found the tank. OnRewardCardAnimationEnd
    // reads it to decide whether there are tank details to fade in.
    _isCard = false;
    if (reward.idItem > 0) {
        ShowTankReward(reward);
    } else if (reward.moneyType == data::MoneyType::Gems) {
        if (_cardGoldItem) _cardGoldItem->setActive(true);
        if (_goldCount) _goldCount->setText(fmt::format("{}", reward.count));
        if (_cardShirtUSprite) _cardShirtUSprite->setSprite(_cardShirtEpicSprite);
    } else if (reward.moneyType == data::MoneyType::Coins) {
        if (_cardMoneyItem) _cardMoneyItem->setActive(true);
        if (_moneyCount) _moneyCount->setText(fmt::format("{}", reward.count));
        if (_cardShirtUSprite) _cardShirtUSprite->setSprite(_cardShirtCommonSprite);
    }
    // Keys have no face of their own: the card turns over blank, and the list at the end shows them.
    _cardsRotateAnimatorPlay = true;
    if (_cardsRotateAnimator) {
        _cardsRotateAnimator->gameObject().setActive(true);
        // A tap that cut the last turn short may have left this trigger set; it would then end the
        // new turn as soon as it began.
        _cardsRotateAnimator->resetTrigger(kEndRotateTrigger);
        _cardsRotateAnimator->setTrigger(kRotateTrigger);
    }
    // The reward leaves the list at the start of its turn, so the label counts what is still to
    // come: with three rewards it reads 2 on the first card and 1 on the second. On the last card
    // no 0 is written; the counter fades out instead, in 0.165 s at the default duration.
    rewards.erase(rewards.begin());
    if (!rewards.empty()) {
        if (_rewardsCount) _rewardsCount->setText(fmt::format("{}", rewards.size()));
    } else {
        fade(_rewardsCountHolder, 0, _cardsInfoShowDuration / 2);
    }
}

// Fills the card and its details for a tank, in one of two ways: if the current upgrade is in the
// inventory, the level and the progress toward the next upgrade are shown, otherwise the cards
// still missing for the current one.
void CaseOpeningScreen::ShowTankReward(const data::ItemData& reward) {
    data::TankRecord* tank = _data && _data->game ? _data->game->tankTable->GetRecordByItemId(reward.idItem) : nullptr;
    // With no such tank, no face is turned on and _isCard stays false: the card turns over blank
    // and no details follow.
    if (!tank) return;
    _isCard = true;
    _currentTankUpgradeRecord = _dbDataService->GetCurrentTankUpgradeByTankId(tank->id);
    _nextTankUpgradeRecord = _dbDataService->GetNextTankUpgradeByTankId(tank->id);
    _currentTankUpgradeId = _currentTankUpgradeRecord ? _currentTankUpgradeRecord->id : 0;
    _currentTankUpgradeItemId = _currentTankUpgradeRecord ? _currentTankUpgradeRecord->idItem : 0;
    _nextTankUpgradeId = _nextTankUpgradeRecord ? _nextTankUpgradeRecord->id : 0;
    _nextTankUpgradeItemId = _nextTankUpgradeRecord ? _nextTankUpgradeRecord->idItem : 0;
    lobby::CardsProgressBar* bar = _progressBar.getOrNull();
    // Hiding the bar also switches off its upgrade effect; showing the bar leaves the effect as it
    // was.
    auto showBar = [&](bool shown) {
        if (bar) bar->gameObject().setActive(shown);
        if (_progressBarUpgradeAnim && !shown) _progressBarUpgradeAnim->setActive(false);
    };
    if (_currentTankUpgradeRecord && _dbDataService->IsTankUpgradeInInventoryByItemId(_currentTankUpgradeItemId)) {
        // Stored levels count one lower than the text: an upgradeLevel of 2 is shown as level 3.
        const int level = _currentTankUpgradeRecord->upgradeLevel + 1;
        // The pattern comes from the locale at run time, so fmt can't check it while compiling;
        // each translation has to be a valid fmt pattern that accepts a single integer.
        if (_tankLevel) _tankLevel->setText(fmt::format(fmt::runtime(_localeService->GetString("ids_level_x")), level));
        // At the last upgrade there is no next one to collect for, so the bar is hidden.
        showBar(_nextTankUpgradeRecord != nullptr);
        if (_nextTankUpgradeRecord && bar) {
            // Both numbers belong to the next upgrade, not the owned one: its price in cards and
            // the cards held for it.
            bar->setMaxCount(_dbDataService->GetUpgradeCardCostByIdItem(_nextTankUpgradeItemId));
            bar->setCount(_dbDataService->GetCardsCountByUpgradeId(_nextTankUpgradeId));
        }
    } else {
        // Without an upgrade record both values are 0, which also hides the bar below.
        const int held = _currentTankUpgradeRecord ? _dbDataService->GetCardsCountByUpgradeId(_currentTankUpgradeId) : 0;
        const int cost = _currentTankUpgradeRecord ? _dbDataService->GetUpgradeCardCostByIdItem(_currentTankUpgradeItemId) : 0;
        if (bar) {
            bar->setMaxCount(cost);
            bar->setCount(held);
        }
        // Without a card yet there is nothing to fill: the bar of the last tank shown goes.
        showBar(held > 0);
        // With a cost of 10 and 4 cards held, the text asks for 6 more and the bar stands at 4 of
        // 10.
        const int missing = cost - held;
        if (_tankLevel)
            _tankLevel->setText(fmt::format(fmt::runtime(_localeService->GetString("ids_collect_nn_cards")), missing));
    }
    if (_tankName) _tankName->setText(tank->tankName);
    if (_currentTankUpgradeRecord) SetRarity(_dbDataService->GetItemRarityByItemId(_currentTankUpgradeItemId));
    if (_tankCardsAmount) _tankCardsAmount->setText(fmt::format("x{}", reward.count));
    const std::vector<int>& fresh = _playerDataService->BoxOpenNewTanksList;
    // The list of new tanks holds tank ids, so the search uses tank->id and not the item id that
    // came with the reward.
    if (_newTankLabel) _newTankLabel->gameObject().setActive(std::find(fresh.begin(), fresh.end(), tank->id) != fresh.end());
    if (lobby::TanksListItem* card = _currentTankCard.getOrNull()) {
        card->InitData(*tank, -1);
        card->SetOnlyView();
        card->ShowProgressBar();
        card->HideLevelLabel(true);
    }
    if (_cardTankItem) _cardTankItem->setActive(true);
}

// Picks text, colour and card back together for a rarity, then applies them in one place. The
// pointers refer to members of the screen, so nothing is copied before it is needed.
void CaseOpeningScreen::SetRarity(data::ItemRarity rarity) {
    const engine::Color* colour = nullptr;
    const std::string* back = nullptr;
    std::string text;
    switch (rarity) {
        case data::ItemRarity::Common:
            text = _localeService->GetString("ids_common_tank"), colour = &_tankRarityCommonColor, back = &_cardShirtCommonSprite;
            break;
        case data::ItemRarity::Uncommon:
            text = "UNCOMMON TANK", colour = &_tankRarityUncommonColor, back = &_cardShirtUncommonSprite;
            break;
        case data::ItemRarity::Rare:
            text = _localeService->GetString("ids_rare_tank"), colour = &_tankRarityRareColor, back = &_cardShirtRareSprite;
            break;
        case data::ItemRarity::Epic:
            text = _localeService->GetString("ids_epic_tank"), colour = &_tankRarityEpicColor, back = &_cardShirtEpicSprite;
            break;
    }
    // A rarity outside the four cases only turns the label black; its text, the card back and the
    // frame are left untouched.
    if (!colour) {
        if (_tankRarity) _tankRarity->setColor(engine::Color{0, 0, 0, 1});
        return;
    }
    if (_tankRarity) {
        _tankRarity->setText(text);
        // The label takes just red, green and blue and is kept opaque, while the frame image below
        // uses the configured colour with its own alpha.
        _tankRarity->setColor(engine::Color{colour->r, colour->g, colour->b, 1});
    }
    if (_cardShirtUSprite) _cardShirtUSprite->setSprite(*back);
    if (_fxFrameImage) _fxFrameImage->setColor(*colour);
}

// Once the turn is over, the next tap moves on instead of cutting the turn short.
void CaseOpeningScreen::OnRewardCardAnimationEnd(NotificationType, const NotificationParams&) {
    _cardsRotateAnimatorPlay = false;
    if (_isCard) fade(_cardsInfo, 1, _cardsInfoShowDuration);
}

// The order of the tests gives a tap its meaning: end a running turn, show the next reward, begin
// closing, or leave. With two rewards whose turns are left to finish, the first tap shows the
// second reward, the second begins closing, and the third leaves once the closing step has ended.
void CaseOpeningScreen::OnCloseButtonClick() {
    // After the screen has been left, further taps must not send the closing notifications a
    // second time.
    if (_closed) return;
    if (_cardsRotateAnimatorPlay) {
        // Cleared right here, without waiting for the clip to report its end, so that the very
        // next tap already moves on.
        _cardsRotateAnimatorPlay = false;
        if (_cardsRotateAnimator) _cardsRotateAnimator->setTrigger(kEndRotateTrigger);
        return;
    }
    if (!_playerDataService->BoxOpenRewardList.empty()) return ShowNextCardAnimation();
    // Entered once. The notification sent here sets the 3D set moving, and its answer arrives in
    // OnRewardCardAnimationNextStepEnd.
    if (!_closingStarted) {
        _closingStarted = true;
        _cardsRotateAnimatorPlay = false;
        hide(_cardsInfo);
        if (_cardsRotateAnimator) _cardsRotateAnimator->gameObject().setActive(false);
        dispatch(NotificationType::CaseOpeningAnimationNextStepStart);
        play(framework::Sounds::MusicFXChestClose);
        fade(_rewardsCountHolder, 0, _cardsInfoShowDuration / 2);
        return;
    }
    // Taps made while the closing step still plays end here; the flag is set when that step
    // reports its end.
    if (!_canClose) return;
    _closed = true;
    play(framework::Sounds::UITap);
    dispatch(NotificationType::MainMenuReturnFromCaseOpening);
    dispatch(NotificationType::CloseDialog,
             framework::CloseDialogNotificationParams::Get(framework::ViewName::CaseOpeningScreen, true));
}

void CaseOpeningScreen::OnRewardCardAnimationNextStepEnd(NotificationType, const NotificationParams&) {
    // A repeated end event would otherwise start a second ShowRewardsList over the first.
    if (_canClose) return;
    play(framework::Sounds::MusicFXChestOpenShowCards);
    // Set before the summary starts to appear, so the player can leave without waiting for all its
    // entries.
    _canClose = true;
    startRoutine(ShowRewardsList(), "ShowRewardsList");
}

// Fades the entries in one after another, each starting before the last is done: three entries
// start at about 0, 0.1 and 0.2 s, and the third is fully visible at about 0.53 s. The loop keeps
// its place in _itemsList across the waits, so the list must not be rebuilt while it runs.
engine::Routine CaseOpeningScreen::ShowRewardsList() {
    if (_rewardTankList) _rewardTankList->setActive(true);
    for (engine::Ref<engine::CanvasGroup>& entry : _itemsList) {
        fade(entry, 1, kListFadeSeconds);
        co_await engine::seconds(kListStepSeconds);
    }
}

void CardRotationAnimation::onMessage(std::string_view message, const std::any& argument) {
    (void)argument;
    // Only this one event name is handled, and it must be spelled as it is in the clip.
    if (message == "OnRawardCardAnimationEnd") OnRawardCardAnimationEnd();
}

// CaseOpeningAnimation sends the same notification for its own clip event, and the screen handles
// both alike.
void CardRotationAnimation::OnRawardCardAnimationEnd() { dispatch(NotificationType::CaseOpeningRewardCardAnimationEnd); }

}  // namespace ui::chests
