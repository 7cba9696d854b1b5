#pragma once

namespace engine {
class World;
}
namespace match {
class CapturePoint;
struct PointCaptureSettings;
}  // namespace match

namespace ui {

/// The capture tuning of the match that runs in `world`; none while no arena runs one.
const match::PointCaptureSettings* CaptureTuning(const engine::World& world);

/// Capture steps a second of the running match, or of a new match when none runs.
float PointsPerSecond(const engine::World& world);

/// Whether `point` is still one of the running match's points: the match owns them, and a screen can outlive it.
bool IsLivePoint(const engine::World& world, const match::CapturePoint* point);

}  // namespace ui
