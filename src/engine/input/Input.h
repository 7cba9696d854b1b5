#pragma once

#include "engine/core/Math.h"
#include "engine/input/Key.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Object;
struct Life;

/// One finger on the screen. The mouse is a finger too (while its left button is held); its wheel is a pinch.
/// Positions are window pixels with the origin at the lower left, y up.
struct Finger {
    int id = 0;  ///< Stable while the finger is down; the lowest free number when it lands.
    vec2 screenPosition{0};
    vec2 lastScreenPosition{0};  ///< Where it was at the start of this frame.
    vec2 startScreenPosition{0};
    vec2 screenDelta{0};  ///< Movement during this frame, in pixels.
    vec2 scaledDelta{0};  ///< The same movement scaled for the screen's density; pixels on a desktop.
    bool startedOverGui = false;
    bool isMouse = false;
    bool down = false;  ///< Landed during this frame.
    bool up = false;    ///< Lifted during this frame; it is gone next frame.
    double age = 0;     ///< Seconds since it landed.
};

/// Keys, mouse, fingers, named axes and typed text, as of the current frame. The window (or the driver) feeds it
/// between frames; game code and the canvas read it. A press is seen as "went down" in exactly one frame, even when
/// the key also came up within that frame.
class Input final {
public:
    using FingerListener = std::function<void(const Finger&)>;

    // ---- reading ----
    /// Held this frame (a key that went down and up within the frame counts as held for it).
    static bool key(Key key);
    static bool keyDown(Key key);
    static bool keyUp(Key key);
    static bool mouseButton(MouseButton button);
    static bool mouseButtonDown(MouseButton button);
    static bool mouseButtonUp(MouseButton button);
    static vec2 mousePosition();
    /// Wheel notches this frame, positive away from the user.
    static float mouseScroll();
    /// A named axis from -1 to 1: "Horizontal", "Vertical", "Mouse X", "Mouse Y", "Mouse ScrollWheel", or one
    /// made with defineAxis. An unknown name reads 0.
    static float axis(std::string_view name);
    static void defineAxis(std::string name, std::vector<Key> positive, std::vector<Key> negative);
    /// Text typed during this frame, UTF-8.
    static const std::string& inputString();

    /// The fingers that are down now (not those lifted this frame), in order of landing.
    static std::vector<Finger> fingers(bool ignoreStartedOverGui = false);
    /// Every finger of this frame, including those that lifted during it.
    static const std::vector<Finger>& allFingers();
    /// How much the fingers spread this frame (1 is no change), from two fingers or the mouse wheel.
    static float pinchScale(bool ignoreStartedOverGui = false);

    /// Called when a finger lands or lifts, over the interface or not. With an owner the listener is dropped once
    /// the owner is destroyed. Returns a handle for removeListener.
    static int onFingerDown(FingerListener listener, const Object* owner = nullptr);
    static int onFingerUp(FingerListener listener, const Object* owner = nullptr);
    static void removeListener(int handle);

    /// The canvas answers whether a screen point lies over the interface; asked once when a finger lands.
    static void setOverInterfaceTest(std::function<bool(vec2)> test);

    /// Asks the window to start or stop sending typed text (and show a screen keyboard where there is one).
    static void startTextInput();
    static void stopTextInput();
    static bool textInputActive();
    static void setTextInputSwitch(std::function<void(bool)> onSwitch);

    /// The factor from pixels to scaled finger movement (1 on a desktop).
    static void setDeltaScale(float scale);

    // ---- feeding: the window translates its events into these between frames; the driver calls them for
    // scripted input ----
    /// Ends a frame: forgets what went down or up and the lifted fingers, and ages the held ones. Input fed after
    /// this belongs to the next frame.
    static void endFrame(double unscaledDeltaTime);
    static void feedKey(Key key, bool down);
    static void feedMouseMove(vec2 position);
    static void feedMouseButton(MouseButton button, bool down, vec2 position);
    static void feedMouseWheel(float notches);
    /// A touch by the device's own finger number.
    static void feedTouch(std::int64_t deviceFinger, vec2 position, bool down);
    static void feedTouchMove(std::int64_t deviceFinger, vec2 position);
    static void feedText(std::string_view utf8);
    /// Lifts every key, button and finger, as when the window loses the keyboard.
    static void releaseAll();
    /// Back to a fresh state with no listeners; for tests.
    static void reset();
};

/// Puts text on the system clipboard; false when there is no window system to take it.
bool SetClipboardText(const std::string& text);

}  // namespace engine
