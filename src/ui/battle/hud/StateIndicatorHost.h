#pragma once

#include "combat/damage/IStateIndicators.h"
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
class StateIndicatorHost : public framework::DIBehaviour, public combat::IStateIndicators {
public:
    void describe(engine::Fields& fields) override;

    void AddEnemyStateIndicator(float time, const std::string& indicatorName) override;
    void RemoveEnemyStateIndicator(EnemyStateIndicator& indicator);
    std::size_t StateIndicatorCount() const { return _enemyStateIndicators.size(); }

private:
    std::shared_ptr<engine::Template> enemyStateIndicatorPrefab;
    engine::Ref<engine::GameObject> statesRoot;
    std::vector<engine::Ref<EnemyStateIndicator>> _enemyStateIndicators;
};

}  // namespace ui
