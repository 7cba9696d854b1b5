/*
 * Fills one rank card and animates it between a shown and a hidden state. InitData loads the
 * record, colours the background, and draws the unlocks, the badge and the two roads; ShowInfo,
 * HideInfo and HideInfoInstant then work only on alpha, scale and position. These three first kill
 * the tweens kept in the slots, so a new state does not compete with the old one. _shown follows
 * the latest of them and gates the finger handler, which opens the upgrade screen for a pressed
 * tank card.
 */
#include "ui/progression/RankListItem.h"

#include "data/gamedb/ChestTables.h"
#include "data/gamedb/DBManager.h"
#include "data/gamedb/ItemTables.h"
#include "data/gamedb/RankTables.h"
#include "data/gamedb/TankTables.h"
#include "data/settings/GameSettings.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "framework/core/App.h"
#include "framework/ui/NotificationParams.h"
#include "ui/lobby/TanksListItem.h"
#include "ui/lobby/hangar/MapItem.h"
#include "ui/progression/RankItem.h"
#include "ui/progression/RanksScreenNew.h"
#include "ui/progression/TrophyRoadView.h"

#include <fmt/format.h>

#include <algorithm>

namespace ui::progression {

using framework::NotificationType;

TL_COMPONENT(RankListItem);

namespace {
/// The feature line slides in from this far left.
constexpr float kFeaturesSlide = 120;
// Fixed, so unlike the fades the slide does not follow _showDuration.
constexpr float kFeaturesSlideDuration = 0.3f;

}  // namespace

void RankListItem::describe(engine::Fields& fields) {
    fields.add("_featuresGroup", _featuresGroup);
    fields.add("_featuresHolder", _featuresHolder);
    fields.add("_featuresContainer", _featuresContainer);
    fields.add("_cardsGroup", _cardsGroup);
    fields.add("_cardsHolder", _cardsHolder);
    fields.add("_cardsContainer", _cardsContainer);
    fields.add("_mapsGroup", _mapsGroup);
    fields.add("_mapsHolder", _mapsHolder);
    fields.add("_mapsContainer", _mapsContainer);
    fields.add("_tankCardTemplate", _tankCardTemplate);
    fields.add("_mapItemTemplate", _mapItemTemplate);
    fields.add("_rankItem", _rankItem);
    fields.add("_ratingGroup", _ratingGroup);
    fields.add("_ratingText", _ratingText);
    fields.add("_rankNameText", _rankNameText);
    fields.add("_rankIndexText", _rankIndexText);
    fields.add("_rankImage", _rankImage);
    fields.add("_bgImage", _bgImage);
    fields.add("_canvasGroup", _canvasGroup);
    fields.add("_prevRoad", _prevRoad);
    fields.add("_nextRoad", _nextRoad);
    fields.add("_prevRoadGroup", _prevRoadGroup);
    fields.add("_nextRoadGroup", _nextRoadGroup);
    fields.add("_showDuration", _showDuration);
    fields.add("_hideDuration", _hideDuration);
    fields.add("_showDelay", _showDelay);
    fields.add("_selectedScale", _selectedScale);
    fields.add("_unselectedScale", _unselectedScale);
}

void RankListItem::onAppInitialized() {
    // ShowInfo shifts the container, so the place it has to return to is noted here.
    if (_featuresContainer) _featuresHome = _featuresContainer->anchoredPosition();
    // The listener holds a Ref and tests it, so a press that arrives after the card is gone does
    // nothing. The handle is kept for onDestroy to remove.
    _fingerHandle = engine::Input::onFingerDown(
        [self = engine::Ref<RankListItem>(this)](const engine::Finger& finger) {
            if (self) self->OnFingerDown(finger);
        },
        &gameObject());
}

void RankListItem::onDestroy() {
    if (_fingerHandle) engine::Input::removeListener(_fingerHandle);
    _fingerHandle = 0;
    KillAllTweens();
    DIBehaviour::onDestroy();
}

void RankListItem::InitData(int rank) {
    // A freshly made card is filled before it wakes.
    if (!started()) framework::App::inject(*this);
    _rank = rank;
    _record = _data->game->playerRankTable->GetRecordById(rank);
    // A rank without a record shows a threshold of 0.
    if (_ratingText) _ratingText->setText(fmt::format("{0}", _record ? _record->raiting : 0));
    // This writes the colour's alpha too, the same value the show and hide steps animate, so
    // hiding the background has to come after InitData.
    if (_bgImage) _bgImage->setColor(RankItem::RankColor(*_data, rank));
    DrawUnlockedFeatures();
    DrawUnlockedCards();
    DrawBadgeAndRoads();
}

void RankListItem::DrawBadgeAndRoads() {
    // The badge ignores the rank if it or a parent is switched off at this moment; one that is
    // switched on but not yet started keeps it for later.
    if (_rankItem) _rankItem->SetRank(_rank);
    const float width = getComponent<engine::RectTransform>() ? getComponent<engine::RectTransform>()->size().x : 0;
    // Each road covers one step between neighbours: for rank 4 the previous road runs from 3 to 4
    // and the next from 4 to 5. Both get this card's width, or 0 when it has no rect.
    if (_prevRoad) _prevRoad->SetRankInfoByRank(_rank - 1, _rank, width, true);
    if (_nextRoad) _nextRoad->SetRankInfoByRank(_rank, _rank + 1, width, false);
}

void RankListItem::DrawUnlockedFeatures() {
    if (_featuresHolder) _featuresHolder->setActive(false);
}

// Rebuilds the container from the tables, so it can be called again for another rank. It needs the
// game tables loaded. Without a container it only hides the holder, and without a template the
// matching kind of unlock is left out.
void RankListItem::FillUnlocks(engine::World& world, data::DataContext& data, int rank, engine::GameObject* holder,
                               engine::GameObject* container, const std::shared_ptr<engine::Template>& cardTemplate,
                               const std::shared_ptr<engine::Template>& mapTemplate,
                               std::vector<std::pair<engine::Ref<lobby::TanksListItem>, data::TankRecord*>>* cards) {
    // Hidden first and switched on again only when something is about to be made, so a rank that
    // opens nothing leaves no empty frame.
    if (holder) holder->setActive(false);
    if (!container) return;
    for (engine::GameObject* child : container->children()) child->destroy();
    data::DBManager& game = *data.game;
    std::vector<data::TankRecord*> tanks;
    // Items that match no tank record are dropped here.
    for (int item : game.chestPlayerRankTable->GetNewTankCardsOnPlayerRank(rank, false))
        if (data::TankRecord* tank = game.tankTable->GetRecordByItemId(item)) tanks.push_back(tank);
    auto rarity = [&game](const data::TankRecord* tank) {
        const data::ItemRecord* item = game.itemTable->GetRecordById(tank->idItem);
        return item ? item->rarity : 0;
    };
    // Ascending and stable: rarities 3, 1, 3 become 1, 3, 3, and the two threes keep the order the
    // table gave them. A tank whose item is not found counts as rarity 0.
    std::stable_sort(tanks.begin(), tanks.end(), [&](auto* a, auto* b) { return rarity(a) < rarity(b); });
    for (data::TankRecord* tank : tanks) {
        if (!cardTemplate) break;
        if (holder) holder->setActive(true);
        engine::GameObject& made = cardTemplate->instantiate(world, container);
        auto* card = made.getComponent<lobby::TanksListItem>();
        if (!card) continue;
        card->IsVersus = true;
        card->InitData(*tank, -1);
        card->SetOnlyView();
        card->HideLevelLabel(true);
        card->HideNewLabel();
        // Entries are appended, never cleared here, so a caller that reuses its list empties it
        // first. Null means the caller does not need the cards afterwards.
        if (cards) cards->emplace_back(card, tank);
    }
    // Arenas come after the tanks in the same container, which puts their tiles behind the cards.
    for (int arena : game.gameArenaPlayerRankTable->GetExclusiveGameArenasForPlayerRank(rank)) {
        if (!mapTemplate) break;
        if (holder) holder->setActive(true);
        engine::GameObject& made = mapTemplate->instantiate(world, container);
        if (auto* map = made.getComponent<hangar::MapItem>()) map->SetMap(arena);
    }
}

void RankListItem::DrawUnlockedCards() {
    // The entries refer to cards that FillUnlocks is about to destroy, so they go first.
    _cards.clear();
    FillUnlocks(world(), *_data, _rank, _cardsHolder.getOrNull(), _cardsContainer ? &_cardsContainer->gameObject() : nullptr,
                _tankCardTemplate, _mapItemTemplate, &_cards);
}

// Empty slots are skipped, and resetting each handle makes a second call harmless.
void RankListItem::KillAllTweens() {
    for (engine::TweenHandle& tween : _tweens) {
        if (tween) tween->kill();
        tween.reset();
    }
}

// Starts a fade and keeps it in its slot for KillAllTweens. The slot is overwritten without
// stopping what it held, so callers kill the old tweens first. A missing group leaves the slot
// empty.
void RankListItem::FadeGroup(Tween slot, engine::Ref<engine::CanvasGroup>& group, float alpha, float duration, float delay) {
    if (!group) return;
    _tweens[slot] = engine::tweens::Fade(*group, alpha, duration);
    _tweens[slot]->setDelay(delay);
}

// Reveals the parts in a staggered order. With the default duration 0.2 and delay 0.15, names,
// badge and background start at once, the rating at 0.05, the roads at 0.1, the cards at 0.15, the
// maps at about 0.22 and the features at 0.25.
void RankListItem::ShowInfo() {
    KillAllTweens();
    const float d = _showDuration;
    FadeGroup(kFeatures, _featuresGroup, 1, d, d * 0.5f + _showDelay);
    if (_featuresContainer) {
        // The jump to the left happens at once, while the way back waits for the same delay as the
        // fade, so text and movement start together.
        _featuresContainer->setAnchoredPosition(_featuresHome - engine::vec2(kFeaturesSlide, 0));
        engine::tweens::AnchoredPosition(*_featuresContainer, _featuresHome, kFeaturesSlideDuration)
            ->setDelay(d * 0.5f + _showDelay);
    }
    FadeGroup(kCards, _cardsGroup, 1, d, _showDelay);
    FadeGroup(kMaps, _mapsGroup, 1, d, d / 3 + _showDelay);
    FadeGroup(kRating, _ratingGroup, 1, d, d * 0.25f);
    if (_rankNameText) _tweens[kRankName] = engine::tweens::Fade(*_rankNameText, 1, d * 0.5f);
    if (_rankIndexText) _tweens[kRankIndex] = engine::tweens::Fade(*_rankIndexText, 1, d * 0.5f);
    if (_rankImage) _tweens[kRankImage] = engine::tweens::Scale(_rankImage->gameObject(), engine::vec3(_selectedScale), d / 3);
    if (_bgImage) _tweens[kBackground] = engine::tweens::Fade(*_bgImage, 1, d / 3);
    // Trophies are drawn only on roads active in the scene; a road that is switched off is passed
    // over.
    for (TrophyRoadView* road : {_prevRoad.getOrNull(), _nextRoad.getOrNull()})
        if (road && road->gameObject().activeInHierarchy()) road->DrawTrophies();
    FadeGroup(kPrevRoad, _prevRoadGroup, 1, d * 0.5f, d * 0.5f);
    FadeGroup(kNextRoad, _nextRoadGroup, 1, d * 0.5f, d * 0.5f);
    // Set when the tweens start, not when they end, so cards already react to presses while they
    // fade in.
    _shown = true;
}

// Mirrors ShowInfo without the stagger: the fades start together, and presses are refused from
// this call on, even while the cards are still visible.
void RankListItem::HideInfo() {
    KillAllTweens();
    const float d = _hideDuration;
    FadeGroup(kFeatures, _featuresGroup, 0, d, 0);
    FadeGroup(kCards, _cardsGroup, 0, d, 0);
    FadeGroup(kMaps, _mapsGroup, 0, d, 0);
    FadeGroup(kRating, _ratingGroup, 0, d, 0);
    if (_rankNameText) _tweens[kRankName] = engine::tweens::Fade(*_rankNameText, 0, d * 0.5f);
    if (_rankIndexText) _tweens[kRankIndex] = engine::tweens::Fade(*_rankIndexText, 0, d * 0.5f);
    if (_rankImage)
        _tweens[kRankImage] = engine::tweens::Scale(_rankImage->gameObject(), engine::vec3(_unselectedScale), d * 0.5f);
    if (_bgImage) _tweens[kBackground] = engine::tweens::Fade(*_bgImage, 0, d * 0.5f);
    FadeGroup(kPrevRoad, _prevRoadGroup, 0, d * 0.5f, 0);
    FadeGroup(kNextRoad, _nextRoadGroup, 0, d * 0.5f, 0);
    _shown = false;
}

// Puts the card straight into the state HideInfo ends in, for use where no fade should be seen.
void RankListItem::HideInfoInstant() {
    KillAllTweens();
    for (engine::CanvasGroup* group : {_featuresGroup.getOrNull(), _cardsGroup.getOrNull(), _mapsGroup.getOrNull(),
                                       _ratingGroup.getOrNull(), _prevRoadGroup.getOrNull(), _nextRoadGroup.getOrNull()})
        if (group) group->setAlpha(0);
    // Labels and background have no group of their own, so their alpha is set through the colour;
    // it is read back first to keep the hue.
    for (engine::Graphic* graphic :
         {static_cast<engine::Graphic*>(_rankNameText.getOrNull()), static_cast<engine::Graphic*>(_rankIndexText.getOrNull()),
          static_cast<engine::Graphic*>(_bgImage.getOrNull())})
        if (graphic) {
            engine::Color c = graphic->color();
            c.a = 0;
            graphic->setColor(c);
        }
    if (_rankImage) _rankImage->gameObject().transform().setLocalScale(engine::vec3(_unselectedScale));
    _shown = false;
}

// Fades the whole card through its own group; the alphas of the inner groups and _shown stay as
// they are.
void RankListItem::ShowWithFade() {
    if (!_canvasGroup) return;
    _canvasGroup->setAlpha(0);
    engine::tweens::Fade(*_canvasGroup, 1, _showDuration);
}

// Restarts both roads from invisible, whatever alpha they had before.
void RankListItem::ShowTrophyWithFade() {
    for (engine::CanvasGroup* group : {_prevRoadGroup.getOrNull(), _nextRoadGroup.getOrNull()}) {
        if (!group) continue;
        group->setAlpha(0);
        engine::tweens::Fade(*group, 1, _showDuration);
    }
}

void RankListItem::OnFingerDown(const engine::Finger& finger) {
    // The listener hears presses anywhere on the screen, so the card reacts only while its
    // information is shown and the ranks screen is the last dialog. With another dialog on top,
    // the press is left alone.
    if (!_shown || !dynamic_cast<RanksScreenNew*>(_dialogsService->GetLastDialog())) return;
    // Dispatching runs other code that may refill _cards, so the loop walks a copy.
    const auto cards = _cards;
    for (const auto& [card, tank] : cards) {
        if (!card || !card->gameObject().activeInHierarchy()) continue;
        const auto* rect = card->getComponent<engine::RectTransform>();
        if (!rect || !rect->containsScreenPoint(finger.screenPosition)) continue;
        // Scrolling is stopped before the dialog opens, so the same finger does not go on dragging
        // the list.
        dispatch(NotificationType::RankScreenDisableScroll);
        dispatch(NotificationType::ShowDialog,
                 framework::ShowDialogNotificationParams::Get(framework::ViewName::InfoUpgradeScreen,
                                                              framework::DialogCreationOptions::None, tank));
    }
}

}  // namespace ui::progression
