/*
 * Shows banner texts one at a time from a queue: Show appends an entry and plays it if it is
 * alone, and the animation's end message removes the front entry, calls its callback, then plays
 * the next entry or hides the object.
 */
#include "ui/battle/hud/PlayerAnimatedNotification.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace ui {

TL_COMPONENT(PlayerAnimatedNotification);

void PlayerAnimatedNotification::describe(engine::Fields& fields) {
    fields.add("anim", anim);
    fields.add("_notificationText", _notificationText);
    fields.add("centerObject", _centerObject);
}

void PlayerAnimatedNotification::SetMessageText(const std::string& text) {
    if (_notificationText) _notificationText->setText(text);
}

void PlayerAnimatedNotification::Show(std::string text, Callback onEnd, std::any data) {
    _queue.push_back({std::move(text), std::move(onEnd), std::move(data)});
    if (_queue.size() == 1) Play(_queue.front());
}

void PlayerAnimatedNotification::Play(const Showing& showing) {
    gameObject().setActive(true);
    if (anim) anim->play();
    SetMessageText(showing.text);
}

void PlayerAnimatedNotification::OnAnimationEnd() {
    if (_queue.empty()) {
        gameObject().setActive(false);
        return;
    }
    // The ended showing leaves the queue before its callback runs, so a callback that calls Show
    // again adds behind the remaining entries and is not removed in place of the one that ended.
    Showing ended = std::move(_queue.front());
    _queue.pop_front();
    if (ended.onEnd) ended.onEnd(ended.data);
    if (_queue.empty())
        gameObject().setActive(false);
    else
        Play(_queue.front());
}

void PlayerAnimatedNotification::onMessage(std::string_view message, const std::any&) {
    if (message == "OnAnimationEnd") OnAnimationEnd();
}

}  // namespace ui
