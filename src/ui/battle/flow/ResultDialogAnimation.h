#pragma once

#include "framework/core/DIBehaviour.h"

namespace ui::battle {

/// Turns the result animation's events into notifications: its sound cue, and its end, which reveals the rewards.
class ResultDialogAnimation final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(ResultDialogAnimation)

    void onMessage(std::string_view message, const std::any& argument) override;

    void OnResultAnimationEnd() { dispatch(framework::NotificationType::ResultDialogRewardShow); }
    void PlayUIResultScreenSound() { dispatch(framework::NotificationType::PlayUIResultScreenSound); }
};

}  // namespace ui::battle
