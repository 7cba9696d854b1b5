/*
 * Runs a service through its states: initialize stores the bus and makes it Ready, then Run makes
 * it Running and subscribes the observed notifications. Without a bus the states still change, but
 * nothing is subscribed or sent.
 */
#include "framework/core/Service.h"

namespace framework {

void Service::initialize(INotificationDispatcher* notificationDispatcher) {
    _notificationsDispatcher = notificationDispatcher;
    setStatus(ServiceStatus::Ready);
}

void Service::Run() {
    setStatus(ServiceStatus::Running);
    const auto observed = observedNotifications();
    if (!observed || !_notificationsDispatcher) return;
    // A handler equals another with the same receiver and operation, so onDestroy can build it
    // anew to unsubscribe instead of storing it.
    for (NotificationType type : *observed)
        _notificationsDispatcher->subscribe(type, NotificationHandler(this, &Service::handleObserved));
}

void Service::onDestroy() {
    const auto observed = observedNotifications();
    if (!observed || !_notificationsDispatcher || _status != ServiceStatus::Running) return;
    for (NotificationType type : *observed)
        _notificationsDispatcher->unsubscribe(type, NotificationHandler(this, &Service::handleObserved));
}

engine::Routine Service::waitForStatus(ServiceStatus status) {
    // The match is exact: a wait for Ready that begins when the service is already Running does
    // not end while it stays so.
    while (_status != status) {
        engine::Log::info("Waiting");
        co_await engine::nextFrame();
    }
}

void Service::notify(NotificationType type, const NotificationParams& params) {
    if (_notificationsDispatcher) _notificationsDispatcher->dispatch(type, params);
}

void Service::subscribe(NotificationType type, const NotificationHandler& handler) {
    if (_notificationsDispatcher) _notificationsDispatcher->subscribe(type, handler);
}

}  // namespace framework
