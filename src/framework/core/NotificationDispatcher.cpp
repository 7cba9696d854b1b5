/*
 * Delivers notices synchronously to the handlers subscribed for their type. A HandlerSet keeps its
 * handlers in slots, and each change builds a fresh list from them, which dispatches read. Since a
 * handler may change the set while it is being called, a Walk counts the deliveries under way and
 * replaced lists are kept until that count returns to zero.
 */
#include "framework/core/NotificationDispatcher.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace framework {

bool HandlerSet::contains(const NotificationHandler& handler) const {
    return std::any_of(_slots.begin(), _slots.end(), [&](const auto& slot) { return slot && *slot == handler; });
}

bool HandlerSet::add(const NotificationHandler& handler) {
    if (contains(handler)) return false;
    // With A, B and C in slots 0 to 2, removing A and then C leaves 2 on top of the free list: D
    // added next takes slot 2 and E slot 0, so the order becomes E, B, D.
    if (!_free.empty()) {
        _slots[_free.back()] = handler;
        _free.pop_back();
    } else {
        _slots.emplace_back(handler);
    }
    ++_count;
    reorder();
    return true;
}

bool HandlerSet::remove(const NotificationHandler& handler) {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i] && *_slots[i] == handler) {
            _slots[i].reset();
            _free.push_back(i);
            --_count;
            reorder();
            return true;
        }
    }
    return false;
}

void HandlerSet::reorder() {
    auto ordered = std::make_unique<HandlerList>();
    ordered->handlers.reserve(_count);
    ordered->heeded.reserve(_count);
    for (const auto& slot : _slots) {
        if (!slot) continue;
        ordered->handlers.push_back(*slot);
        ordered->heeded.push_back(slot->about());
    }
    // A delivery under way holds a reference into the old list, so it is set aside rather than
    // freed; with no walk, the assignment below destroys it.
    if (_walks > 0) _retired.push_back(std::move(_ordered));
    _ordered = std::move(ordered);
}

HandlerSet* NotificationDispatcher::setOf(NotificationType type) {
    return const_cast<HandlerSet*>(std::as_const(*this).setOf(type));
}

const HandlerSet* NotificationDispatcher::setOf(NotificationType type) const {
    // A negative number would turn into a huge index here, so the single upper bound check covers
    // it as well.
    const auto index = static_cast<std::size_t>(type);
    return index < _subscriptions.size() ? &_subscriptions[index] : nullptr;
}

void NotificationDispatcher::subscribe(NotificationType type, const NotificationHandler& handler) {
    HandlerSet* set = setOf(type);
    if (!set) throw std::out_of_range(fmt::format("no notification type {}", static_cast<int>(type)));
    set->add(handler);
}

void NotificationDispatcher::unsubscribe(NotificationType type, const NotificationHandler& handler) {
    if (HandlerSet* set = setOf(type)) set->remove(handler);
}

void NotificationDispatcher::dispatch(NotificationType type, const NotificationParams& params) {
    dispatchAbout(type, nullptr, params);
}

void NotificationDispatcher::dispatchAbout(NotificationType type, const void* about, const NotificationParams& params) {
    HandlerSet* set = setOf(type);
    if (!set || set->empty()) return;
    // Handlers may subscribe and unsubscribe during the delivery, and dispatch in turn; it goes to those subscribed
    // when it began, whose list the walk keeps until it ends.
    const HandlerSet::Walk walk(*set);
    const HandlerList& list = set->ordered();
    for (std::size_t i = 0; i < list.handlers.size(); ++i)
        if (NotificationHandler::Heeds(list.heeded[i], about)) list.handlers[i](type, params);
}

std::size_t NotificationDispatcher::subscriberCount(NotificationType type) const {
    const HandlerSet* set = setOf(type);
    return set ? set->size() : 0;
}

}  // namespace framework
