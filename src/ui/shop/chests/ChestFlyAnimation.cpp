/*
 * Plays the arrival of a battle chest and makes sure it ends up in its slot. StartCaseFlyAnimation
 * takes the parked reward and plays the clip, whose StartFly message launches three tweens; the
 * end of the scale tween calls EndFlyAnimation, which stores the chest if needed, clears the
 * parked reward and hides the object after a delay. _animationPlay spans all of this and is what
 * callers wait on. A start requested before the component woke is remembered and carried out in
 * onAppInitialized.
 */
#include "ui/shop/chests/ChestFlyAnimation.h"

#include "data/gamedb/ChestTables.h"
#include "data/userdb/UserDBManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/shop/chests/ChestRewards.h"
#include "ui/shop/chests/LobbyBoxItem.h"

namespace ui::chests {

using framework::NotificationType;

TL_COMPONENT(ChestFlyAnimation);

void ChestFlyAnimation::describe(engine::Fields& fields) {
    fields.add("_chestImage", _chestImage);
    fields.add("_content", _content);
    fields.add("_animation", _animation);
    fields.add("_flyDuration", _flyDuration);
    fields.add("_startScale", _startScale);
    fields.add("_xEasing", _xEasing);
    fields.add("_yEasing", _yEasing);
    fields.add("_scaleEasing", _scaleEasing);
    fields.add("_hideDelay", _hideDelay);
}

void ChestFlyAnimation::onAppInitialized() {
    // Set before the pending start, which would otherwise only be parked again.
    _woken = true;
    // Started by its tab before it woke, it flies now instead of hiding.
    if (_pendingStart) {
        _pendingStart = false;
        StartCaseFlyAnimation(_boxItems);
        // The start may have found no chest, or may have landed already; then the object is hidden
        // as usual.
        if (_animationPlay) return;
    }
    if (_animation) _animation->stop();
    gameObject().setActive(false);
}

void ChestFlyAnimation::onMessage(std::string_view message, const std::any& argument) {
    (void)argument;
    if (message == "StartFly") StartFly();
}

void ChestFlyAnimation::StartCaseFlyAnimation(const std::vector<engine::Ref<LobbyBoxItem>>& boxItems) {
    if (!_woken) {
        _boxItems = boxItems;
        // An object that is switched off at this moment is not marked, so it simply hides when it
        // wakes later.
        _pendingStart = gameObject().activeSelf();
        return;
    }
    data::ChestRecord* chest = _playerDataService->BattleChestReward;
    // A slot of -1 means nothing is parked; EndFlyAnimation puts that value back after each
    // landing.
    const int slot = _playerDataService->BattleChestRewardSlot;
    // With every slot full the result screen has said so; nothing flies.
    if (!chest || slot < 0 || slot >= static_cast<int>(boxItems.size()) || !boxItems[static_cast<std::size_t>(slot)]) return;
    _boxItems = std::vector<engine::Ref<LobbyBoxItem>>(boxItems);
    _chestRecord = chest;
    _freeSlot = slot;
    // A hide still pending from the previous landing is dropped before the object is shown again.
    if (_hideCall) _hideCall->kill();
    gameObject().setActive(true);
    // Must be set before StartFly, which does nothing without it.
    _animationPlay = true;
    // Until it lands, the slot shows empty.
    _boxItems[static_cast<std::size_t>(slot)]->SetChest(0);
    if (_chestImage) {
        _chestImage->setSprite(ChestResourcePath(*chest));
        _chestImage->gameObject().setActive(true);
    }
    if (_content) {
        // The last flight left the content over a slot at scale 1; it has to start again from the
        // middle at full start scale.
        _content->transform().setLocalPosition(engine::vec3(0));
        _content->transform().setLocalScale(engine::vec3(_startScale));
    }
    _soundService->PlaySound(framework::Sounds::UIStartFlyChest, false, true);
    // Without its clip the chest leaves at once.
    if (!_animation || !_animation->play(kClip)) StartFly();
}

void ChestFlyAnimation::StartFly() {
    // _xTween is held until the landing, so a repeated message during the same flight does not
    // launch it twice.
    if (!_animationPlay || !_content || _xTween) return;
    LobbyBoxItem* target = _boxItems[static_cast<std::size_t>(_freeSlot)].getOrNull();
    engine::Image* landing = target ? target->CaseImage() : nullptr;
    // With no image to aim at, the chest lands at once, so it is still stored and the waiting
    // callers are released.
    if (!landing) return EndFlyAnimation();
    const engine::vec3 to = landing->gameObject().transform().position();
    engine::GameObject& content = *_content;
    // Separate easings per axis bend the path. With the defaults, halfway through the time x has
    // covered 87.5% of its way and y only 12.5%, so the chest moves sideways first and then along
    // y.
    _xTween = engine::tweens::MoveX(content, to.x, _flyDuration);
    _xTween->setEase(_xEasing);
    _yTween = engine::tweens::MoveY(content, to.y, _flyDuration);
    _yTween->setEase(_yEasing);
    _scaleTween = engine::tweens::Scale(content, engine::vec3(1), _flyDuration);
    // All three tweens last equally long, so the end of one stands for all.
    _scaleTween->setEase(_scaleEasing).onComplete([self = engine::Ref<ChestFlyAnimation>(this)] {
        if (self) self->EndFlyAnimation();
    });
}

void ChestFlyAnimation::EndFlyAnimation() {
    // Resetting the handles also reopens StartFly for the next flight.
    for (engine::TweenHandle* tween : {&_xTween, &_yTween, &_scaleTween}) {
        if (*tween) (*tween)->kill();
        tween->reset();
    }
    if (!_animationPlay) return;
    // Cleared before the message below, so its handlers already see no flight and FlyingToSlot()
    // at -1. It also turns a second call into a no-op.
    _animationPlay = false;
    data::DataContext* context = _data.getOrNull();
    if (_chestRecord && context && context->user && context->user->WasInited()) {
        data::UserTable& users = *context->user->user;
        // The settlement stored the chest already; only an empty slot takes it here, so it is never there twice.
        if (users.GetChestInSlot(_freeSlot) == 0) users.SetChestToSlot(_freeSlot, _chestRecord->id);
    }
    dispatch(NotificationType::UpdateCaseSlots);
    if (_chestImage) _chestImage->gameObject().setActive(false);
    // Taking the reward off the player service keeps a later StartCaseFlyAnimation from flying the
    // same chest again.
    _playerDataService->BattleChestReward = nullptr;
    _playerDataService->BattleChestRewardSlot = -1;
    _chestRecord = nullptr;
    _soundService->PlaySound(framework::Sounds::UIEndFlyChest, false, true);
    _hideCall = engine::tweens::DelayedCall(*this, _hideDelay, [self = engine::Ref<ChestFlyAnimation>(this)] {
        // A new flight may have begun during the delay, so the flag is checked again before
        // hiding.
        if (self && !self->_animationPlay) self->gameObject().setActive(false);
    });
}

// Finishes without waiting a frame when no flight runs.
engine::Routine ChestFlyAnimation::WaitForComplete() {
    // The tab may go while its caller waits.
    const engine::Ref<ChestFlyAnimation> self(this);
    while (self && self->_animationPlay) co_await engine::nextFrame();
}

void ChestFlyAnimation::onDestroy() {
    // Leaving the lobby during the flight still lands the chest.
    if (_animationPlay) EndFlyAnimation();
    // The base teardown comes last, because the landing still uses the injected services.
    DIBehaviour::onDestroy();
}

}  // namespace ui::chests
