#pragma once

#include "data/services/ILocalNotificationService.h"
#include "data/settings/GameSettings.h"
#include "framework/core/Service.h"
#include "framework/locale/ILocaleService.h"
#include "platform/device/LocalNotifications.h"

namespace services {

/// Reminders on the device: each kind, by its value as the notification id, is pending at most once, with the
/// texts and icon colour that the game's tuning gives it in the player's language.
class LocalNotificationService final : public framework::Service, public data::ILocalNotificationService {
public:
    TL_OWN_FRAME_STEPS(LocalNotificationService)

    TL_INJECTION_ALIAS(data::ILocalNotificationService)

    /// The desktop's name of the bell icon that every reminder carries.
    static constexpr const char* kBellIcon = "preferences-system-notifications";

    /// Schedules the kind `delaySeconds` from now, replacing a pending one of that kind. `soundName` is not used.
    void AddNotification(data::LocalNotificationType type, double delaySeconds, const std::string& soundName) override;
    void RemoveNotification(data::LocalNotificationType type) override;
    void CancelAllLocalNotification() override;

private:
    framework::Inject<platform::LocalNotifications> _scheduler{this};
    framework::Inject<data::GameSettings> _gameSettings{this};
    framework::Inject<framework::ILocaleService> _locale{this};
};

}  // namespace services
