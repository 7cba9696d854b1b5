#pragma once

#include "framework/core/NotificationHandler.h"

#include <deque>
#include <optional>
#include <unordered_map>
#include <vector>

namespace framework {

/// An ordered set of handlers: in order of subscription, except that a handler added after removals takes the
/// place freed by the most recent removal.
class HandlerSet {
public:
    /// False when the handler was already there.
    bool add(const NotificationHandler& handler);
    /// False when the handler was not there.
    bool remove(const NotificationHandler& handler);
    bool contains(const NotificationHandler& handler) const;
    std::vector<NotificationHandler> snapshot() const;
    /// Replaces what `out` holds with the handlers in set order, reusing its room.
    void copyTo(std::vector<NotificationHandler>& out) const;
    bool empty() const { return _count == 0; }
    std::size_t size() const { return _count; }

private:
    std::vector<std::optional<NotificationHandler>> _slots;
    std::vector<std::size_t> _free;
    std::size_t _count = 0;
};

/// The application's one notification bus. Delivery is synchronous: every handler subscribed at the moment of the
/// dispatch is called, in set order, with the parameter unchanged. An exception from a handler stops the delivery
/// and reaches the sender.
class NotificationDispatcher final : public INotificationDispatcher {
public:
    void subscribe(NotificationType type, const NotificationHandler& handler) override;
    void unsubscribe(NotificationType type, const NotificationHandler& handler) override;
    void dispatch(NotificationType type, const NotificationParams& params = {}) override;

    std::size_t subscriberCount(NotificationType type) const;

private:
    std::unordered_map<NotificationType, HandlerSet> _subscriptions;
    // The handlers of each delivery under way, one list for each depth of dispatches made from handlers, kept
    // between deliveries so that a dispatch allocates nothing once the lists have grown to fit. A deque, as a
    // deeper delivery adding a list must not move the lists of those it interrupted.
    std::deque<std::vector<NotificationHandler>> _deliveries;
    std::size_t _depth = 0;
};

}  // namespace framework
