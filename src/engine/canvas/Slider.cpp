/*
 * Turns a pointer position into a value, and the value into anchors. Presses and drags go through
 * follow to setValue, which places the parts before it tells the listeners. lateUpdate places them
 * again each frame, which also picks up a range change that left the value itself alone.
 */
#include "engine/canvas/Slider.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>

namespace engine {

TL_COMPONENT(Slider);

void Slider::describe(Fields& fields) {
    Selectable::describe(fields);
    fields.add("minValue", _min);
    fields.add("maxValue", _max);
    fields.add("value", _value);
    fields.add("wholeNumbers", _wholeNumbers);
    fields.add("fill", _fill);
    fields.add("handle", _handle);
}

void Slider::awake() {
    Selectable::awake();
    place();
}

void Slider::lateUpdate() {
    Selectable::lateUpdate();
    place();
}

void Slider::setRange(float min, float max, bool wholeNumbers) {
    _min = min;
    _max = max;
    _wholeNumbers = wholeNumbers;
    setValue(_value);
}

void Slider::setParts(RectTransform* fill, RectTransform* handle) {
    _fill.reset(fill);
    _handle.reset(handle);
    place();
}

float Slider::normalizedValue() const { return _max == _min ? 0.0f : Clamp01((_value - _min) / (_max - _min)); }

void Slider::setValue(float value) {
    // The bounds are ordered first, as std::clamp needs, so a range may also run backwards, from
    // 10 to 0.
    float v = std::clamp(value, std::min(_min, _max), std::max(_min, _max));
    if (_wholeNumbers) v = std::round(v);
    if (v == _value) return;
    _value = v;
    place();
    onValueChanged.invoke(_value);
}

void Slider::onPointerDown(const PointerEvent& event) {
    Selectable::onPointerDown(event);
    follow(event.position);
}

void Slider::follow(vec2 screenPoint) {
    // Checked on each event, so a slider disabled in mid-drag stops following.
    if (!isInteractable()) return;
    RectTransform* rect = RectOf(gameObject());
    const auto local = rect ? rect->screenToLocal(screenPoint) : std::nullopt;
    if (!local) return;
    const Rect r = rect->rect();
    if (r.width <= 0) return;
    // A local x of -50 in a rectangle that starts at -100 and is 200 wide gives 0.25, which sets 2
    // on a range from 0 to 8.
    setValue(_min + Clamp01((local->x - r.x) / r.width) * (_max - _min));
}

void Slider::place() {
    const float t = normalizedValue();
    if (RectTransform* fill = _fill.getOrNull()) fill->setAnchors({0, 0}, {t, 1});
    if (RectTransform* handle = _handle.getOrNull()) handle->setAnchors({t, 0}, {t, 1});
}

}  // namespace engine
