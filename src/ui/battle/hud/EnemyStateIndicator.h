#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class Image;
class Label;
}  // namespace engine

namespace ui {

class StateIndicatorHost;

/// One timed state icon under a health bar: a radial fill and the whole seconds left.
class EnemyStateIndicator final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(EnemyStateIndicator)

    void describe(engine::Fields& fields) override;

    /// (Re)starts the icon for `totalTime` seconds; its owner removes it when the time is up.
    void Init(float totalTime, const std::string& indicatorIconName, StateIndicatorHost* owner);
    const std::string& IconName() const { return iconName; }
    float TimeLeft() const { return _time; }

protected:
    void update() override;

private:
    void Draw();

    engine::Ref<engine::Image> icon, fillIcon, fillBgIcon;
    engine::Ref<engine::Label> timerText;
    std::string iconName;
    float _totalTime = 0;
    float _time = 0;
    engine::Ref<StateIndicatorHost> _owner;
};

}  // namespace ui
