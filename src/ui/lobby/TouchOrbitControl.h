#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace ui::lobby {

/// Turns a camera round a pivot by dragging: a drag across the screen turns it about the pivot, a drag up and
/// down tilts it. Drags that begin on the interface are left to the interface. The camera eases toward the
/// angles and the distance it is given, so that a flick glides out.
class TouchOrbitControl final : public engine::Component {
public:
    TL_OWN_FRAME_STEPS(TouchOrbitControl)

    void describe(engine::Fields& fields) override;

    float yaw() const { return _yaw; }
    float pitch() const { return _pitch; }
    float distance() const { return _distance; }
    /// The distance to ease toward, held within its limits; the dolly control sets it.
    void setTargetDistance(float distance);
    float targetDistance() const { return _targetDistance; }
    float minDistance() const { return _minDistance; }
    float maxDistance() const { return _maxDistance; }

protected:
    void awake() override;
    void lateUpdate() override;

private:
    void place();

    engine::Ref<engine::GameObject> _pivot;
    float _yaw = 0;        ///< Degrees about the vertical; 0 looks along +z.
    float _pitch = 15;     ///< Degrees down from the horizon.
    float _distance = 10;  ///< Metres from the pivot.
    float _minPitch = 2, _maxPitch = 40;
    float _minDistance = 6, _maxDistance = 14;
    /// Degrees a drag of one scaled pixel turns.
    float _degreesPerPixel = 0.25f;
    /// How fast the camera catches up, per second: 1 - e^(-rate t) of the gap closes in t seconds.
    float _smoothing = 8;
    /// Width over height of the screen the distances are meant for.
    float _referenceAspect = 16.0f / 9.0f;
    float _targetYaw = 0, _targetPitch = 0, _targetDistance = 0;
};

}  // namespace ui::lobby
