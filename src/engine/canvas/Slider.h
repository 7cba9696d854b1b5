#pragma once

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/UiEvent.h"

namespace engine {

/// A value between a minimum and a maximum, set by tapping or dragging along its width. The fill's right anchor
/// and the handle's anchors follow the value.
class Slider final : public Selectable, public DragHandler {
public:
    TL_OWN_FRAME_STEPS(Slider)

    UiEvent<float> onValueChanged;

    void describe(Fields& fields) override;

    float value() const { return _value; }
    void setValue(float value);
    float normalizedValue() const;
    void setRange(float min, float max, bool wholeNumbers = false);
    void setParts(RectTransform* fill, RectTransform* handle);

    void onPointerDown(const PointerEvent& event) override;
    void onBeginDrag(const PointerEvent& event) override { follow(event.position); }
    void onDrag(const PointerEvent& event) override { follow(event.position); }
    void onEndDrag(const PointerEvent& event) override { (void)event; }

protected:
    void awake() override;
    void lateUpdate() override;

private:
    void follow(vec2 screenPoint);
    void place();

    float _min = 0, _max = 1, _value = 0;
    bool _wholeNumbers = false;
    Ref<RectTransform> _fill, _handle;
};

}  // namespace engine
