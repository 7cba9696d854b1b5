/*
 * Places a camera on a sphere round its pivot. Drags and setTargetDistance change only the target
 * values; each lateUpdate moves the current ones part of the way there, and place turns them into
 * a position and rotation.
 */
#include "ui/lobby/TouchOrbitControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace ui::lobby {

TL_COMPONENT(TouchOrbitControl);

void TouchOrbitControl::describe(engine::Fields& fields) {
    fields.add("pivot", _pivot);
    fields.add("yaw", _yaw);
    fields.add("pitch", _pitch);
    fields.add("distance", _distance);
    fields.add("minPitch", _minPitch);
    fields.add("maxPitch", _maxPitch);
    fields.add("minDistance", _minDistance);
    fields.add("maxDistance", _maxDistance);
    fields.add("degreesPerPixel", _degreesPerPixel);
    fields.add("smoothing", _smoothing);
    fields.add("referenceAspect", _referenceAspect);
}

// Without this the targets would start at 0 and the camera would drift away from its configured
// view.
void TouchOrbitControl::awake() {
    _targetYaw = _yaw;
    _targetPitch = _pitch;
    _targetDistance = _distance;
    place();
}

void TouchOrbitControl::setTargetDistance(float distance) { _targetDistance = glm::clamp(distance, _minDistance, _maxDistance); }

void TouchOrbitControl::lateUpdate() {
    const std::vector<engine::Finger> fingers = engine::Input::fingers(/*ignoreStartedOverGui=*/true);
    // Two fingers do not turn the camera, which leaves a pinch to the distance alone.
    if (fingers.size() == 1) {
        const engine::vec2 delta = fingers.front().scaledDelta;
        _targetYaw += delta.x * _degreesPerPixel;
        _targetPitch = glm::clamp(_targetPitch - delta.y * _degreesPerPixel, _minPitch, _maxPitch);
    }
    const float dt = world().time().deltaTime();
    // At the default rate and 60 frames a second this is about 0.12. The exponential makes the
    // easing independent of the frame rate.
    const float share = 1 - std::exp(-_smoothing * dt);
    _yaw += (_targetYaw - _yaw) * share;
    _pitch += (_targetPitch - _pitch) * share;
    _distance += (_targetDistance - _distance) * share;
    place();
}

void TouchOrbitControl::place() {
    if (!_pivot) return;
    const engine::quat rotation = engine::EulerRotation({_pitch, _yaw, 0});
    const engine::vec3 centre = _pivot->transform().position();
    // A narrower screen than the reference steps back, so that the pivot's surroundings keep their width.
    const engine::vec2 screen = engine::Screen::size();
    const float aspect = screen.y > 0 ? screen.x / screen.y : _referenceAspect;
    // At 4:3 against the default 16:9 the factor is the root of 1.33, so 10 becomes about 11.5.
    // Wider screens keep the distance.
    const float distance = _distance * std::sqrt(std::max(1.0f, _referenceAspect / aspect));
    transform().setPositionAndRotation(centre - rotation * engine::kForward * distance, rotation);
}

}  // namespace ui::lobby
