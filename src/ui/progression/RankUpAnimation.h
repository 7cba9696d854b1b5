#pragma once

#include "framework/core/DIBehaviour.h"

namespace ui::progression {

/// Turns the two events of the rank-up clip into notifications.
class RankUpAnimation final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(RankUpAnimation)

    void onMessage(std::string_view message, const std::any& argument) override;
    void OnShowNextRankInRankUpAnimation();
    void OnRankUpAnimationEnd();
};

}  // namespace ui::progression
