#pragma once

#include "engine/canvas/Button.h"
#include "engine/core/Ref.h"
#include "framework/ui/BaseDialogController.h"
#include "match/GameService.h"

namespace ui::battle {

/// A choice between the two sides of a match. Each button announces its side once; the screen goes by itself a
/// second after the match has begun.
class ChooseSideScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(ChooseSideScreen)

    void describe(engine::Fields& fields) override;

    /// Side A is 0, side B 1.
    void OnSideClick(int side);

protected:
    void onAppInitialized() override;

private:
    engine::Routine CloseWhenPlaying();

    engine::Ref<engine::Button> _sideAButton, _sideBButton;

    framework::Inject<match::IGameService> _gameService{this};
};

}  // namespace ui::battle
