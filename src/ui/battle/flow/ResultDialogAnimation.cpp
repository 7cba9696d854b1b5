/*
 * Compares the animation's event names exactly and calls the method that dispatches the matching
 * notification; an unknown name does nothing.
 */
#include "ui/battle/flow/ResultDialogAnimation.h"

#include "engine/core/TypeRegistry.h"

namespace ui::battle {

TL_COMPONENT(ResultDialogAnimation);

void ResultDialogAnimation::onMessage(std::string_view message, const std::any&) {
    if (message == "OnResultAnimationEnd")
        OnResultAnimationEnd();
    else if (message == "PlayUIResultScreenSound")
        PlayUIResultScreenSound();
}

}  // namespace ui::battle
