#pragma once

#include "platform/device/LocalNotifications.h"
#include "services/notifications/ILocalNotificationService.h"

namespace services {

class LocalNotificationService final : public framework::Service, public ILocalNotificationService {
public:
    TL_INJECTION_ALIAS(ILocalNotificationService)

    /// The desktop's name of the bell icon that every reminder carries.
    static constexpr const char* kBellIcon = "preferences-system-notifications";

    void AddNotification(LocalNotificationType type, double delaySeconds, const std::string& soundName) override;
    void RemoveNotification(LocalNotificationType type) override;
    void CancelAllLocalNotification() override;

private:
    framework::Inject<platform::LocalNotifications> _scheduler{this};
    framework::Inject<ILocalNotificationSettings> _gameSettings{this};
    framework::Inject<ILocalizedText> _locale{this};
};

}  // namespace services
