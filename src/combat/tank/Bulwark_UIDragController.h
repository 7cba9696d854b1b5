#pragma once

#include "data/services/GameOptionsService.h"
#include "engine/core/Math.h"
#include "framework/core/DIBehaviour.h"

#include <memory>

namespace combat {

class Bulwark_Settings;

/// Aiming by dragging one finger (or the mouse) over the part of the screen that is not interface: small movements
/// aim finely, fast swipes accelerate, and the movement eases out after the finger stops.
class Bulwark_UIDragController final : public framework::DIBehaviour {
public:
    TL_OWN_FRAME_STEPS(Bulwark_UIDragController)

    /// A single finger is dragging now.
    static bool fingerPress;

    /// One step of the drag; run each frame and by every read of the merged input.
    void Step();
    /// Movement for the camera's zoom state, each within [-3, 3].
    float GetHorizontalMovement(bool zoomState) const;
    float GetVerticalMovement(bool zoomState) const;

    engine::vec2 Movement{0};
    float accelerationMovementX = 0;
    float accelerationMovementY = 0;
    bool swipePending = false;

protected:
    void update() override { Step(); }
    void onDisable() override { fingerPress = false; }

private:
    float Sensitivity(bool zoomState) const;
    /// The settings, looked up on first use and kept: every read of the merged input asks for them twice.
    const Bulwark_Settings& BulwarkSettings() const;

    /// The player's own sensitivity, a factor on the tuned ones.
    framework::Inject<data::IGameOptionsService> _gameOptions{this};
    mutable std::shared_ptr<Bulwark_Settings> _settings;
};

}  // namespace combat
