/*
 * Creates a timer object in the grid for each activated ability and takes it out again when the
 * timer asks for it. The countdown itself runs in ActiveAbilityTimer, which receives this object
 * as its owner and calls RemoveIndicator() from its own update().
 */
#include "ui/battle/hud/ActiveAbilityIndicator.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "ui/battle/hud/ActiveAbilityTimer.h"

#include <algorithm>

namespace ui {

TL_COMPONENT(ActiveAbilityIndicator);

void ActiveAbilityIndicator::describe(engine::Fields& fields) {
    fields.add("abilityTimerPrefab", abilityTimerPrefab);
    fields.add("grid", grid);
}

void ActiveAbilityIndicator::AddIndicator(float timer, const std::string& abilitySprite) {
    if (timer <= 0 || !abilityTimerPrefab || !grid) return;
    engine::GameObject& made = abilityTimerPrefab->instantiate(world(), grid.getOrNull());
    if (auto* countdown = made.getComponent<ActiveAbilityTimer>()) {
        countdown->Init(timer);
        countdown->SetOwner(this);
        countdown->SetIcon(abilitySprite);
        _activeAbilityTimers.emplace_back(&made);
    }
    // Switched on last, after the duration, owner and icon are set.
    made.setActive(true);
}

void ActiveAbilityIndicator::RemoveIndicator(engine::GameObject& timer) {
    // References to timers that were destroyed by other means are swept out in the same pass.
    std::erase_if(_activeAbilityTimers, [&timer](const auto& shown) { return !shown || shown.getOrNull() == &timer; });
    // Out of the grid first, so that the row closes up at once.
    timer.setParent(nullptr);
    timer.destroy();
}

}  // namespace ui
