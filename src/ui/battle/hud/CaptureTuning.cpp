#include "ui/battle/hud/CaptureTuning.h"

#include "engine/core/World.h"
#include "match/MatchArena.h"
#include "match/MatchContext.h"

namespace ui {

const match::PointCaptureSettings* CaptureTuning(const engine::World& world) {
    match::MatchArena* arena = world.findObjectOfType<match::MatchArena>();
    return arena ? arena->context().capture : nullptr;
}

float PointsPerSecond(const engine::World& world) {
    const match::PointCaptureSettings* tuning = CaptureTuning(world);
    return static_cast<float>(tuning ? tuning->pointsPerSecond : match::PointCaptureSettings{}.pointsPerSecond);
}

}  // namespace ui
