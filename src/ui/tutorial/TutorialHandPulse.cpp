/*
 * Moves or scales the hand each frame along a wave of unscaled time. It remembers the position it
 * last wrote, which tells its own movement from a placement by other code.
 */
#include "ui/tutorial/TutorialHandPulse.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <cmath>
#include <numbers>

namespace ui::tutorial {

TL_COMPONENT(TutorialHandPulse);

namespace {
/// How far a tap presses the hand in.
constexpr float kTapScale = 0.85f;
}  // namespace

void TutorialHandPulse::describe(engine::Fields& fields) {
    fields.add("travel", travel);
    fields.add("period", period);
    fields.add("both", both);
}

void TutorialHandPulse::onEnable() {
    _time = 0;
    if (engine::RectTransform* rect = engine::RectOf(gameObject())) _base = _written = rect->anchoredPosition();
}

void TutorialHandPulse::update() {
    engine::RectTransform* rect = engine::RectOf(gameObject());
    // A period of zero or less leaves the hand still and keeps the division below from dividing by
    // zero.
    if (!rect || period <= 0) return;
    // A placement since the last frame is the new place to move around.
    if (rect->anchoredPosition() != _written) _base = rect->anchoredPosition();
    _time += world().time().unscaledDeltaTime();
    const float phase = std::fmod(_time / period, 1.0f);
    // Rises from 0 to 1 and falls back within one period: phase 0.25 gives 0.5, phase 0.5 gives 1.
    const float wave = 0.5f - 0.5f * std::cos(phase * 2 * std::numbers::pi_v<float>);
    if (travel == engine::vec2(0)) {
        const float s = 1 - (1 - kTapScale) * wave;
        // Only the sign of the x scale survives, so a mirrored hand stays mirrored.
        transform().setLocalScale({s * (transform().localScale().x < 0 ? -1 : 1), s, 1});
        return;
    }
    const float reach = both ? std::sin(phase * 2 * std::numbers::pi_v<float>) : wave;
    _written = _base + travel * reach;
    rect->setAnchoredPosition(_written);
}

}  // namespace ui::tutorial
