#pragma once

namespace engine {
class World;
}
namespace match {
struct PointCaptureSettings;
}

namespace ui {

/// The capture tuning of the match that runs in `world`; none while no arena runs one.
const match::PointCaptureSettings* CaptureTuning(const engine::World& world);

/// Capture steps a second of the running match, or of a new match when none runs.
float PointsPerSecond(const engine::World& world);

}  // namespace ui
