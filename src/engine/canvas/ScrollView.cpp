/*
 * Scrolls by rewriting the content's anchored position. Pointer input and lateUpdate both go
 * through moveTo, so the axis locks and the change event sit in one place. A drag sets the
 * position from where it began while lateUpdate samples the resulting speed. After release,
 * lateUpdate glides on with that speed, or pulls the content back where overshoot finds it past an
 * end.
 */
#include "engine/canvas/ScrollView.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

TL_COMPONENT(ScrollView);

void ScrollView::describe(Fields& fields) {
    fields.add("content", _content);
    fields.add("viewport", _viewport);
    fields.add("horizontal", _horizontal);
    fields.add("vertical", _vertical);
    fields.add("inertia", _inertia);
    fields.add("decelerationRate", _decelerationRate);
    fields.add("elasticity", _elasticity);
    fields.add("wheelSensitivity", _wheelSensitivity);
}

void ScrollView::awake() {
    if (!RectOf(gameObject())) gameObject().addComponent<RectTransform>();
}

RectTransform& ScrollView::viewport() const {
    if (RectTransform* v = _viewport.getOrNull()) return *v;
    return *RectOf(gameObject());
}

// Divides by the viewport's world scale, so 30 pixels at scale 2 become 15 units. A zero scale
// gives 0 rather than a division by zero.
vec2 ScrollView::toCanvasUnits(vec2 pixels) const {
    const vec3 scale = viewport().transform().lossyScale();
    return {scale.x != 0 ? pixels.x / scale.x : 0, scale.y != 0 ? pixels.y / scale.y : 0};
}

// Subtracting the result from `position` brings the content back to its end. With a viewport from
// 0 to 100 and content 300 wide, a left edge at 20 gives 20, and a right edge at 80 gives -20.
vec2 ScrollView::overshoot(vec2 position) const {
    RectTransform* content = _content.getOrNull();
    if (!content) return vec2(0);
    // The content's rectangle in the viewport's space, if it stood at `position`.
    const Rect view = viewport().rect();
    const Rect own = content->rect();
    const vec2 shift = position - content->anchoredPosition();
    const vec2 offset = vec2(content->transform().localPosition()) + shift;
    const vec2 lo = offset + vec2(own.x, own.y), hi = lo + vec2(own.width, own.height);
    vec2 out(0);
    for (int axis = 0; axis < 2; ++axis) {
        const float viewLo = axis == 0 ? view.x : view.y;
        const float viewHi = viewLo + (axis == 0 ? view.width : view.height);
        const float extent = hi[axis] - lo[axis];
        const float room = viewHi - viewLo;
        if (extent <= room) {
            // Short content rests at the start: the left, or the top.
            out[axis] = axis == 0 ? lo[axis] - viewLo : hi[axis] - viewHi;
        } else if (lo[axis] > viewLo) {
            out[axis] = lo[axis] - viewLo;
        } else if (hi[axis] < viewHi) {
            out[axis] = hi[axis] - viewHi;
        }
    }
    return out;
}

vec2 ScrollView::normalizedPosition() const {
    RectTransform* content = _content.getOrNull();
    if (!content) return vec2(0);
    const vec2 view = viewport().size(), own = content->size();
    const vec2 range = glm::max(own - view, vec2(0));
    const Rect ownRect = content->rect();
    const vec2 lo = vec2(content->transform().localPosition()) + vec2(ownRect.x, ownRect.y);
    const Rect viewRect = viewport().rect();
    vec2 t(0);
    if (range.x > 0) t.x = Clamp01((viewRect.x - lo.x) / range.x);
    // Scrolling on moves the content up, so y measures how far its top stands above the
    // viewport's: 50 out of a range of 200 gives 0.25. An axis without range stays 0.
    if (range.y > 0) t.y = Clamp01(((lo.y + own.y) - (viewRect.y + viewRect.height)) / range.y);
    return t;
}

void ScrollView::setNormalizedPosition(vec2 t) {
    RectTransform* content = _content.getOrNull();
    if (!content) return;
    const vec2 range = glm::max(content->size() - viewport().size(), vec2(0));
    const vec2 now = normalizedPosition();
    vec2 position = content->anchoredPosition();
    // Towards the end x falls and y rises, hence the opposite signs.
    position.x -= (t.x - now.x) * range.x;
    position.y += (t.y - now.y) * range.y;
    moveTo(position);
}

