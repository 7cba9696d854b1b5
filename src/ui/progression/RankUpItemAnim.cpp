/*
 * Runs the promotion in three steps linked by notifications. ShowRankUp sets up the old rank and
 * triggers the animator; ShowNextRankInRankUpAnimation swaps badge and light to the new rank;
 * RankUpAnimationPreEnd fills in the unlocks and fades them in, after which RankUpAnimationEnd is
 * dispatched. Each step reads the rank from the player data again, so nothing is carried from one
 * to the next.
 */
#include "ui/progression/RankUpItemAnim.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/settings/GameSettings.h"
#include "engine/animation/Tween.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/progression/LocalizedFormat.h"
#include "ui/progression/RankItem.h"
#include "ui/progression/RankListItem.h"

#include <fmt/format.h>

namespace ui::progression {

using framework::NotificationType;

TL_COMPONENT(RankUpItemAnim);

void RankUpItemAnim::describe(engine::Fields& fields) {
    fields.add("_bgLight", _bgLight);
    fields.add("_featuresContainer", _featuresContainer);
    fields.add("_featuresText", _featuresText);
    fields.add("_oldRankText", _oldRankText);
    fields.add("_newRankText", _newRankText);
    fields.add("_rankField", _rankField);
    fields.add("_rankNameField", _rankNameField);
    fields.add("_rankRatingField", _rankRatingField);
    fields.add("_rankItem", _rankItem);
    fields.add("_rankRatingText", _rankRatingText);
    fields.add("_animator", _animator);
    fields.add("_unlockedCardsGroup", _unlockedCardsGroup);
    fields.add("_unlockedCardsContainer", _unlockedCardsContainer);
    fields.add("_tankCardTemplate", _tankCardTemplate);
    fields.add("_unlockedFeaturesGroup", _unlockedFeaturesGroup);
    fields.add("_unlockedMapsGroup", _unlockedMapsGroup);
    fields.add("_unlockedMapsContainer", _unlockedMapsContainer);
    fields.add("_mapItemTemplate", _mapItemTemplate);
    fields.add("_unlockFadeInDuration", _unlockFadeInDuration);
}

void RankUpItemAnim::onAppInitialized() {
    // Both notifications are sent by RankUpAnimation when the clip reaches its events, so the clip
    // sets the pace of the steps.
    subscribe(NotificationType::ShowNextRankInRankUpAnimation, &RankUpItemAnim::OnShowNextRank);
    subscribe(NotificationType::RankUpAnimationPreEnd, &RankUpItemAnim::OnRankUpAnimationPreEnd);
}

void RankUpItemAnim::SetLight(int rank) {
    if (!_bgLight) return;
    // The light keeps its own strength; only its hue follows the rank.
    engine::Color color = RankItem::RankColor(*_data, rank);
    color.a = _bgLight->color().a;
    _bgLight->setColor(color);
}

// The rating threshold of a rank, or 0 when the table has no record for it.
static int RankRating(const data::DataContext& data, int rank) {
    const data::PlayerRankRecord* record = data.game->playerRankTable->GetRecordById(rank);
    return record ? record->raiting : 0;
}

// Expects the player data to hold the new rank already, with the one before the promotion in
// OldRank.
void RankUpItemAnim::ShowRankUp() {
    const int rank = _playerDataService->Rank();
    const int oldRank = _playerDataService->OldRank;
    // The light starts one rank below and changes together with the badge in OnShowNextRank: on
    // reaching rank 5 it opens in the colour of 4.
    SetLight(rank - 1);
    if (_animator) _animator->setTrigger(kPlayTrigger);
    // The unlocks stay invisible until the clip has ended, when OnRankUpAnimationPreEnd fades them
    // in.
    for (engine::CanvasGroup* group :
         {_unlockedFeaturesGroup.getOrNull(), _unlockedCardsGroup.getOrNull(), _unlockedMapsGroup.getOrNull()})
        if (group) group->setAlpha(0);
    // The old rank can be 0, which RankNumberText turns into the unranked text; the new one is
    // formatted as a numbered rank directly.
    if (_oldRankText) _oldRankText->setText(RankItem::RankNumberText(*_locale, oldRank));
    if (_newRankText) _newRankText->setText(LocalizedFormat(*_locale, "ids_rank_l_x", rank));
    if (_rankItem) _rankItem->SetRank(oldRank);
    if (_rankRatingText) _rankRatingText->setText(fmt::format("{0}", RankRating(*_data, rank)));
}

void RankUpItemAnim::OnShowNextRank(NotificationType, const framework::NotificationParams&) {
    const int rank = _playerDataService->Rank();
    SetLight(rank);
    if (_rankItem) _rankItem->SetRank(rank);
}

// Puts the final content in place without touching any alpha, so groups made invisible by
// ShowRankUp stay so until they are faded in.
void RankUpItemAnim::DrawRanksInfo() {
    if (_featuresContainer) _featuresContainer->setActive(false);
    if (_unlockedFeaturesGroup) _unlockedFeaturesGroup->gameObject().setActive(false);
    const int rank = _playerDataService->Rank();
    if (_rankItem) _rankItem->SetRank(rank);
    if (_rankRatingText) _rankRatingText->setText(fmt::format("{0}", RankRating(*_data, rank)));
    DrawUnlockedCards();
}

void RankUpItemAnim::DrawUnlockedCards() {
    // The cards' group is also the holder, so its object is switched off when the rank opens
    // nothing. Arena tiles go into the same container as the cards.
    engine::GameObject* holder = _unlockedCardsGroup ? &_unlockedCardsGroup->gameObject() : nullptr;
    RankListItem::FillUnlocks(world(), *_data, _playerDataService->Rank(), holder, _unlockedCardsContainer.getOrNull(),
                              _tankCardTemplate, _mapItemTemplate, nullptr);
}

void RankUpItemAnim::OnRankUpAnimationPreEnd(NotificationType, const framework::NotificationParams&) {
    // The content is built before the fades start, so nothing pops in halfway through.
    DrawRanksInfo();
    const float d = _unlockFadeInDuration;
    for (engine::CanvasGroup* group : {_unlockedFeaturesGroup.getOrNull(), _unlockedCardsGroup.getOrNull(),
                                       _unlockedMapsGroup.getOrNull(), _rankField.getOrNull(), _rankNameField.getOrNull()})
        if (group) engine::tweens::Fade(*group, 1, d);
    // The end is tied to the rating's fade. Without that field there is nothing to wait for, so it
    // is announced at once; otherwise listeners would never hear it.
    if (!_rankRatingField) {
        dispatch(NotificationType::RankUpAnimationEnd);
        return;
    }
    // This fade lasts as long as the others, so its completion stands for all of them. The
    // callback holds a Ref, and if the object is gone by then no end is sent.
    engine::tweens::Fade(*_rankRatingField, 1, d)->onComplete([self = engine::Ref<RankUpItemAnim>(this)] {
        if (self) self->dispatch(NotificationType::RankUpAnimationEnd);
    });
}

}  // namespace ui::progression
