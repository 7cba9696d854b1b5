/*
 * Fills the two labels of one kill line and then runs the rest of its life as a routine: wait,
 * fade, destroy its own object. SetData is what starts that routine, so a line that is never given
 * data does not fade. Either label or the canvas group may be absent, and the line is still
 * removed on time.
 */
#include "ui/battle/hud/KillMessagesListItem.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace ui {

TL_COMPONENT(KillMessagesListItem);

void KillMessagesListItem::describe(engine::Fields& fields) {
    fields.add("_killerText", _killerText);
    fields.add("_victimText", _victimText);
    fields.add("_canvasGroup", _canvasGroup);
    fields.add("_hideDelay", _hideDelay);
    fields.add("_hideDuration", _hideDuration);
}

void KillMessagesListItem::SetData(const std::string& killerName, const std::string& victimName, engine::Color killerColor,
                                   engine::Color victimColor) {
    for (auto [label, text, colour] : {std::tuple{_killerText.getOrNull(), &killerName, killerColor},
                                       std::tuple{_victimText.getOrNull(), &victimName, victimColor}}) {
        if (!label) continue;
        label->setRichText(false);
        label->setText(*text);
        label->setColor(colour);
    }
    startRoutine(Fade(), "Fade");
}

engine::Routine KillMessagesListItem::Fade() {
    co_await engine::seconds(_hideDelay);
    // With the default duration of 1, alpha is 0.75 at t = 0.25. A duration of 0 skips the loop,
    // so the division by it is never reached.
    for (float t = 0; t < _hideDuration; t += world().time().deltaTime()) {
        if (_canvasGroup) _canvasGroup->setAlpha(1 - t / _hideDuration);
        co_await engine::nextFrame();
    }
    gameObject().destroy();
}

}  // namespace ui