void ScrollView::moveTo(vec2 position) {
    RectTransform* content = _content.getOrNull();
    if (!content) return;
    const vec2 now = content->anchoredPosition();
    if (!_horizontal) position.x = now.x;
    if (!_vertical) position.y = now.y;
    // Without this, lateUpdate would fire the event every frame while the content rests.
    if (position == now) return;
    content->setAnchoredPosition(position);
    onValueChanged.invoke(normalizedPosition());
}

void ScrollView::onPointerDown(const PointerEvent&) { _velocity = vec2(0); }

void ScrollView::onBeginDrag(const PointerEvent& event) {
    if (!_content) return;
    _dragging = true;
    _velocity = vec2(0);
    _dragStartContent = _content->anchoredPosition();
    _dragStartPointer = event.position;
    _lastPosition = _dragStartContent;
}

void ScrollView::onDrag(const PointerEvent& event) {
    if (!_dragging || !_content) return;
    // Measured from the drag's start, not from the last event, so that the easing below is not
    // applied on top of itself.
    vec2 position = _dragStartContent + toCanvasUnits(event.position - _dragStartPointer);
    // Pulled past an end, the content follows less and less.
    const vec2 beyond = overshoot(position);
    const vec2 view = viewport().size();
    for (int axis = 0; axis < 2; ++axis)
        if (beyond[axis] != 0 && view[axis] > 0) {
            const float pulled = std::abs(beyond[axis]);
            // Approaches the viewport's size without reaching it: a pull of 100 in a viewport of
            // 400 shows as about 48.
            const float eased = (1 - 1 / (pulled * 0.55f / view[axis] + 1)) * view[axis];
            position[axis] -= beyond[axis] - std::copysign(eased, beyond[axis]);
        }
    moveTo(position);
}

void ScrollView::onEndDrag(const PointerEvent&) { _dragging = false; }

void ScrollView::onScroll(const PointerEvent& event) {
    if (!_content) return;
    vec2 delta = event.scroll * _wheelSensitivity;
    // A plain wheel also drives a sideways list. The sign flips because the end lies towards
    // smaller x but larger y.
    if (!_vertical && _horizontal && delta.x == 0) delta.x = -delta.y;
    _velocity = vec2(0);
    vec2 position = _content->anchoredPosition() + delta;
    // The wheel stops dead at the ends, so no spring back follows.
    position -= overshoot(position);
    moveTo(position);
}

void ScrollView::lateUpdate() {
    RectTransform* content = _content.getOrNull();
    if (!content) return;
    const float dt = world().time().unscaledDeltaTime();
    if (dt <= 0) return;
    const vec2 position = content->anchoredPosition();
    if (_dragging) {
        // The speed of the finger, smoothed, carries on after release.
        const vec2 speed = (position - _lastPosition) / dt;
        // At a dt of 0.02 the newest speed weighs 0.2, so holding the finger still before release
        // lets the glide die away.
        _velocity = glm::mix(_velocity, speed, std::min(1.0f, dt * 10));
        _lastPosition = position;
        return;
    }
    vec2 next = position;
    const vec2 beyond = overshoot(position);
    for (int axis = 0; axis < 2; ++axis) {
        if (beyond[axis] != 0) {
            // A critically damped spring back to the end.
            const float k = std::min(1.0f, dt / std::max(_elasticity, 1e-3f));
            // With dt 0.02 and elasticity 0.1, k is 0.2, and 50 units beyond become 40.
            next[axis] -= beyond[axis] * k;
            // Shrinking by a share each frame would creep on, so the last half unit is closed at
            // once.
            if (std::abs(beyond[axis] * (1 - k)) < 0.5f) next[axis] = position[axis] - beyond[axis];
            _velocity[axis] = 0;
        } else if (_inertia) {
            // Raising to dt keeps the decay independent of the frame rate: at a rate of 0.135, a
            // speed of 1000 is 135 after one second.
            _velocity[axis] *= std::pow(_decelerationRate, dt);
            if (std::abs(_velocity[axis]) < 1) _velocity[axis] = 0;
            next[axis] += _velocity[axis] * dt;
        } else {
            _velocity[axis] = 0;
        }
    }
    moveTo(next);
}

}  // namespace engine
