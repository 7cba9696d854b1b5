/*
 * Lays out a card for each rank, scrolls to the player's own and afterwards turns finger lifts
 * into a short tween towards a card. Start-up draws the list while it is invisible; a routine then
 * waits a frame, registers the finger listeners and places the scroll. The handlers share the
 * landing position: update uses it to hide the card information once the row moves, and the lift
 * uses it to choose the snap. Two flags, one for a running rank-up and one for a touch caught by a
 * trophy, keep the row from snapping meanwhile.
 */
#include "ui/progression/RanksScreenNew.h"

#include "data/gamedb/DBManager.h"
#include "data/gamedb/RankTables.h"
#include "data/userdb/UserDBManager.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Screen.h"
#include "ui/progression/RankListItem.h"
#include "ui/progression/RankUpItemAnim.h"

#include <cmath>

namespace ui::progression {

using framework::NotificationType;

TL_COMPONENT(RanksScreenNew);

namespace {
/// A card takes W / (kCardDivisorSum − sizeCoef) of the root's width W, a spacer W / sizeCoef.
constexpr float kCardDivisorSum = 5.85f;
constexpr float kRankUpFadeIn = 0.1f;

/// The nearest whole number, a tie going to the even one.
int RoundHalfEven(float x) { return static_cast<int>(std::nearbyint(x)); }
}  // namespace

// Positions are card index / (n - 1), so with 11 ranks the cards stand 0.1 apart. A move of at
// least 1/n goes to the nearest card: from 0.3 to 0.52, 5.2 rounds to 5 and gives 0.5. A shorter
// one still advances a card in its direction: from 0.3 to 0.34 gives 0.4.
std::optional<float> RanksScreenNew::SnapTarget(float p, float s, int n, bool rightHalf) {
    // With a single rank the divisor n - 1 would be 0, and there is no other card to go to.
    if (n < 2) return std::nullopt;
    const float last = static_cast<float>(n - 1);
    const float d = p - s;
    if (std::abs(d) >= 1.f / static_cast<float>(n)) return static_cast<float>(RoundHalfEven(p * last)) / last;
    const int start = RoundHalfEven(s * last);
    int target = start;
    if (d > 0)
        target = start + 1;
    else if (d < 0)
        target = start - 1;
    else if (rightHalf) {
        // An unmoved finger is a tap, which steps towards the tapped side. At the end of the row
        // it yields no target, whereas a short drag past the end is clamped back to the end card.
        target = start + 1;
        if (target > n - 1) return std::nullopt;
    } else {
        target = start - 1;
        if (target < 0) return std::nullopt;
    }
    return std::clamp(static_cast<float>(target) / last, 0.f, 1.f);
}

void RanksScreenNew::describe(engine::Fields& fields) {
    BaseDialogController::describe(fields);
    fields.add("_itemTemplate", _itemTemplate);
    fields.add("_dummyTemplate", _dummyTemplate);
    fields.add("_container", _container);
    fields.add("_scrollView", _scrollView);
    fields.add("_rankUpItem", _rankUpItem);
    fields.add("_listGroup", _listGroup);
    fields.add("_rankUpGroup", _rankUpGroup);
    fields.add("_closeButton", _closeButton);
    fields.add("sizeCoef", sizeCoef);
}

float RanksScreenNew::ScrollPosition() const { return _scrollView ? _scrollView->normalizedPosition().x : 0.f; }

void RanksScreenNew::SetScrollPosition(float position) {
    if (!_scrollView) return;
    _scrollView->setNormalizedPosition({position, _scrollView->normalizedPosition().y});
}

// The list is drawn and made transparent here, so the jump to the player's rank in PlaceOnRank is
// not seen. Both subscriptions stand before the rank-up starts, so its end notification finds its
// handler.
void RanksScreenNew::onAppInitialized() {
    BaseDialogController::onAppInitialized();
    if (_closeButton) _closeButton->onClick.add(*this, [this] { OnCloseButtonClick(); });
    subscribe(NotificationType::RankUpAnimationEnd, &RanksScreenNew::OnRankUpAnimationEndHandler);
    subscribe(NotificationType::RankScreenDisableScroll, &RanksScreenNew::OnRankScreenDisableScroll);
    DrawList();
    if (_rankUpGroup) _rankUpGroup->setAlpha(0);
    if (_rankUpItem) _rankUpItem->gameObject().setActive(false);

    const int oldRank = _playerDataService->OldRank;
    // An OldRank of -1, which onDestroy leaves behind, means no promotion is waiting. With OldRank
    // 4 and rank 5 the sequence plays; with -1 and rank 5 the list simply appears.
    const bool promoted = oldRank >= 0 && _playerDataService->Rank() > oldRank;
    if (_listGroup) _listGroup->setAlpha(0);
    if (promoted) {
        if (_rankUpGroup) engine::tweens::Fade(*_rankUpGroup, 1, kRankUpFadeIn);
        ShowDrawRankUp();
    }
    // After a promotion the row is placed too but stays at alpha 0 until
    // OnRankUpAnimationEndHandler reveals it.
    startRoutine(PlaceOnRank(promoted ? 0.f : 1.f), "PlaceOnRank");
}

// Rebuilds the row from nothing: the container's present children are destroyed and the card
// references dropped first. Cards are added in rank order because PlaceOnRank and ShowRankInfo use
// a rank as an index into _items.
void RanksScreenNew::DrawList() {
    if (!_container) return;
    for (engine::GameObject* child : _container->gameObject().children()) child->destroy();
    _items.clear();
    _rankCount = _data->game->playerRankTable->Count();
    auto spacer = [this] {
        if (!_dummyTemplate) return;
        engine::GameObject& made = _dummyTemplate->instantiate(world(), &_container->gameObject());
        if (auto* rect = made.getComponent<engine::RectTransform>()) SetItemSize(*rect, true);
    };
    // The spacers at both ends give the first and last cards room to reach the middle of the
    // screen.
    spacer();
    for (int rank = 0; rank < _rankCount && _itemTemplate; ++rank) {
        engine::GameObject& made = _itemTemplate->instantiate(world(), &_container->gameObject());
        auto* item = made.getComponent<RankListItem>();
        if (auto* rect = made.getComponent<engine::RectTransform>()) SetItemSize(*rect, false);
        if (!item) continue;
        item->InitData(rank);
        _items.emplace_back(item);
    }
    spacer();
}

// With the default sizeCoef of 3.5 and a root 1000 wide, a spacer takes about 286 and a card 1000
// / 2.35, about 426. The first card's centre then lies near 286 + 213 = 499, almost the middle.
// sizeCoef has to stay above 0 and below kCardDivisorSum, or one of the divisors is no longer
// positive.
void RanksScreenNew::SetItemSize(engine::RectTransform& item, bool isDummy) {
    const float width = _dialogsService->DialogsRootSize().x;
    item.setSize(0, isDummy ? width / sizeCoef : width / (kCardDivisorSum - sizeCoef));
}

void RanksScreenNew::ShowDrawRankUp() {
    _musicService->PlayMusic(framework::Sounds::MusicFXRankUp, /*loop=*/false, /*isMain=*/false, 1);
    _rankUpRunning = true;
    if (_rankUpItem) {
        _rankUpItem->gameObject().setActive(true);
        _rankUpItem->ShowRankUp();
    }
}

engine::Routine RanksScreenNew::PlaceOnRank(float listAlpha) {
    co_await engine::nextFrame();
    if (_listGroup) _listGroup->setAlpha(listAlpha);
    // The listeners hold a Ref and test it, so a call that comes after the screen has gone does
    // nothing. Registering them here keeps touches out until the first frame has passed.
    _fingerUpHandle = engine::Input::onFingerUp(
        [self = engine::Ref<RanksScreenNew>(this)](const engine::Finger& finger) {
            if (self) self->OnFingerUp(finger);
        },
        &gameObject());
    _fingerDownHandle = engine::Input::onFingerDown(
        [self = engine::Ref<RanksScreenNew>(this)](const engine::Finger& finger) {
            if (self) self->OnFingerDown(finger);
        },
        &gameObject());
    const int rank = _playerDataService->Rank();
    // Rank 3 of 11 gives 3 / 10 = 0.3. A single rank is left where it is, since the divisor would
    // be 0.
    if (_rankCount > 1) SetScrollPosition(static_cast<float>(rank) / static_cast<float>(_rankCount - 1));
    if (rank >= 0 && rank < static_cast<int>(_items.size())) _currentItem = _items[static_cast<std::size_t>(rank)];
    HideRankInfo();
    if (_currentItem) _currentItem->ShowInfo();
    // Opens update, which must not compare positions before the row has been placed.
    _initialized = true;
}

// Hides the current card's information at the first movement after a landing, then clears
// _fingerDown so that this happens once per touch.
void RanksScreenNew::update() {
    if (!_initialized || !_fingerDown) return;
    if (ScrollPosition() != _fingerDownPosition) {
        if (_currentItem) _currentItem->HideInfo();
        _fingerDown = false;
    }
}

void RanksScreenNew::OnFingerDown(const engine::Finger& finger) {
    (void)finger;
    if (_scrollDisabled || _rankUpRunning) return;
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    _fingerDownPosition = ScrollPosition();
    _fingerDown = true;
}

// Turns a lift into a snap, unless a trophy caught the touch, another dialog lies on top or the
// rank-up is running.
void RanksScreenNew::OnFingerUp(const engine::Finger& finger) {
    if (_scrollDisabled) {
        // The lift that ends a touch on a trophy just gives scrolling back; going on would take
        // that tap for a step to a neighbouring card.
        if (_scrollView) _scrollView->setEnabled(true);
        _scrollDisabled = false;
        return;
    }
    if (_dialogsService->GetLastDialog() != this || _rankUpRunning) return;
    _fingerDown = false;
    const bool rightHalf = finger.screenPosition.x > static_cast<float>(engine::Screen::width() / 2);
    const std::optional<float> target = SnapTarget(ScrollPosition(), _fingerDownPosition, _rankCount, rightHalf);
    if (!target) return;
    // An earlier snap is killed and the view stopped before the new tween starts, as they would
    // all move the same scroll position.
    if (_snapTween) _snapTween->kill();
    HideRankInfo();
    if (_scrollView) _scrollView->stop();
    _snapTween = engine::tweens::Value(gameObject(), ScrollPosition(), *target, kSnapDuration,
                                       [self = engine::Ref<RanksScreenNew>(this)](float value) {
                                           if (self) self->SetScrollPosition(value);
                                       });
    _snapTween->onComplete([self = engine::Ref<RanksScreenNew>(this)] {
        if (self) self->ShowRankInfo();
    });
}

// Derives the card from where the row really stands: with 11 ranks, 0.52 gives 5. The clamp keeps
// a position beyond either end on a real rank, and all cards are hidden first so that one alone
// shows its information.
void RanksScreenNew::ShowRankInfo() {
    if (_rankCount < 1) return;
    const int index = std::clamp(RoundHalfEven(ScrollPosition() * static_cast<float>(_rankCount - 1)), 0, _rankCount - 1);
    if (index < static_cast<int>(_items.size())) _currentItem = _items[static_cast<std::size_t>(index)];
    HideRankInfo();
    if (_currentItem) _currentItem->ShowInfo();
}

void RanksScreenNew::HideRankInfo() {
    for (engine::Ref<RankListItem>& item : _items)
        if (item) item->HideInfoInstant();
}

void RanksScreenNew::OnCloseButtonClick() {
    _soundService->PlaySound(framework::Sounds::UITap, false, true);
    startRoutine(close(false), "close");
}

void RanksScreenNew::OnRankScreenDisableScroll(NotificationType, const framework::NotificationParams&) {
    if (_scrollView) _scrollView->setEnabled(false);
    _scrollDisabled = true;
}

// Ends what ShowDrawRankUp began: the row becomes visible, the newly reached card fades in with
// its trophy and the others without, and touches are accepted again once _rankUpRunning is
// cleared.
void RanksScreenNew::OnRankUpAnimationEndHandler(NotificationType, const framework::NotificationParams&) {
    if (_listGroup) _listGroup->setAlpha(1);
    if (_rankUpItem) _rankUpItem->gameObject().setActive(false);
    const int rank = _playerDataService->Rank();
    for (engine::Ref<RankListItem>& item : _items) {
        if (!item) continue;
        if (item->Rank() == rank)
            item->ShowTrophyWithFade();
        else
            item->ShowWithFade();
    }
    _rankUpRunning = false;
}

void RanksScreenNew::onClosedInternal() {
    BaseDialogController::onClosedInternal();
    const data::UserDBManager* user = _data->user;
    // The tutorial goes on by itself once the screen has gone; outside it the battle tab takes its sequence up.
    const bool tutorialRuns = user && user->user && user->user->Current().completeTutorialStages < 4;
    // Without user data the tutorial counts as not running, so the notification is sent.
    if (!tutorialRuns) dispatch(NotificationType::TryShowChestFlyAnimation);
}

void RanksScreenNew::onDestroy() {
    if (_fingerDownHandle) engine::Input::removeListener(_fingerDownHandle);
    if (_fingerUpHandle) engine::Input::removeListener(_fingerUpHandle);
    _fingerDownHandle = _fingerUpHandle = 0;
    if (_snapTween) _snapTween->kill();
    // Both marks are used up by this visit: the reset OldRank keeps the same promotion from
    // playing at the next opening, and NewTrophy is what a result road sets in
    // TrophyRoadView::DrawTrophies.
    _playerDataService->OldRank = -1;
    _playerDataService->NewTrophy = false;
    BaseDialogController::onDestroy();
}

}  // namespace ui::progression
