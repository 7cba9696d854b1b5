/*
 * Advances the frame and fixed-step clocks by accumulation, at the caller's pace.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(double realSeconds) {
    // With a cap of 0.25, a 2 s frame at scale 0.5 adds 0.25 unscaled and 0.125 scaled.
    const double capped = std::clamp(realSeconds, 0.0, static_cast<double>(_maximumDeltaTime));
    _unscaledDeltaTime = static_cast<float>(capped);
    _deltaTime = static_cast<float>(capped * _timeScale);
    _unscaledTime += capped;
    _time += _deltaTime;
    ++_frameCount;
}

void Time::beginFixedStep() {
    _inFixedStep = true;
    _fixedTime += _fixedDeltaTime;
    ++_fixedStepCount;
}

void Time::endFixedStep() { _inFixedStep = false; }

}  // namespace engine
