#pragma once

#include "engine/core/Enum.h"
#include "engine/core/Math.h"
#include "framework/core/Service.h"

#include <string>
#include <vector>

namespace services {

/// The kinds of reminder; a kind's value is its notification id, so each kind is pending at most once.
enum class LocalNotificationType : std::int32_t {
    None = 0,
    ChestOpen = 1,
    FreeChestReady = 2,
    NewDailyMission = 3,
    ReadyForChestOpen = 4,
    NextDayLaunch24 = 5,
    NextDayLaunch48 = 6,
    KeyBankFull = 7,
    Test = 8
};
constexpr auto EnumTable(LocalNotificationType) {
    using T = LocalNotificationType;
    return std::array{std::pair{T::None, "None"},
                      std::pair{T::ChestOpen, "ChestOpen"},
                      std::pair{T::FreeChestReady, "FreeChestReady"},
                      std::pair{T::NewDailyMission, "NewDailyMission"},
                      std::pair{T::ReadyForChestOpen, "ReadyForChestOpen"},
                      std::pair{T::NextDayLaunch24, "NextDayLaunch24"},
                      std::pair{T::NextDayLaunch48, "NextDayLaunch48"},
                      std::pair{T::KeyBankFull, "KeyBankFull"},
                      std::pair{T::Test, "Test"}};
}

/// The texts and icon colour of one kind of reminder, as the game's tuning gives them.
struct LocalNotificationInfo {
    LocalNotificationType type = LocalNotificationType::None;
    std::string title;    ///< Localisation id.
    std::string message;  ///< Localisation id.
    engine::Color color;
};

/// Reminders on the device.
class ILocalNotificationService {
public:
    virtual ~ILocalNotificationService() = default;
    /// Schedules the kind `delaySeconds` from now, replacing a pending one of that kind. `soundName` is not used.
    virtual void AddNotification(LocalNotificationType type, double delaySeconds, const std::string& soundName) = 0;
    virtual void RemoveNotification(LocalNotificationType type) = 0;
    virtual void CancelAllLocalNotification() = 0;
};

/// The reminder entries of the game's tuning, in their order.
class ILocalNotificationSettings {
public:
    virtual ~ILocalNotificationSettings() = default;
    virtual const std::vector<LocalNotificationInfo>& LocalNotifications() const = 0;
};

/// Texts in the player's language.
class ILocalizedText {
public:
    virtual ~ILocalizedText() = default;
    /// The empty text for an unknown id.
    virtual std::string GetString(const std::string& id) const = 0;
};

}  // namespace services
