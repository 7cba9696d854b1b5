/*
 * Moves a signed fill value towards its target and turns the steps of that movement into hook
 * calls for derived classes. SetTargetValue() fixes target and speed; update() moves the value,
 * draws its magnitude and compares it with the previous frame's.
 */
#include "ui/battle/hud/BasePointCapture.h"

#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "ui/battle/hud/CaptureTuning.h"

#include <algorithm>
#include <cmath>

namespace ui {

void BasePointCapture::describe(engine::Fields& fields) {
    fields.add("ScaleDelta", ScaleDelta);
    fields.add("ScaleTime", ScaleTime);
    fields.add("Image", Image);
}

// The speed is set once per call, so any distance takes about 1 / perSecond seconds, with a floor
// for short ones. At 2 per second and a maxProgress of 10, going from 0.2 to 0.5 runs at max(0.6,
// 0.2) = 0.6 per second.
void BasePointCapture::SetSpeed(float target, float maxProgress) {
    const float perSecond = PointsPerSecond(world());
    _speed = std::max(std::abs(target - _value) * perSecond, perSecond / std::abs(maxProgress));
    _targetValue = target;
}

void BasePointCapture::SetTargetValue(float target, engine::Color colour, float maxProgress) {
    SetSpeed(target, maxProgress);
    if (Image && Image->color() != colour) {
        // Called before the new colour is set, so an override still sees the old one on the image.
        OnChangeProgressSide();
        Image->setColor(colour);
    }
}

void BasePointCapture::SetTargetValue(float target, float maxProgress) { SetSpeed(target, maxProgress); }

void BasePointCapture::update() {
    _value = engine::MoveTowards(_value, _targetValue, _speed * world().time().deltaTime());
    if (Image) Image->setFillAmount(std::abs(_value));
    const bool crossed = (_lastValue >= 0 && _value <= 0) || (_lastValue <= 0 && _value >= 0);
    // The minimum difference keeps a value resting at 0 from reporting a reset on every frame.
    if (crossed && std::abs(_lastValue - _value) > 1e-6f) {
        OnResetProgress();
        _lastValue = _value;
        return;
    }
    // Magnitudes are compared, so both sides behave alike: 0.98 to 1 reports a fill, 1 to 0.97 the
    // start of a drain, and resting at 1 nothing.
    if (std::abs(_lastValue) < 1 && std::abs(_value) >= 1)
        OnFillProgress();
    else if (std::abs(_lastValue) >= 1 && std::abs(_value) < 1)
        OnStartResetProgress();
    _lastValue = _value;
}

void BasePointCapture::Pop(engine::GameObject& target) { startRoutine(PopRoutine(engine::Ref<engine::GameObject>(&target))); }

engine::Routine BasePointCapture::PopRoutine(engine::Ref<engine::GameObject> target) {
    float progress = 0;
    for (float direction : {0.5f, -0.5f}) {
        do {
            // Each direction takes half of ScaleTime: with 0.5 the step is deltaTime / 0.25, up to
            // 1 and then, with the negative sign, back to 0. The default ScaleDelta of 0.5 gives a
            // peak scale of 1.5.
            progress = engine::Clamp01(progress + world().time().deltaTime() / (ScaleTime * direction));
            // The target may be destroyed while the routine waits for the next frame, so it is
            // tested before every use.
            if (!target) co_return;
            target->transform().setLocalScale(engine::vec3(1 + progress * ScaleDelta));
            co_await engine::nextFrame();
        } while (direction > 0 ? progress < 1 : progress > 0);
    }
}

}  // namespace ui
