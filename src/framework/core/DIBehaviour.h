#pragma once

#include "engine/core/Component.h"
#include "framework/core/Injection.h"
#include "framework/core/NotificationDispatcher.h"

#include <memory>
#include <unordered_map>

namespace framework {

/// Base of the game's scene behaviours: injected when it wakes, then given onAppInitialized; it subscribes through
/// its own table, so that everything it subscribed leaves the bus when it is destroyed.
class DIBehaviour : public engine::Component, public Injectable {
public:
    /// Waits a frame at a time until the wake step has finished.
    engine::Routine waitForStarted();
    bool started() const { return _started; }

    void subscribe(NotificationType type, const NotificationHandler& handler);
    void unsubscribe(NotificationType type, const NotificationHandler& handler);
    void dispatch(NotificationType type, const NotificationParams& params = {});
    /// Dispatches a notice about `about`, which the handlers that heed only another object never hear.
    void dispatchAbout(NotificationType type, const void* about, const NotificationParams& params);
    /// Dispatches {this behaviour's object, `value`} through the list that `kept` holds from the last such notice,
    /// refilling only the value: a notice sent every frame or step would otherwise cost two allocations each time.
    /// It is a notice about that object, which the handlers subscribed with subscribeAbout for another never hear.
    void dispatchKept(NotificationType type, NotificationParams& kept, float value);

    /// subscribe(type, &MyScreen::OnShow) for a handler of this object.
    template <class T>
    void subscribe(NotificationType type, void (T::*operation)(NotificationType, const NotificationParams&)) {
        subscribe(type, NotificationHandler(static_cast<T*>(this), operation));
    }
    /// subscribe for a handler that ignores the notices about any object but this behaviour's own, so that those
    /// dispatched about another with dispatchKept pass it by. Unsubscribing it is as for any other.
    template <class T>
    void subscribeAbout(NotificationType type, void (T::*operation)(NotificationType, const NotificationParams&)) {
        subscribe(type, NotificationHandler(static_cast<T*>(this), operation).onlyAbout(&gameObject()));
    }
    template <class T>
    void unsubscribe(NotificationType type, void (T::*operation)(NotificationType, const NotificationParams&)) {
        unsubscribe(type, NotificationHandler(static_cast<T*>(this), operation));
    }

protected:
    /// The place to start work, with the injected members filled.
    virtual void onAppInitialized() {}

    /// A subclass that replaces these calls them from its own.
    void awake() override;
    void onDestroy() override;

private:
    std::unique_ptr<std::unordered_map<NotificationType, HandlerSet>> _subscriptions;
    bool _started = false;
};

}  // namespace framework
