#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace combat {
class Bulwark_MainCamera;
}
namespace engine {
class Image;
class Label;
}  // namespace engine

namespace ui {

class ActiveAbilityIndicator;

/// One active ability's timer: its icon, the whole seconds left and a draining sweep.
class ActiveAbilityTimer final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(ActiveAbilityTimer)

    void describe(engine::Fields& fields) override;

    void Init(float time);
    void SetOwner(ActiveAbilityIndicator* owner) { activeAbilityIndicator = owner; }
    void SetIcon(const std::string& sprite);

protected:
    void update() override;

private:
    engine::Ref<engine::Label> text;
    engine::Ref<engine::Image> icon, iconTimer;
    float _timer = 0, _timerStart = 0;
    engine::Ref<combat::Bulwark_MainCamera> mainCamera;
    engine::Ref<ActiveAbilityIndicator> activeAbilityIndicator;
};

}  // namespace ui
