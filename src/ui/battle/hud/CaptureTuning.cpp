#include "ui/battle/hud/CaptureTuning.h"

#include "engine/core/World.h"
#include "match/CapturePoints.h"
#include "match/MatchArena.h"
#include "match/MatchContext.h"

namespace ui {

namespace {

/// The running match's arena. The HUD asks for it several times a frame and a search of the scene costs more than
/// the rest of the HUD's work, so the last one found is kept while it lives and stays active.
match::MatchArena* RunningArena(const engine::World& world) {
    static const engine::World* keptWorld = nullptr;
    static engine::Ref<match::MatchArena> kept;
    match::MatchArena* arena = keptWorld == &world ? kept.getOrNull() : nullptr;
    if (arena && arena->gameObject().activeInHierarchy()) return arena;
    arena = world.findObjectOfType<match::MatchArena>();
    keptWorld = &world;
    kept.reset(arena);
    return arena;
}

}  // namespace

const match::PointCaptureSettings* CaptureTuning(const engine::World& world) {
    match::MatchArena* arena = RunningArena(world);
    return arena ? arena->context().capture : nullptr;
}

float PointsPerSecond(const engine::World& world) {
    const match::PointCaptureSettings* tuning = CaptureTuning(world);
    return static_cast<float>(tuning ? tuning->pointsPerSecond : match::PointCaptureSettings{}.pointsPerSecond);
}

bool IsLivePoint(const engine::World& world, const match::CapturePoint* point) {
    if (!point) return false;
    match::MatchArena* arena = RunningArena(world);
    // Asked for every point's badge every frame: looked up in place rather than in a list made for it.
    return arena && arena->points() && arena->points()->GetPointIndex(point) >= 0;
}

}  // namespace ui
