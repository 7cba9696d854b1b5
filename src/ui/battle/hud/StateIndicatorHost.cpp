/*
 * Keeps one timed icon per name under statesRoot: a name already shown gets Init again with the
 * new time, and a new name gets an instance of the prefab.
 */
#include "ui/battle/hud/StateIndicatorHost.h"

#include "engine/assets/AssetFields.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "ui/battle/hud/EnemyStateIndicator.h"

namespace ui {

void StateIndicatorHost::describe(engine::Fields& fields) {
    fields.add("enemyStateIndicatorPrefab", enemyStateIndicatorPrefab);
    fields.add("statesRoot", statesRoot);
}

void StateIndicatorHost::AddEnemyStateIndicator(float time, const std::string& indicatorName) {
    // Dead references go first, because the loop below dereferences each entry.
    std::erase_if(_enemyStateIndicators, [](const auto& shown) { return !shown; });
    for (const auto& shown : _enemyStateIndicators)
        if (shown->IconName() == indicatorName) return shown->Init(time, indicatorName, this);
    if (!enemyStateIndicatorPrefab || !statesRoot) return;
    engine::GameObject& made = enemyStateIndicatorPrefab->instantiate(world(), statesRoot.getOrNull());
    made.setActive(true);
    auto* indicator = made.getComponent<EnemyStateIndicator>();
    if (!indicator) return;
    indicator->Init(time, indicatorName, this);
    _enemyStateIndicators.emplace_back(indicator);
}

void StateIndicatorHost::RemoveEnemyStateIndicator(EnemyStateIndicator& indicator) {
    // The entry leaves the list before its object is destroyed, so StateIndicatorCount no longer
    // includes it. Dead entries are swept out in the same pass.
    std::erase_if(_enemyStateIndicators, [&indicator](const auto& shown) { return !shown || shown.getOrNull() == &indicator; });
    indicator.gameObject().destroy();
}

}  // namespace ui
