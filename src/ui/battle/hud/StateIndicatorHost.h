#pragma once

#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace ui {

class EnemyStateIndicator;

/// A health bar that shows timed state icons (stun, damage over time) under it, one per kind.
class StateIndicatorHost : public framework::DIBehaviour {
public:
    void describe(engine::Fields& fields) override;

    /// Shows the icon of that name for `time` seconds, or restarts the one shown.
    void AddEnemyStateIndicator(float time, const std::string& indicatorName);
    void RemoveEnemyStateIndicator(EnemyStateIndicator& indicator);
    std::size_t StateIndicatorCount() const { return _enemyStateIndicators.size(); }

private:
    std::shared_ptr<engine::Template> enemyStateIndicatorPrefab;
    engine::Ref<engine::GameObject> statesRoot;
    std::vector<engine::Ref<EnemyStateIndicator>> _enemyStateIndicators;
};

}  // namespace ui
