/*
 * Turns a pinch into a new target distance for the orbit control, which limits it and eases
 * towards it.
 */
#include "ui/lobby/TouchDollyControl.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "ui/lobby/TouchOrbitControl.h"

namespace ui::lobby {

TL_COMPONENT(TouchDollyControl);

void TouchDollyControl::describe(engine::Fields& fields) { fields.add("orbit", _orbit); }

void TouchDollyControl::update() {
    if (!_orbit) return;
    // A pinch of 1.25 turns a target of 10 into 8.
    const float pinch = engine::Input::pinchScale(/*ignoreStartedOverGui=*/true);
    // Spreading the fingers brings the camera nearer.
    if (pinch > 0 && pinch != 1) _orbit->setTargetDistance(_orbit->targetDistance() / pinch);
}

}  // namespace ui::lobby
