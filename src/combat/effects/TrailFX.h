#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace engine {
class TrailRenderer;
}

namespace combat {

/// Fades the trails of a pooled effect: opaque each time the pool hands the effect out, then half the way to
/// clear every second.
class TrailFX final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(TrailFX)

    /// Alpha lost a second.
    static constexpr float FadeRate = 0.5f;

    void onMessage(std::string_view message, const std::any& argument) override;

protected:
    void update() override;

private:
    std::vector<engine::Ref<engine::TrailRenderer>> _trailRenderers;
};

}  // namespace combat
