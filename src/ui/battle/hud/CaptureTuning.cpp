#include "ui/battle/hud/CaptureTuning.h"

#include "match/GameService.h"
#include "match/MatchContext.h"

namespace ui {

// The running match does not publish its tuning yet; until it does the widgets use a new match's.
const match::PointCaptureSettings* CaptureTuning(const match::IGameService* games) {
    (void)games;
    return nullptr;
}

float PointsPerSecond(const match::IGameService* games) {
    const match::PointCaptureSettings* tuning = CaptureTuning(games);
    return static_cast<float>(tuning ? tuning->pointsPerSecond : match::PointCaptureSettings{}.pointsPerSecond);
}

}  // namespace ui
