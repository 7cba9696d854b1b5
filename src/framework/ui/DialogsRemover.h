#pragma once

#include "framework/core/DIBehaviour.h"
#include "framework/ui/ViewName.h"

#include <vector>

namespace framework {

/// Lives with a scene and closes the views opened through ShowDialog while it was loaded, when the scene goes
/// and, but for the lobby's permanent panels, when the shop asks for a clean screen.
class DialogsRemover final : public DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(DialogsRemover)

    const std::vector<ViewName>& openedDialogs() const { return _openedDialogs; }

protected:
    void onAppInitialized() override;
    void onDestroy() override;

private:
    void OnNotification(NotificationType type, const NotificationParams& params);

    std::vector<ViewName> _openedDialogs;
};

}  // namespace framework
