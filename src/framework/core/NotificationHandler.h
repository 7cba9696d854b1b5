#pragma once

#include "framework/core/NotificationType.h"

#include <any>
#include <array>
#include <cstring>
#include <functional>
#include <typeindex>

namespace framework {

/// The parameter of a notification: none, a boxed number or text, an object (held by Ref or shared pointer) or a
/// list of such values; its kind is a convention between the senders and the handlers of that notification type.
using NotificationParams = std::any;

/// A subscriber's handler: one operation of one object. Two handlers are the same when they call the same operation
/// on the same object, so a set holds each at most once.
///
/// A handler may also name the one object whose notices it heeds (see onlyAbout), so that a dispatch about another
/// object can pass it by without touching its receiver.
class NotificationHandler {
public:
    template <class T>
    NotificationHandler(T* receiver, void (T::*operation)(NotificationType, const NotificationParams&))
        : _receiver(receiver), _receiverType(typeid(T)), _call(&Call<T>) {
        static_assert(sizeof(operation) <= sizeof(_operation));
        std::memcpy(_operation.data(), &operation, sizeof(operation));
    }

    void operator()(NotificationType type, const NotificationParams& params) const { _call(*this, type, params); }

    bool operator==(const NotificationHandler& other) const {
        return _receiver == other._receiver && _receiverType == other._receiverType && _operation == other._operation;
    }

    const void* receiver() const { return _receiver; }

    /// This handler, telling the bus that it ignores every notice about an object other than `about`. The handler
    /// must still check what it is given: a notice dispatched without naming its object reaches it all the same.
    NotificationHandler onlyAbout(const void* about) const {
        NotificationHandler tagged = *this;
        tagged._about = about;
        return tagged;
    }
    /// The one object whose notices this handler heeds, or null when it heeds them all.
    const void* about() const { return _about; }
    /// Whether a notice about `object` (null: about no object named) may concern a handler that heeds `heeded`.
    static bool Heeds(const void* heeded, const void* object) { return !heeded || !object || heeded == object; }

private:
    // The operation is called back out of its bytes, so that a handler copies as plain values: a subscription set
    // copies its handlers into a new list on every change.
    template <class T>
    static void Call(const NotificationHandler& handler, NotificationType type, const NotificationParams& params) {
        void (T::*operation)(NotificationType, const NotificationParams&);
        std::memcpy(&operation, handler._operation.data(), sizeof(operation));
        (static_cast<T*>(const_cast<void*>(handler._receiver))->*operation)(type, params);
    }

    const void* _receiver;
    std::type_index _receiverType;
    std::array<unsigned char, 2 * sizeof(void*)> _operation{};
    void (*_call)(const NotificationHandler&, NotificationType, const NotificationParams&);
    const void* _about = nullptr;  ///< Compared, never followed; not part of the handler's identity.
};

/// Subscribing to, unsubscribing from and dispatching on the notification bus.
class INotificationDispatcher {
public:
    virtual ~INotificationDispatcher() = default;
    virtual void subscribe(NotificationType type, const NotificationHandler& handler) = 0;
    virtual void unsubscribe(NotificationType type, const NotificationHandler& handler) = 0;
    virtual void dispatch(NotificationType type, const NotificationParams& params = {}) = 0;
    /// Dispatches a notice about the object `about`: as dispatch, except that the handlers that heed only another
    /// object, which would ignore it, are not called.
    virtual void dispatchAbout(NotificationType type, const void* about, const NotificationParams& params) = 0;
};

/// Reads a parameter as a T; throws std::bad_any_cast naming nothing more when it is not one.
template <class T>
const T& ParamAs(const NotificationParams& params) {
    return std::any_cast<const T&>(params);
}

/// A parameter as a T, or null when it is none or another kind.
template <class T>
const T* ParamIf(const NotificationParams& params) {
    return std::any_cast<T>(&params);
}

}  // namespace framework
