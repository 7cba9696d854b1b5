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
    return true;
}

bool HandlerSet::remove(const NotificationHandler& handler) {
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        if (_slots[i] && *_slots[i] == handler) {
            _slots[i].reset();
            _free.push_back(i);
            --_count;
            return true;
        }
    }
    return false;
}

std::vector<NotificationHandler> HandlerSet::snapshot() const {
    std::vector<NotificationHandler> copy;
    copy.reserve(_count);
    for (const auto& slot : _slots)
        if (slot) copy.push_back(*slot);
    return copy;
}

void HandlerSet::copyTo(std::vector<NotificationHandler>& out) const {
    out.clear();
    for (const auto& slot : _slots)
        if (slot) out.push_back(*slot);
}

void NotificationDispatcher::subscribe(NotificationType type, const NotificationHandler& handler) {
    _subscriptions[type].add(handler);
}

void NotificationDispatcher::unsubscribe(NotificationType type, const NotificationHandler& handler) {
    auto it = _subscriptions.find(type);
    if (it != _subscriptions.end()) it->second.remove(handler);
}

void NotificationDispatcher::dispatch(NotificationType type, const NotificationParams& params) {
    auto it = _subscriptions.find(type);
    if (it == _subscriptions.end()) return;
    // Handlers may subscribe and unsubscribe during the delivery, and dispatch in turn; it goes to those subscribed
    // when it began.
    if (_depth == _deliveries.size()) _deliveries.emplace_back();
    std::vector<NotificationHandler>& handlers = _deliveries[_depth];
    it->second.copyTo(handlers);
    struct Depth {
        std::size_t& depth;
        explicit Depth(std::size_t& d) : depth(d) { ++depth; }
        ~Depth() { --depth; }
    } nested(_depth);
    for (const NotificationHandler& handler : handlers) handler(type, params);
}

std::size_t NotificationDispatcher::subscriberCount(NotificationType type) const {
    auto it = _subscriptions.find(type);
    return it == _subscriptions.end() ? 0 : it->second.size();
}

}  // namespace framework
