/*
 * Drives a group of services through their start-up as one unit. initialize and run pass the step
 * to each service, then start a routine that raises the subsystem's own status once the services
 * have reached theirs. Callers therefore should not expect the new status as soon as these calls
 * return.
 */
#include "framework/core/Subsystem.h"

namespace framework {

bool ServicesHaveStatus(const std::vector<IService*>& services, ServiceStatus status) {
    // An empty list counts as having any status, since no service contradicts it.
    for (const IService* s : services)
        if (s->getStatus() != status) return false;
    return true;
}

bool SubsystemsHaveStatus(const std::vector<ISubsystem*>& subsystems, SubsystemStatus status) {
    for (const ISubsystem* s : subsystems)
        if (s->getStatus() != status) return false;
    return true;
}

void Subsystem::start() {
    // Set before the hook, so that a status additionalStart sets itself is not overwritten.
    setStatus(SubsystemStatus::NotReady);
    additionalStart();
}

void Subsystem::initialize(INotificationDispatcher* notificationsDispatcher) {
    _notificationDispatcher = notificationsDispatcher;
    // The loop walks a copy, so a service that alters _services during its call cannot upset the
    // iteration.
    const auto services = _services;
    for (IService* s : services) s->initialize(notificationsDispatcher);
    startRoutine(waitForServicesStatus(ServiceStatus::Ready, SubsystemStatus::Ready), "waitForServicesStatus");
}

void Subsystem::run() {
    const auto services = _services;
    for (IService* s : services) s->Run();
    startRoutine(waitForServicesStatus(ServiceStatus::Running, SubsystemStatus::Running), "waitForServicesStatus");
}

void Subsystem::pause(bool paused) {
    _isPaused = paused;
    const auto services = _services;
    for (IService* s : services) s->pause(paused);
}

void Subsystem::dispatch(NotificationType type, const NotificationParams& params) {
    if (_notificationDispatcher) _notificationDispatcher->dispatch(type, params);
}

engine::Routine Subsystem::waitForServicesStatus(ServiceStatus awaited, SubsystemStatus then) {
    const VerifyServiceStatus reached(_services, awaited);
    co_await reached;
    setStatus(then);
}

}  // namespace framework
