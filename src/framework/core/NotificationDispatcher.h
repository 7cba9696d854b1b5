#pragma once

#include "framework/core/NotificationHandler.h"

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace framework {

/// The handlers of a set at one moment, in set order, and beside them the object each heeds alone (null for any):
/// a notice about one tank passes by the handlers of the others reading one short row, not their handlers.
struct HandlerList {
    std::vector<NotificationHandler> handlers;
    std::vector<const void*> heeded;
};

/// An ordered set of handlers: in order of subscription, except that a handler added after removals takes the
/// place freed by the most recent removal.
class HandlerSet {
public:
    /// Marks a delivery from this set under way while it lives: a change to the set made meanwhile leaves in place
    /// the list the delivery reads, until the last delivery under way ends.
    class Walk {
    public:
        explicit Walk(HandlerSet& set) : _set(set) { ++_set._walks; }
        ~Walk() {
            if (--_set._walks == 0 && !_set._retired.empty()) _set._retired.clear();
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        HandlerSet& _set;
    };

    HandlerSet() : _ordered(std::make_unique<const HandlerList>()) {}

    /// False when the handler was already there.
    bool add(const NotificationHandler& handler);
    /// False when the handler was not there.
    bool remove(const NotificationHandler& handler);
    bool contains(const NotificationHandler& handler) const;
    std::vector<NotificationHandler> snapshot() const { return _ordered->handlers; }
    /// The handlers in set order. The list never changes: adding or removing makes a new one. A holder of this one
    /// may keep it only for as long as a Walk of the set lives.
    const HandlerList& ordered() const { return *_ordered; }
    bool empty() const { return _count == 0; }
    std::size_t size() const { return _count; }

private:
    void reorder();

    // What a dispatch reads and writes comes first, so that it finds it in the set's first cache line. The list is
    // made again on each change, which is rare, so that a dispatch, which is frequent, copies no handlers; and a
    // delivery guards the list it reads with a count here, where holding a shared handle to it cost each notice
    // an atomic increment and decrement on another cache line.
    std::unique_ptr<const HandlerList> _ordered;
    std::size_t _count = 0;
    std::size_t _walks = 0;                                    ///< Deliveries under way, nested ones included.
    std::vector<std::unique_ptr<const HandlerList>> _retired;  ///< Lists replaced while a delivery read them.
    std::vector<std::optional<NotificationHandler>> _slots;
    std::vector<std::size_t> _free;
};

/// The application's one notification bus. Delivery is synchronous: every handler subscribed at the moment of the
/// dispatch is called, in set order, with the parameter unchanged. An exception from a handler stops the delivery
/// and reaches the sender.
class NotificationDispatcher final : public INotificationDispatcher {
public:
    void subscribe(NotificationType type, const NotificationHandler& handler) override;
    void unsubscribe(NotificationType type, const NotificationHandler& handler) override;
    void dispatch(NotificationType type, const NotificationParams& params = {}) override;
    void dispatchAbout(NotificationType type, const void* about, const NotificationParams& params) override;

    std::size_t subscriberCount(NotificationType type) const;

private:
    /// The set of `type`, or null for a number that names no notification type.
    HandlerSet* setOf(NotificationType type);
    const HandlerSet* setOf(NotificationType type) const;

    // One set for each type, at its number: a dispatch finds its handlers by an index, where a hash table kept
    // them in nodes scattered over the heap, two cold cache lines for each of the guns' notices every frame.
    std::array<HandlerSet, kNotificationTypeCount> _subscriptions;
};

}  // namespace framework
