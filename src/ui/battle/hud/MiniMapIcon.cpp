/*
 * Holds an icon's target and remembers whether it was given one.
 */
#include "ui/battle/hud/MiniMapIcon.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace ui {

TL_COMPONENT(MiniMapIcon);

void MiniMapIcon::describe(engine::Fields& fields) {
    fields.add("turnsWithTarget", _turnsWithTarget);
    fields.add("upright", _upright);
}

void MiniMapIcon::SetTarget(engine::GameObject* target) {
    _target = target;
    // Stays true after the target is destroyed, which is how the map knows to remove the icon.
    _hadTarget = target != nullptr;
}

}  // namespace ui
