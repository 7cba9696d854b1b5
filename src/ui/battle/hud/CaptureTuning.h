#pragma once

namespace match {
class IGameService;
struct PointCaptureSettings;
}  // namespace match

namespace ui {

/// The capture tuning of the running match; none while no match runs.
const match::PointCaptureSettings* CaptureTuning(const match::IGameService* games);

/// Capture steps a second of the running match, or of a new match when none runs.
float PointsPerSecond(const match::IGameService* games);

}  // namespace ui
