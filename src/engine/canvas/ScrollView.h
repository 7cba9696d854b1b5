#pragma once

#include "engine/canvas/PointerHandlers.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/UiEvent.h"
#include "engine/core/Component.h"

namespace engine {

/// Moves its content inside a viewport by dragging and by the wheel. Released, the content glides on and slows
/// down; pulled past an end, it springs back. The content is a child of the viewport.
class ScrollView final : public Component, public DragHandler, public ScrollHandler, public PointerDownHandler {
public:
    TL_OWN_FRAME_STEPS(ScrollView)

    /// The normalised position after every move (see normalizedPosition).
    UiEvent<vec2> onValueChanged;

    void describe(Fields& fields) override;

    RectTransform* content() const { return _content.getOrNull(); }
    void setContent(RectTransform* content) { _content.reset(content); }
    void setViewport(RectTransform* viewport) { _viewport.reset(viewport); }
    void setDirections(bool horizontal, bool vertical) {
        _horizontal = horizontal;
        _vertical = vertical;
    }
    vec2 velocity() const { return _velocity; }
    void stop() { _velocity = vec2(0); }

    /// How far the content is scrolled: 0 at the start (top or left), 1 at the end.
    vec2 normalizedPosition() const;
    void setNormalizedPosition(vec2 position);

    void onPointerDown(const PointerEvent& event) override;
    void onBeginDrag(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onEndDrag(const PointerEvent& event) override;
    void onScroll(const PointerEvent& event) override;

protected:
    void awake() override;
    void lateUpdate() override;

private:
    RectTransform& viewport() const;
    /// How far the content stands beyond its ends, in canvas units; zero inside.
    vec2 overshoot(vec2 position) const;
    vec2 toCanvasUnits(vec2 pixels) const;
    void moveTo(vec2 position);

    Ref<RectTransform> _content, _viewport;
    bool _horizontal = false, _vertical = true;
    bool _inertia = true;
    float _decelerationRate = 0.135f;  ///< Share of the speed kept after one second.
    float _elasticity = 0.1f;          ///< Seconds to spring back.
    float _wheelSensitivity = 40;
    bool _dragging = false;
    vec2 _velocity{0};
    vec2 _dragStartContent{0}, _dragStartPointer{0};
    vec2 _lastPosition{0};
};

}  // namespace engine
