/*
 * Translates the match's own notifications into dialog requests, so the match code need not know
 * which dialog or display options belong to each screen. The filter in observedNotifications and
 * the switch in onNotification work as a pair.
 */
#include "match/GameService.h"

#include "framework/ui/NotificationParams.h"

namespace match {

using framework::DialogCreationOptions;
using framework::NotificationType;
using framework::ViewName;

// Keep this list in step with the cases of onNotification: a type added here without a case there
// falls to the default and does nothing.
std::optional<std::vector<NotificationType>> GameService::observedNotifications() const {
    return std::vector{NotificationType::ShowGameResult, NotificationType::ShowGameScreen, NotificationType::HideGameScreen};
}

void GameService::onNotification(NotificationType type, const framework::NotificationParams&) {
    switch (type) {
        case NotificationType::ShowGameResult:
            notify(NotificationType::ShowDialog,
                   framework::ShowDialogNotificationParams::Get(ViewName::ResultScreen, DialogCreationOptions::NoShroud));
            break;
        case NotificationType::ShowGameScreen:
            notify(NotificationType::ShowDialog,
                   framework::ShowDialogNotificationParams::Get(
                       ViewName::GameScreen, DialogCreationOptions::DisplayWithoutAnimation | DialogCreationOptions::NoShroud));
            break;
        case NotificationType::HideGameScreen:
            notify(NotificationType::CloseDialog, framework::CloseDialogNotificationParams::Get(ViewName::GameScreen, true));
            break;
        default: break;
    }
}

}  // namespace match
