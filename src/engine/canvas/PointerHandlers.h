#pragma once

#include "engine/canvas/PointerInput.h"
#include "engine/core/Math.h"

#include <string>

namespace engine {

/// One finger's event as the interface's components receive it.
struct PointerEvent {
    int finger = 0;
    vec2 position{0};
    vec2 pressPosition{0};
    vec2 delta{0};  ///< Since the last event of this finger.
    vec2 scroll{0};
};

// Components take part in the interface's events by deriving from these. The event system finds the first one
// on the tapped object or its ancestors.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(const PointerEvent& event) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(const PointerEvent& event) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(const PointerEvent& event) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(const PointerEvent& event) = 0;
    virtual void onDrag(const PointerEvent& event) = 0;
    virtual void onEndDrag(const PointerEvent& event) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void onScroll(const PointerEvent& event) = 0;
};
/// A field that takes typed text while it has the focus.
class TextInputHandler {
public:
    virtual ~TextInputHandler() = default;
    virtual void onFocus(bool focused) = 0;
    virtual void onTextInput(const std::string& utf8) = 0;
    virtual void onEditKey(EditKey key) = 0;
};

}  // namespace engine
