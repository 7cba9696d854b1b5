/*
 * Counts one state's time down and draws it as two opposite fills and a number. Init() sets the
 * clock and can be called again to restart it; update() then redraws until the time is up and has
 * the owner remove the icon.
 */
#include "ui/battle/hud/EnemyStateIndicator.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "ui/battle/hud/StateIndicatorHost.h"

#include <cmath>

namespace ui {

TL_COMPONENT(EnemyStateIndicator);

void EnemyStateIndicator::describe(engine::Fields& fields) {
    fields.add("icon", icon);
    fields.add("fillIcon", fillIcon);
    fields.add("fillBgIcon", fillBgIcon);
    fields.add("timerText", timerText);
}

void EnemyStateIndicator::Init(float totalTime, const std::string& indicatorIconName, StateIndicatorHost* owner) {
    _totalTime = _time = totalTime;
    iconName = indicatorIconName;
    _owner = owner;
    if (icon) icon->setSprite("Media/EnemyStateIcons/" + iconName);
    Draw();
}

void EnemyStateIndicator::Draw() {
    // With 4 of 10 seconds left the fill is 0.6 and its background 0.4. A total of 0 counts as
    // finished.
    const float fill = _totalTime > 0 ? 1 - _time / _totalTime : 1;
    if (fillIcon) fillIcon->setFillAmount(fill);
    if (fillBgIcon) fillBgIcon->setFillAmount(1 - fill);
    // Rounded up, so the last part of a second reads 1, not 0.
    if (timerText) timerText->setText(std::to_string(static_cast<int>(std::ceil(_time))));
}

void EnemyStateIndicator::update() {
    _time -= world().time().deltaTime();
    if (_time > 0) return Draw();
    // An icon whose owner is gone has to remove itself.
    if (_owner)
        _owner->RemoveEnemyStateIndicator(*this);
    else
        gameObject().destroy();
}

}  // namespace ui
