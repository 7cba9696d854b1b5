#pragma once

#include "data/settings/GameSettings.h"

#include <string>

namespace data {

/// The platform's local notifications as the player's data schedules them.
class ILocalNotificationService {
public:
    virtual ~ILocalNotificationService() = default;
    virtual void AddNotification(LocalNotificationType type, double delaySeconds, const std::string& soundName) = 0;
    virtual void CancelAllLocalNotification() = 0;
    virtual void RemoveNotification(LocalNotificationType type) = 0;
};

}  // namespace data
