#include "framework/core/NotificationDispatcher.h"

#include <algorithm>

namespace framework {

bool HandlerSet::contains(const NotificationHandler& handler) const {
    return std::any_of(_slots.begin(), _slots.end(), [&](const auto& slot) { return slot && *slot == handler; });
}

bool HandlerSet::add(const NotificationHandler& handler) {
    if (contains(handler)) return false;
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
    auto ordered = std::make_shared<HandlerList>();
    ordered->handlers.reserve(_count);
    ordered->heeded.reserve(_count);
    for (const auto& slot : _slots) {
        if (!slot) continue;
        ordered->handlers.push_back(*slot);
        ordered->heeded.push_back(slot->about());
    }
    _ordered = std::move(ordered);
}

void NotificationDispatcher::subscribe(NotificationType type, const NotificationHandler& handler) {
    _subscriptions[type].add(handler);
}

void NotificationDispatcher::unsubscribe(NotificationType type, const NotificationHandler& handler) {
    auto it = _subscriptions.find(type);
    if (it != _subscriptions.end()) it->second.remove(handler);
}

void NotificationDispatcher::dispatch(NotificationType type, const NotificationParams& params) {
    dispatchAbout(type, nullptr, params);
}

void NotificationDispatcher::dispatchAbout(NotificationType type, const void* about, const NotificationParams& params) {
    auto it = _subscriptions.find(type);
    if (it == _subscriptions.end()) return;
    // Handlers may subscribe and unsubscribe during the delivery, and dispatch in turn; it goes to those subscribed
    // when it began, whose list it holds until it ends.
    const std::shared_ptr<const HandlerList> list = it->second.ordered();
    for (std::size_t i = 0; i < list->handlers.size(); ++i)
        if (NotificationHandler::Heeds(list->heeded[i], about)) list->handlers[i](type, params);
}

std::size_t NotificationDispatcher::subscriberCount(NotificationType type) const {
    auto it = _subscriptions.find(type);
    return it == _subscriptions.end() ? 0 : it->second.size();
}

}  // namespace framework
