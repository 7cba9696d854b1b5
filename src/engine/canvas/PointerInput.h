#pragma once

#include "engine/core/Math.h"

#include <string>

namespace engine {

/// Editing keys that a focused text field reads.
enum class EditKey { Backspace, Delete, Enter, Escape, Left, Right, Home, End };

/// What the input layer tells the interface. Positions are screen pixels, origin bottom left, y up; a finger keeps
/// its identity from down to up, and several may be down at once. The mouse is finger 0 and its wheel `wheel`.
class PointerInput {
public:
    virtual ~PointerInput() = default;
    virtual void fingerDown(int finger, vec2 position) = 0;
    virtual void fingerMove(int finger, vec2 position) = 0;
    virtual void fingerUp(int finger, vec2 position) = 0;
    /// A finger that the system took away (the window lost it): no click follows.
    virtual void fingerCancel(int finger) = 0;
    /// Wheel or two-finger scroll; positive `delta` scrolls the content up.
    virtual void wheel(vec2 position, vec2 delta) = 0;
    virtual void textInput(const std::string& utf8) = 0;
    virtual void editKey(EditKey key) = 0;
    /// Whether a tap here would land on the interface rather than on the scene.
    virtual bool isOverInterface(vec2 position) const = 0;
};

}  // namespace engine
