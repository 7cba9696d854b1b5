#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class GameObject;
class Template;
}  // namespace engine

namespace ui {

/// The small timers of the abilities that are active now, side by side.
class ActiveAbilityIndicator final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(ActiveAbilityIndicator)

    void describe(engine::Fields& fields) override;

    /// Nothing for a duration of 0 or less.
    void AddIndicator(float timer, const std::string& abilitySprite);
    void RemoveIndicator(engine::GameObject& timer);

private:
    std::shared_ptr<engine::Template> abilityTimerPrefab;
    engine::Ref<engine::GameObject> grid;
    std::vector<engine::Ref<engine::GameObject>> _activeAbilityTimers;
};

}  // namespace ui
