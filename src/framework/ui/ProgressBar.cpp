/*
 * Animates a fill bar towards a target. SetValue stores the clamped target and arms the delay,
 * then update() moves _value there frame by frame; SetInstantValue skips the movement, also when
 * the bar is disabled.
 */
#include "framework/ui/ProgressBar.h"

#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace framework {

TL_COMPONENT(ProgressBar);

namespace {
float MoveTowards(float from, float to, float step) {
    // Landing exactly on the target prevents overshoot and lets the comparison of _value with 0 in
    // SetValue work.
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}
}  // namespace

void ProgressBar::describe(engine::Fields& fields) {
    fields.add("progressBarStyle", progressBarStyle);
    fields.add("instantFullFill", instantFullFill);
    fields.add("foregroundImage", foregroundImage);
    fields.add("tempLineImage", tempLineImage);
    fields.add("speed", speed);
    fields.add("tempLineDelay", tempLineDelay);
}

void ProgressBar::draw(float foreground, float trailing) {
    if (foregroundImage) foregroundImage->setFillAmount(foreground);
    if (tempLineImage) tempLineImage->setFillAmount(trailing);
}

void ProgressBar::SetValue(float value) {
    _targetValue = std::clamp(value, -1.0f, 1.0f);
    // Applies only from an empty bar: 0 to 1 fills at once, 0.2 to 1 still moves.
    const bool fullAtOnce = instantFullFill && _value == 0 && std::abs(_targetValue) >= 1;
    if (!gameObject().activeInHierarchy() || fullAtOnce) {
        SetInstantValue();
        return;
    }
    // Each new value restarts the full wait, even if the trailing line was already shrinking.
    _currentTempLineDelay = tempLineDelay;
}

void ProgressBar::SetInstantValue() {
    _value = _targetValue;
    draw(std::abs(_targetValue), std::abs(_targetValue));
}

void ProgressBar::start() { draw(0, 0); }

void ProgressBar::onEnable() { SetValue(_targetValue); }

void ProgressBar::onDisable() { SetInstantValue(); }

void ProgressBar::update() {
    const float dt = world().time().deltaTime();
    if (_targetValue >= _value || progressBarStyle == ProgressBarStyles::SmoothAll) {
        _value = MoveTowards(_value, _targetValue, speed * dt);
        draw(std::abs(_value), std::abs(_value));
        return;
    }
    // With the default speed and delay, a drop from 0.8 to 0.3 shows the foreground at 0.3 at
    // once, holds the trailing line at 0.8 for a second, then shrinks it over another second.
    if (foregroundImage) foregroundImage->setFillAmount(std::abs(_targetValue));
    if (_currentTempLineDelay > 0) {
        _currentTempLineDelay -= dt;
        return;
    }
    _value = MoveTowards(_value, _targetValue, speed * dt);
    if (tempLineImage) tempLineImage->setFillAmount(std::abs(_value));
}

}  // namespace framework
