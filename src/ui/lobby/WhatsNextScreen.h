#pragma once

#include "engine/canvas/Button.h"
#include "engine/core/Ref.h"
#include "framework/ui/BaseDialogController.h"

namespace ui::lobby {

/// What comes next, shown by the tutorial; its closing lets the battle tab go on with its sequence.
class WhatsNextScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(WhatsNextScreen)

    void describe(engine::Fields& fields) override;
    void OnCloseButtonClick();

protected:
    void onAppInitialized() override;
    void onClosedInternal() override;

private:
    engine::Ref<engine::Button> _closeButton;
    bool _closing = false;
};

}  // namespace ui::lobby
