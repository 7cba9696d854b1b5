/*
 * Turns a single finger's drag into smoothed, accelerated aiming movement. Step reads the fingers
 * and stores the result in the acceleration fields; the two getters scale it by the player's and
 * the zoom state's sensitivity and clamp it, so they return what the latest Step left. The static
 * fingerPress is shared by all instances.
 */
#include "combat/tank/Bulwark_UIDragController.h"

#include "engine/core/TypeRegistry.h"

#include "combat/tank/Bulwark_Settings.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

namespace combat {

TL_COMPONENT(Bulwark_UIDragController);

bool Bulwark_UIDragController::fingerPress = false;

namespace {
constexpr float kSmoothing = 0.1f;
constexpr float kFine = 0.002f;
constexpr float kAccelerationX = 6000;
constexpr float kAccelerationY = 4000;
constexpr float kLimit = 3;
}  // namespace

void Bulwark_UIDragController::Step() {
    const std::vector<engine::Finger> fingers = engine::Input::fingers(true);
    // No finger or a second one ends the drag: the output stops at once, and the next lone finger
    // starts a fresh swipe.
    if (fingers.size() != 1) {
        fingerPress = false;
        swipePending = true;
        accelerationMovementX = accelerationMovementY = 0;
        return;
    }
    const engine::vec2 delta = fingers.front().scaledDelta;
    if (swipePending && delta != engine::vec2(0)) {
        // The first movement of a drag is dropped: it carries the jump from wherever the finger landed.
        swipePending = false;
        accelerationMovementX = accelerationMovementY = 0;
        Movement = engine::vec2(0);
    } else {
        Movement += (delta - Movement) * kSmoothing;
        // The factor grows with speed: a smoothed x of 60 gives 60 * (60 / 6000 + 0.002) = 0.72,
        // while 6 gives 0.018, forty times less for a tenth of the movement. The sign is kept.
        accelerationMovementX = Movement.x * (std::abs(Movement.x) / kAccelerationX + kFine);
        accelerationMovementY = Movement.y * (std::abs(Movement.y) / kAccelerationY + kFine);
    }
    fingerPress = true;
}

const Bulwark_Settings& Bulwark_UIDragController::BulwarkSettings() const {
    if (!_settings) _settings = Bulwark_Settings::Instance();
    return *_settings;
}

float Bulwark_UIDragController::Sensitivity(bool zoomState) const {
    const Bulwark_Settings& settings = BulwarkSettings();
    const float own = _gameOptions ? _gameOptions->Sensetivity() : 1.0f;
    return own * (zoomState ? settings.BattleCameraSensitivityZoom : settings.BattleCameraSensitivityNormal);
}

float Bulwark_UIDragController::GetHorizontalMovement(bool zoomState) const {
    return std::clamp(Sensitivity(zoomState) * accelerationMovementX, -kLimit, kLimit);
}

float Bulwark_UIDragController::GetVerticalMovement(bool zoomState) const {
    return std::clamp(Sensitivity(zoomState) * accelerationMovementY, -kLimit, kLimit);
}

}  // namespace combat
