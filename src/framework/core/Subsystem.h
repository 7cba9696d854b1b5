#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "framework/async/WaitCondition.h"
#include "framework/core/Injection.h"
#include "framework/core/Service.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace framework {

enum class SubsystemStatus : std::int32_t { Offline = 0, NotReady = 1, Ready = 2, Started = 3, Running = 4, Controlling = 5 };

constexpr auto EnumTable(SubsystemStatus) {
    using enum SubsystemStatus;
    return std::array{std::pair{Offline, "Offline"}, std::pair{NotReady, "NotReady"}, std::pair{Ready, "Ready"},
                      std::pair{Started, "Started"}, std::pair{Running, "Running"},   std::pair{Controlling, "Controlling"}};
}

/// Counts the comings of subsystems and services and the goings of the application: a search among them that
/// found something finds the same while the count stands.
class ServiceRoster {
public:
    static std::uint64_t version() { return _version.load(std::memory_order_relaxed); }
    static void changed() { _version.fetch_add(1, std::memory_order_relaxed); }

private:
    static inline std::atomic<std::uint64_t> _version{1};
};

/// What the application asks of each of its seven subsystems.
class ISubsystem {
public:
    virtual ~ISubsystem() = default;
    virtual bool IsPaused() const = 0;
    virtual void initialize(INotificationDispatcher* notificationsDispatcher) = 0;
    /// The framework's "start" of a subsystem; named apart from the engine's start step of every component.
    virtual void startSubsystem() = 0;
    virtual void run() = 0;
    virtual void control() = 0;
    virtual void pause(bool paused) = 0;
    virtual SubsystemStatus getStatus() const = 0;
    virtual const std::vector<IService*>& getAllServices() const = 0;
};

/// Base of the subsystems: creates its services as components of the application object when it wakes, and
/// follows their statuses through start-up.
class Subsystem : public engine::Component, public Injectable, public ISubsystem {
public:
    bool IsPaused() const override { return _isPaused; }
    void initialize(INotificationDispatcher* notificationsDispatcher) override;
    void startSubsystem() override { setStatus(SubsystemStatus::Started); }
    void run() override;
    void control() override { setStatus(SubsystemStatus::Controlling); }
    void pause(bool paused) override;
    SubsystemStatus getStatus() const override { return _status; }
    const std::vector<IService*>& getAllServices() const override { return _services; }

    void dispatch(NotificationType type, const NotificationParams& params = {});

protected:
    /// Adds a service of class T to the application object and to this subsystem's list.
    template <class T>
    T& addService() {
        T& service = gameObject().addComponent<T>();
        _services.push_back(&service);
        ServiceRoster::changed();
        return service;
    }
    virtual void additionalStart() {}
    void setStatus(SubsystemStatus status) { _status = status; }
    /// The engine's first start of the component: the subsystem becomes NotReady.
    void start() final;

private:
    engine::Routine waitForServicesStatus(ServiceStatus awaited, SubsystemStatus then);

    INotificationDispatcher* _notificationDispatcher = nullptr;
    std::vector<IService*> _services;
    SubsystemStatus _status = SubsystemStatus::Offline;
    bool _isPaused = false;
};

/// Whether every one of the services has `status`.
bool ServicesHaveStatus(const std::vector<IService*>& services, ServiceStatus status);
/// Whether every one of the subsystems has `status`.
bool SubsystemsHaveStatus(const std::vector<ISubsystem*>& subsystems, SubsystemStatus status);

/// Keeps waiting while any of the services has another status than the awaited one. The list is read at every
/// test, so it must outlive the wait.
class VerifyServiceStatus final : public AwaitableCondition<VerifyServiceStatus> {
public:
    VerifyServiceStatus(const std::vector<IService*>& services, ServiceStatus status) : _services(&services), _status(status) {}
    bool keepWaiting() override { return !ServicesHaveStatus(*_services, _status); }

private:
    const std::vector<IService*>* _services;
    ServiceStatus _status;
};

/// Keeps waiting while any of the subsystems has another status than the awaited one.
class VerifySubsystemStatus final : public AwaitableCondition<VerifySubsystemStatus> {
public:
    VerifySubsystemStatus(const std::vector<ISubsystem*>& subsystems, SubsystemStatus status)
        : _subsystems(&subsystems), _status(status) {}
    bool keepWaiting() override { return !SubsystemsHaveStatus(*_subsystems, _status); }

private:
    const std::vector<ISubsystem*>* _subsystems;
    SubsystemStatus _status;
};

}  // namespace framework
