/*
 * Counts one ability's duration down and removes its own object at the end, through the owning
 * indicator if there is one and directly otherwise. Init() must come before the first update(),
 * because a timer still at 0 removes itself there.
 */
#include "ui/battle/hud/ActiveAbilityTimer.h"

#include "combat/aim/Bulwark_MainCamera.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "ui/battle/hud/ActiveAbilityIndicator.h"
#include "ui/battle/hud/WholeSeconds.h"

#include <algorithm>

namespace ui {

TL_COMPONENT(ActiveAbilityTimer);

void ActiveAbilityTimer::describe(engine::Fields& fields) {
    fields.add("text", text);
    fields.add("icon", icon);
    fields.add("iconTimer", iconTimer);
}

void ActiveAbilityTimer::Init(float time) {
    _timer = _timerStart = time;
    if (iconTimer) iconTimer->setFillAmount(1);
}

void ActiveAbilityTimer::SetIcon(const std::string& sprite) {
    if (icon) icon->setSprite(sprite);
}

void ActiveAbilityTimer::update() {
    if (!mainCamera) mainCamera = combat::Bulwark_MainCamera::Of(world());
    // The timer also ends early when the camera or its tank is gone. A countdown that reaches 0 is
    // drawn once as empty and removed on the next update.
    if (_timer <= 0 || !mainCamera || !mainCamera->CurrentTank()) {
        if (activeAbilityIndicator)
            activeAbilityIndicator->RemoveIndicator(gameObject());
        else
            gameObject().destroy();
        return;
    }
    _timer = std::max(_timer - world().time().deltaTime(), 0.0f);
    if (text) text->setText(WholeSeconds(_timer));
    // With a start of 5 seconds and 2 left, the fill is 0.4.
    if (iconTimer) iconTimer->setFillAmount(_timerStart > 0 ? _timer / _timerStart : 0);
}

}  // namespace ui
