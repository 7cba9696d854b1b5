#pragma once

#include "engine/canvas/PointerHandlers.h"
#include "engine/canvas/PointerInput.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <map>

namespace engine {

class CanvasSystem;
class GameObject;

/// Turns fingers into interface events through hit testing: the top-most graphic that takes taps under the finger
/// decides, so a covered button is not pressed. A press that turns into a drag is not a click.
class EventSystem final : public PointerInput {
public:
    explicit EventSystem(CanvasSystem& canvas) : _canvas(canvas) {}

    void fingerDown(int finger, vec2 position) override;
    void fingerMove(int finger, vec2 position) override;
    void fingerUp(int finger, vec2 position) override;
    void fingerCancel(int finger) override;
    void wheel(vec2 position, vec2 delta) override;
    void textInput(const std::string& utf8) override;
    void editKey(EditKey key) override;
    bool isOverInterface(vec2 position) const override;

    /// Pixels a finger must travel before its press becomes a drag.
    float dragThreshold() const { return _dragThreshold; }
    void setDragThreshold(float pixels) { _dragThreshold = pixels; }

    /// The object whose graphic a tap here would land on.
    GameObject* objectAt(vec2 position) const;

    /// Gives the keyboard to a text field, or takes it away with null.
    void setFocus(Component* field);
    Component* focus() const { return _focus.getOrNull(); }
    /// Whether a text field has the keyboard: the window then turns on text entry (and a screen keyboard).
    bool wantsTextInput() const { return _focus.getOrNull() != nullptr; }

private:
    struct Press {
        Ref<Component> down, click, drag;
        vec2 pressPosition{0}, last{0};
        bool dragging = false;
    };

    CanvasSystem& _canvas;
    std::map<int, Press> _presses;
    Ref<Component> _focus;
    float _dragThreshold = 10;
};

}  // namespace engine
