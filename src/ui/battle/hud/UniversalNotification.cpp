/*
 * Hides its own object once the clip no longer plays, after letting two updates pass.
 */
#include "ui/battle/hud/UniversalNotification.h"

#include "engine/animation/ClipPlayer.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace ui {

TL_COMPONENT(UniversalNotification);

void UniversalNotification::describe(engine::Fields& fields) {
    fields.add("text", _text);
    fields.add("anim", anim);
}

void UniversalNotification::update() {
    if (_skipFrames > 0) {
        --_skipFrames;
        return;
    }
    if (anim && anim->isPlaying()) return;
    // Counted anew before hiding, so that the next activation also gets its two frames.
    _skipFrames = 2;
    gameObject().setActive(false);
}

}  // namespace ui
