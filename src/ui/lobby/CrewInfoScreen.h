#pragma once

#include "data/DataContext.h"
#include "data/services/PlayerDataService.h"
#include "engine/animation/ClipPlayer.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Label.h"
#include "engine/core/Ref.h"
#include "framework/audio/SoundService.h"
#include "framework/ui/BaseDialogController.h"

namespace ui::lobby {

/// The crew: how many lives the player takes into a battle, out of the most, and the next crew member for gems.
class CrewInfoScreen final : public framework::BaseDialogController {
public:
    TL_OWN_FRAME_STEPS(CrewInfoScreen)

    static constexpr const char* kCrewUpClip = "CrewUp";

    void describe(engine::Fields& fields) override;

    engine::Button* BuyButton() const { return _buyButton.getOrNull(); }

    void InitWithData(const std::any& data) override;
    void InitView();
    void UpdateCount();
    void UpdatePrice();
    void OnBuyButtonClick();
    void OnCloseButtonClick();
    void OnCrewUpAnimationUpdateCount() { UpdateCount(); }
    void OnCrewUpAnimationEnd();

protected:
    void onAppInitialized() override;
    void onDestroy() override;

private:
    engine::Ref<engine::Button> _buyButton;
    engine::Ref<engine::Button> _closeButton;
    engine::Ref<engine::Label> _priceText;
    engine::Ref<engine::Label> _crewsCountText;
    engine::Ref<engine::ClipPlayer> _crewsUpAnimation;
    /// From the purchase until the animation's end: input is locked, and nothing is bought twice.
    bool _buying = false;

    framework::Inject<data::IPlayerDataService> _playerDataService{this};
    framework::Inject<framework::ISoundService> _soundService{this};
    framework::Inject<data::DataContext> _data{this};
};

}  // namespace ui::lobby
