/*
 * Forwards two animation messages, matched by their exact text, as notifications and drops their
 * argument; RankUpItemAnim listens for both.
 */
#include "ui/progression/RankUpAnimation.h"

#include "engine/core/TypeRegistry.h"

namespace ui::progression {

TL_COMPONENT(RankUpAnimation);

void RankUpAnimation::onMessage(std::string_view message, const std::any& argument) {
    (void)argument;
    if (message == "OnShowNextRankInRankUpAnimation") OnShowNextRankInRankUpAnimation();
    if (message == "OnRankUpAnimationEnd") OnRankUpAnimationEnd();
}

void RankUpAnimation::OnShowNextRankInRankUpAnimation() { dispatch(framework::NotificationType::ShowNextRankInRankUpAnimation); }

// The clip's end is only the "pre end"; RankUpItemAnim sends RankUpAnimationEnd once its own fade
// is over.
void RankUpAnimation::OnRankUpAnimationEnd() { dispatch(framework::NotificationType::RankUpAnimationPreEnd); }

}  // namespace ui::progression
