#include "ui/battle/hud/CaptureTuning.h"

#include "engine/core/World.h"
#include "match/CapturePoints.h"
#include "match/MatchArena.h"
#include "match/MatchContext.h"

#include <algorithm>

namespace ui {

const match::PointCaptureSettings* CaptureTuning(const engine::World& world) {
    match::MatchArena* arena = world.findObjectOfType<match::MatchArena>();
    return arena ? arena->context().capture : nullptr;
}

float PointsPerSecond(const engine::World& world) {
    const match::PointCaptureSettings* tuning = CaptureTuning(world);
    return static_cast<float>(tuning ? tuning->pointsPerSecond : match::PointCaptureSettings{}.pointsPerSecond);
}

bool IsLivePoint(const engine::World& world, const match::CapturePoint* point) {
    if (!point) return false;
    match::MatchArena* arena = world.findObjectOfType<match::MatchArena>();
    if (!arena || !arena->points()) return false;
    const auto points = arena->points()->capturePoints();
    return std::find(points.begin(), points.end(), point) != points.end();
}

}  // namespace ui
