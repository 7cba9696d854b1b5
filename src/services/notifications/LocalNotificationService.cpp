/*
 * Schedules and cancels device reminders, using the kind's value as the notification id. Texts and
 * colour come from the game settings, and the locale service translates them.
 */
#include "services/notifications/LocalNotificationService.h"

#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace services {

void LocalNotificationService::AddNotification(data::LocalNotificationType type, double delaySeconds,
                                               const std::string& soundName) {
    (void)soundName;
    if (!_scheduler) return;
    // Cancelling comes before the settings lookup, so a kind without an entry still loses its
    // pending reminder and gets no new one.
    _scheduler->cancel(static_cast<int>(type));
    if (!_gameSettings) return;
    const auto& entries = _gameSettings->LocalNotifications;
    const auto entry = std::find_if(entries.begin(), entries.end(), [type](const auto& e) { return e.type == type; });
    if (entry == entries.end()) return;
    // Without a locale service the reminder is still sent, with empty texts.
    const std::string title = _locale ? _locale->GetString(entry->title) : std::string();
    const std::string message = _locale ? _locale->GetString(entry->message) : std::string();
    // Rounds to whole seconds, halves away from zero: 89.5 becomes 90.
    _scheduler->send(static_cast<int>(type), std::llround(delaySeconds), title, message, kBellIcon,
                     engine::Color(entry->color.r, entry->color.g, entry->color.b, entry->color.a).ToHex());
}

void LocalNotificationService::RemoveNotification(data::LocalNotificationType type) {
    if (_scheduler) _scheduler->cancel(static_cast<int>(type));
}

void LocalNotificationService::CancelAllLocalNotification() {
    if (_scheduler) _scheduler->cancelAll();
}

}  // namespace services
