/*
 * Colours the zone poles over time, as chains of steps in which each step does one frame's work
 * and queues the next, so nothing moves unless update() is called. A change of owner waits for the
 * local side and the poles, then fades. A blink starts only when no fade is under way, and a fade
 * that starts during a blink cuts it short through the shared _blinkTimer.
 */
#include "match/CapturePointAnimation.h"

#include "match/BaseGameMode.h"
#include "platform/relay/RelayClient.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace match {

CapturePointAnimation::CapturePointAnimation(MatchContext& context, BaseGameMode& mode, IZonePoles& poles)
    : _context(context), _mode(mode), _poles(poles) {}

std::int32_t CapturePointAnimation::OurTeam() {
    if (_ourTeam < 0)
        if (const auto* entry = _mode.GetGameInfoById(_context.relay->localPlayer().actor)) _ourTeam = entry->team;
    return _ourTeam;
}

void CapturePointAnimation::update(float dt) {
    // Stored before the steps run, because fadeStep and blinkStep subtract it from their timers.
    _dt = dt;
    _steps.update(dt);
}

void CapturePointAnimation::SetOwnerWithDelay(std::int32_t ownerId) {
    // The colour is chosen inside the step, since OurTeam() is -1 until the roster entry exists
    // and our own point would turn red.
    _steps.when([this] { return OurTeam() >= 0 && _poles.generated(); },
                [this, ownerId] {
                    const auto& settings = *_context.capture;
                    SetColorWithDelay(ownerId == -1          ? settings.neutralColor
                                      : ownerId == OurTeam() ? settings.blueColor
                                                             : settings.redColor);
                });
}

void CapturePointAnimation::SetColorWithDelay(glm::vec4 target) {
    _disableBlink = true;
    // At zero the next blinkStep restores its base colour and ends.
    if (_blinkTimer > 0) _blinkTimer = 0;
    _steps.after(0, [this, target] { fadeStep(target, _poles.color(), _context.capture->colorChangeTimer); });
}

void CapturePointAnimation::fadeStep(glm::vec4 target, glm::vec4 start, float t) {
    if (t <= 0) {
        _poles.SetColor(target);
        _disableBlink = false;
        return;
    }
    t -= _dt;
    // The share left of the start colour: with a timer of 2 s and t at 0.5 it is 0.25, so three
    // quarters are target.
    const float share = std::clamp(t / _context.capture->colorChangeTimer, 0.0f, 1.0f);
    _poles.SetColor(glm::mix(target, start, share));
    _steps.after(0, [this, target, start, t] { fadeStep(target, start, t); });
}

void CapturePointAnimation::BlinkAlpha(std::int32_t) {
    if (_blinking || _disableBlink) return;
    _blinking = true;
    _blinkTimer = _context.capture->colorBlinkTimer;
    const glm::vec4 base = _poles.color();
    _steps.after(0, [this, base] { blinkStep(base); });
}

void CapturePointAnimation::blinkStep(glm::vec4 base) {
    if (_blinkTimer > 0) {
        _blinkTimer -= _dt;
        // Half a sine wave: 0 at the start, 1 (full white) at half time, back to 0 at the end.
        const float a = std::sin((1 - _blinkTimer / _context.capture->colorBlinkTimer) * std::numbers::pi_v<float>);
        _poles.SetColor(glm::mix(base, glm::vec4(1), a));
        _steps.after(0, [this, base] { blinkStep(base); });
        return;
    }
    _poles.SetColor(base);
    _blinking = false;
}

}  // namespace match
