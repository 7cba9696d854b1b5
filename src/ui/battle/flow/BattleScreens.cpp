/*
 * Turns the match's request for the tank choice into a `ShowDialog` notification.
 */
#include "ui/battle/flow/BattleScreens.h"

#include "framework/core/NotificationHandler.h"
#include "framework/ui/NotificationParams.h"

namespace ui::battle {

void BattleScreens::ShowTankChooseScreen(std::optional<float> startTimer) {
    // Stays empty without a start time, so a reader must check for a value before casting to
    // `float`.
    std::any data;
    if (startTimer) data = *startTimer;
    _bus.dispatch(framework::NotificationType::ShowDialog,
                  framework::ShowDialogNotificationParams::Get(framework::ViewName::TankChooseScreen,
                                                               framework::DialogCreationOptions::NoShroud, std::move(data)));
}

}  // namespace ui::battle
