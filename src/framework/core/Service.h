#pragma once

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "framework/core/Injection.h"
#include "framework/core/NotificationHandler.h"

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace framework {

enum class ServiceStatus : std::int32_t { Offline = 0, Ready = 1, Running = 2 };

constexpr auto EnumTable(ServiceStatus) {
    return std::array{std::pair{ServiceStatus::Offline, "Offline"}, std::pair{ServiceStatus::Ready, "Ready"},
                      std::pair{ServiceStatus::Running, "Running"}};
}

/// What every framework service offers its subsystem.
class IService {
public:
    virtual ~IService() = default;
    virtual bool IsPaused() const = 0;
    virtual void setPaused(bool paused) = 0;
    virtual void initialize(INotificationDispatcher* notificationDispatcher) = 0;
    virtual void Run() = 0;
    virtual void pause(bool paused) = 0;
    virtual ServiceStatus getStatus() const = 0;
};

/// Base of the framework's services: a component on the application object with a status, a pause flag, the
/// notifications it observes (subscribed once it runs, for the whole run) and logging as "[Full.ClassName] message".
class Service : public engine::Component, public Injectable, public IService {
public:
    bool IsPaused() const override { return _isPaused; }
    void setPaused(bool paused) override { _isPaused = paused; }
    void initialize(INotificationDispatcher* notificationDispatcher) override;
    void Run() override;
    void pause(bool paused) override { _isPaused = paused; }
    ServiceStatus getStatus() const override { return _status; }

    /// Waits a frame at a time, logging "Waiting", until the service has `status`.
    engine::Routine waitForStatus(ServiceStatus status);

    template <class... Args>
    void log(fmt::format_string<Args...> format, Args&&... args) const {
        engine::Log::info("[{}] {}", FullTypeName(typeid(*this)), fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void logWarn(fmt::format_string<Args...> format, Args&&... args) const {
        engine::Log::warn("[{}] {}", FullTypeName(typeid(*this)), fmt::format(format, std::forward<Args>(args)...));
    }
    template <class... Args>
    void logError(fmt::format_string<Args...> format, Args&&... args) const {
        engine::Log::error("[{}] {}", FullTypeName(typeid(*this)), fmt::format(format, std::forward<Args>(args)...));
    }

protected:
    /// The notification kinds handed to onNotification once the service runs; none by default.
    virtual std::optional<std::vector<NotificationType>> observedNotifications() const { return std::nullopt; }
    virtual void onNotification(NotificationType type, const NotificationParams& params) {
        (void)type;
        (void)params;
    }
    void setStatus(ServiceStatus status) { _status = status; }
    /// The observed notifications leave the bus with the service; a subclass that replaces this calls it.
    void onDestroy() override;

    void notify(NotificationType type, const NotificationParams& params = {});
    void subscribe(NotificationType type, const NotificationHandler& handler);
    INotificationDispatcher* dispatcher() const { return _notificationsDispatcher; }

private:
    void handleObserved(NotificationType type, const NotificationParams& params) { onNotification(type, params); }

    INotificationDispatcher* _notificationsDispatcher = nullptr;
    ServiceStatus _status = ServiceStatus::Offline;
    bool _isPaused = false;
};

}  // namespace framework
