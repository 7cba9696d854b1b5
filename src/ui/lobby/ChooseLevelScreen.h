#pragma once

#include "data/services/PlayerDataService.h"
#include "engine/canvas/Button.h"
#include "engine/core/Ref.h"
#include "framework/ui/BaseDialogController.h"

#include <vector>

namespace ui::lobby {

/// The dialog in which the player picks the arena of the next battle; the pick lasts until the battle button
/// draws one itself.
class ChooseLevelScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(ChooseLevelScreen)

    /// One arena button of the dialog and the arena it picks.
    struct ArenaButton {
        engine::Ref<engine::Button> Button;
        int ArenaId = 0;
        void describe(engine::Fields& fields) {
            fields.add("Button", Button);
            fields.add("ArenaId", ArenaId);
        }
    };

    void describe(engine::Fields& fields) override;

    void OnSelectLevel(int arenaId);
    void CloseDialog();
    void OnBackButtonClick();

protected:
    void onAppInitialized() override;

private:
    std::vector<ArenaButton> _arenaButtons;
    engine::Ref<engine::Button> _backButton;
    bool _closing = false;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
};

}  // namespace ui::lobby
