/*
 * Remembers which views were opened during its lifetime and asks for them to be closed, either on
 * request or when it is destroyed. Names are added and not taken out, so a view opened twice is
 * listed twice, and one that has already closed is still asked to close; DialogsService merely
 * logs a request it cannot match.
 */
#include "framework/ui/DialogsRemover.h"

#include "engine/core/TypeRegistry.h"
#include "framework/ui/NotificationParams.h"

namespace framework {

TL_COMPONENT(DialogsRemover);

void DialogsRemover::onAppInitialized() {
    subscribe(NotificationType::ShowDialog, &DialogsRemover::OnNotification);
    subscribe(NotificationType::CloseAllDialogsInMainMenu, &DialogsRemover::OnNotification);
}

void DialogsRemover::OnNotification(NotificationType type, const NotificationParams& params) {
    if (type == NotificationType::ShowDialog) {
        const auto& show = ParamAs<ShowDialogNotificationParams>(params);
        if (!HasFlag(show.options, DialogCreationOptions::DontRemoveOnSceneChange)) _openedDialogs.push_back(show.viewName);
        return;
    }
    // The lobby's two panels and the loading screen outlive a trip to the shop.
    for (ViewName view : std::vector(_openedDialogs)) {
        if (view == ViewName::MainMenuPanel || view == ViewName::TopPanel || view == ViewName::LoadingScreen) continue;
        dispatch(NotificationType::CloseDialog, CloseDialogNotificationParams::Get(view, true));
    }
}

void DialogsRemover::onDestroy() {
    DIBehaviour::onDestroy();
    // The loop walks a copy, so a ShowDialog handled during these dispatches can append to
    // _openedDialogs without invalidating the iteration.
    for (ViewName view : std::vector(_openedDialogs)) {
        if (view == ViewName::LoadingScreen) continue;
        dispatch(NotificationType::CloseDialog, CloseDialogNotificationParams::Get(view, true));
    }
}

}  // namespace framework
