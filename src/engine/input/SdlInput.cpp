/*
 * Translates SDL events into calls on Input's feeding functions. The event's type picks the
 * branch; keys and buttons go through lookups whose empty result drops those the game has no value
 * for, and positions become pixels with y up before they are passed on. Nothing is kept here
 * between events.
 */
#include "engine/input/SdlInput.h"

#include "engine/input/Input.h"

#include <SDL2/SDL.h>

namespace engine {
namespace {

std::optional<Key> FromScancode(SDL_Scancode code) {
    // Letters, the digits 1 to 9 and F1 to F12 are mapped by offset, which holds only while SDL
    // and Key both list them in unbroken runs of the same order. SDL_SCANCODE_C is two past A and
    // so gives Key::C.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::A) + (code - SDL_SCANCODE_A));
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Alpha1) + (code - SDL_SCANCODE_1));
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        // SDL puts 0 after 9 while Key puts Alpha0 before Alpha1, so the digit range above cannot
        // cover it.
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_HOME: return Key::Home;
        case SDL_SCANCODE_END: return Key::End;
        case SDL_SCANCODE_PAGEUP: return Key::PageUp;
        case SDL_SCANCODE_PAGEDOWN: return Key::PageDown;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_MINUS: return Key::Minus;
        case SDL_SCANCODE_EQUALS: return Key::Equals;
        case SDL_SCANCODE_COMMA: return Key::Comma;
        case SDL_SCANCODE_PERIOD: return Key::Period;
        case SDL_SCANCODE_SLASH: return Key::Slash;
        default: return std::nullopt;
    }
}

std::optional<MouseButton> FromButton(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        default: return std::nullopt;
    }
}

}  // namespace

bool FeedSdlInputEvent(const SDL_Event& event, int windowWidth, int windowHeight) {
    // The window's y grows downward; ours grows upward.
    auto pixel = [&](int x, int y) { return vec2(static_cast<float>(x), static_cast<float>(windowHeight - 1 - y)); };
    // Touch positions arrive as fractions of the window, so they are scaled by its size and
    // flipped: y 0.25 in a window 800 high becomes 600.
    auto normalised = [&](float x, float y) {
        return vec2(x * static_cast<float>(windowWidth), (1.0f - y) * static_cast<float>(windowHeight));
    };
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // A key without a mapping is dropped, yet the event still counts as input. Key repeat
            // also arrives as SDL_KEYDOWN and is fed as another press.
            if (auto key = FromScancode(event.key.keysym.scancode)) Input::feedKey(*key, event.type == SDL_KEYDOWN);
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // touch already reported as a finger
            // In a window 600 high the top row, y 0, becomes 599 and the bottom row, 599, becomes
            // 0.
            Input::feedMouseMove(pixel(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            if (auto button = FromButton(event.button.button))
                Input::feedMouseButton(*button, event.type == SDL_MOUSEBUTTONDOWN, pixel(event.button.x, event.button.y));
            return true;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
            // preciseY can hold fractions of a notch, which the whole-number y would lose.
            Input::feedMouseWheel(event.wheel.preciseY);
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
            Input::feedTouch(event.tfinger.fingerId, normalised(event.tfinger.x, event.tfinger.y), event.type == SDL_FINGERDOWN);
            return true;
        case SDL_FINGERMOTION:
            Input::feedTouchMove(event.tfinger.fingerId, normalised(event.tfinger.x, event.tfinger.y));
            return true;
        case SDL_TEXTINPUT: Input::feedText(event.text.text); return true;
        default: return false;
    }
}

// SDL returns 0 on success. The text is passed as a C string, so it ends at the first null byte.
bool SetClipboardText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace engine
