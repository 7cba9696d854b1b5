/*
 * Turns device events into input state that is polled or heard through finger listeners. The feed
 * functions write into one static State, where press and release edges, wheel and text gather
 * until endFrame clears them; endFrame therefore belongs after the frame's readers and before the
 * next events. The left mouse button and touches both become fingers, which arrive through Land
 * and leave through Lift. A lifted finger stays in the list, marked `up`, until endFrame, so that
 * the frame can still see it go.
 */
#include "engine/input/Input.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <map>

namespace engine {
namespace {

/// How far one wheel notch spreads a pinch.
constexpr float kWheelPinchPerNotch = 1.1f;
/// "Mouse X" and "Mouse Y" in axis units per pixel of movement.
constexpr float kMouseAxisPerPixel = 0.1f;

struct Axis {
    std::vector<Key> positive;
    std::vector<Key> negative;
};

struct Listener {
    int handle;
    Input::FingerListener call;
    std::shared_ptr<Life> owner;  ///< Empty when the listener has no owner.
    // Tells a listener added without an owner, which stays until it is removed, from one whose
    // owner has gone.
    bool owned;
};

// Ties the device's number for a finger to the small id given out here, for as long as the touch
// is down.
struct TouchSlot {
    std::int64_t deviceFinger;
    int id;
};

struct State {
    // `held` is the state as of the last event, the other two are edges since the last endFrame; a
    // quick tap sets both edges and leaves `held` clear.
    std::bitset<kKeyCount> held, went_down, went_up;
    std::bitset<kMouseButtonCount> buttons, buttons_down, buttons_up;
    vec2 mouse{0};
    vec2 mouseAtFrameStart{0};
    float wheel = 0;
    std::string text;
    std::vector<Finger> fingers;
    std::vector<TouchSlot> touches;
    // The transparent comparison lets axis() look up a string_view without building a string.
    std::map<std::string, Axis, std::less<>> axes;
    std::vector<Listener> downListeners, upListeners;
    // One counter serves both listener lists, so removeListener can search both for a handle
    // without hitting a stranger.
    int nextHandle = 1;
    std::function<bool(vec2)> overInterface;
    std::function<void(bool)> textSwitch;
    bool textActive = false;
    float deltaScale = 1;

    State() {
        axes["Horizontal"] = {{Key::D, Key::Right}, {Key::A, Key::Left}};
        axes["Vertical"] = {{Key::W, Key::Up}, {Key::S, Key::Down}};
    }
};

State& S() {
    static State state;
    return state;
}

std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
std::size_t Index(MouseButton button) { return static_cast<std::size_t>(button); }

void Notify(std::vector<Listener>& listeners, const Finger& finger) {
    // Listeners of dead owners are dropped here, at the next notification, not when the owner
    // dies.
    std::erase_if(listeners, [](const Listener& l) { return l.owned && (!l.owner || !l.owner->target); });
    // A listener may add or remove listeners; call a copy.
    const auto calls = listeners;
    for (const auto& l : calls) {
        // An owner may have died in an earlier call of this same round, after the purge above.
        if (l.owned && !l.owner->target) continue;
        try {
            l.call(finger);
        } catch (...) {
            Log::exception("finger listener", std::current_exception());
        }
    }
}

// A lifted finger frees its id at once: with 0 and 2 down the next is 1, even if an old 1 still
// waits for endFrame. Two entries can then share an id, which is why Find skips those that are up.
int LowestFreeId() {
    for (int id = 0;; ++id)
        if (std::none_of(S().fingers.begin(), S().fingers.end(), [&](const Finger& f) { return f.id == id && !f.up; })) return id;
}

Finger* Find(int id) {
    for (auto& f : S().fingers)
        if (f.id == id && !f.up) return &f;
    return nullptr;
}

void Land(int id, vec2 position, bool isMouse) {
    Finger f;
    f.id = id;
    f.screenPosition = f.lastScreenPosition = f.startScreenPosition = position;
    f.isMouse = isMouse;
    f.down = true;
    // Tested once, at landing: a finger that began over the interface keeps the mark wherever it
    // slides. If the test throws, the finger lands all the same.
    if (S().overInterface) {
        try {
            f.startedOverGui = S().overInterface(position);
        } catch (...) {
            Log::exception("interface hit test", std::current_exception());
        }
    }
    S().fingers.push_back(f);
    Notify(S().downListeners, f);
}

// The delta runs from where the finger stood at the last endFrame, so moves within a frame add up:
// from 10 to 14 to 20 gives 10, not 6.
void MoveTo(Finger& f, vec2 position) {
    f.screenPosition = position;
    f.screenDelta = position - f.lastScreenPosition;
    f.scaledDelta = f.screenDelta * S().deltaScale;
}

void Lift(int id, vec2 position) {
    Finger* f = Find(id);
    if (!f) return;
    MoveTo(*f, position);
    f->up = true;
    // Listeners get a copy because one that feeds another finger may make the vector reallocate,
    // leaving `f` dangling.
    const Finger copy = *f;
    Notify(S().upListeners, copy);
}

int AddListener(std::vector<Listener>& list, Input::FingerListener listener, const Object* owner) {
    const int handle = S().nextHandle++;
    list.push_back({handle, std::move(listener), owner ? owner->life() : nullptr, owner != nullptr});
    return handle;
}

}  // namespace

// The edge counts too, so a key pressed and released between two frames still reads as pressed for
// one frame.
bool Input::key(Key key) { return S().held[Index(key)] || S().went_down[Index(key)]; }
bool Input::keyDown(Key key) { return S().went_down[Index(key)]; }
bool Input::keyUp(Key key) { return S().went_up[Index(key)]; }
bool Input::mouseButton(MouseButton b) { return S().buttons[Index(b)] || S().buttons_down[Index(b)]; }
bool Input::mouseButtonDown(MouseButton b) { return S().buttons_down[Index(b)]; }
bool Input::mouseButtonUp(MouseButton b) { return S().buttons_up[Index(b)]; }
vec2 Input::mousePosition() { return S().mouse; }
float Input::mouseScroll() { return S().wheel; }
const std::string& Input::inputString() { return S().text; }

float Input::axis(std::string_view name) {
    if (name == "Mouse X") return (S().mouse.x - S().mouseAtFrameStart.x) * kMouseAxisPerPixel;
    if (name == "Mouse Y") return (S().mouse.y - S().mouseAtFrameStart.y) * kMouseAxisPerPixel;
    if (name == "Mouse ScrollWheel") return S().wheel;
    auto it = S().axes.find(name);
    if (it == S().axes.end()) return 0;
    auto any = [](const std::vector<Key>& keys) {
        return std::any_of(keys.begin(), keys.end(), [](Key k) { return Input::key(k); });
    };
    // Opposite keys cancel out: on "Horizontal" D alone gives 1, A alone -1, and both together 0.
    return (any(it->second.positive) ? 1.0f : 0.0f) - (any(it->second.negative) ? 1.0f : 0.0f);
}

void Input::defineAxis(std::string name, std::vector<Key> positive, std::vector<Key> negative) {
    S().axes[std::move(name)] = {std::move(positive), std::move(negative)};
}

std::vector<Finger> Input::fingers(bool ignoreStartedOverGui) {
    std::vector<Finger> list;
    for (const auto& f : S().fingers)
        if (!f.up && !(ignoreStartedOverGui && f.startedOverGui)) list.push_back(f);
    return list;
}

const std::vector<Finger>& Input::allFingers() { return S().fingers; }

float Input::pinchScale(bool ignoreStartedOverGui) {
    // Two notches give 1.1 squared, 1.21; none gives 1, which leaves the fingers' part unchanged.
    float scale = std::pow(kWheelPinchPerNotch, S().wheel);
    const auto list = fingers(ignoreStartedOverGui);
    if (list.size() >= 2) {
        const float before = glm::distance(list[0].lastScreenPosition, list[1].lastScreenPosition);
        const float now = glm::distance(list[0].screenPosition, list[1].screenPosition);
        // Fingers going from 100 to 150 apart scale by 1.5. One that landed this frame has no
        // earlier distance to compare with, and a distance of zero cannot be divided by.
        if (before > 0 && !list[0].down && !list[1].down) scale *= now / before;
    }
    return scale;
}

int Input::onFingerDown(FingerListener listener, const Object* owner) {
    return AddListener(S().downListeners, std::move(listener), owner);
}
int Input::onFingerUp(FingerListener listener, const Object* owner) {
    return AddListener(S().upListeners, std::move(listener), owner);
}
void Input::removeListener(int handle) {
    auto match = [handle](const Listener& l) { return l.handle == handle; };
    std::erase_if(S().downListeners, match);
    std::erase_if(S().upListeners, match);
}

void Input::setOverInterfaceTest(std::function<bool(vec2)> test) { S().overInterface = std::move(test); }

void Input::startTextInput() {
    S().textActive = true;
    if (S().textSwitch) S().textSwitch(true);
}
void Input::stopTextInput() {
    S().textActive = false;
    if (S().textSwitch) S().textSwitch(false);
}
bool Input::textInputActive() { return S().textActive; }
void Input::setTextInputSwitch(std::function<void(bool)> onSwitch) { S().textSwitch = std::move(onSwitch); }
void Input::setDeltaScale(float scale) { S().deltaScale = scale; }

void Input::endFrame(double unscaledDeltaTime) {
    State& s = S();
    s.went_down.reset();
    s.went_up.reset();
    s.buttons_down.reset();
    s.buttons_up.reset();
    s.wheel = 0;
    s.text.clear();
    s.mouseAtFrameStart = s.mouse;
    // Lifted fingers go first; those that remain take their present position as the base of the
    // next delta. Held keys and buttons carry over untouched.
    std::erase_if(s.fingers, [](const Finger& f) { return f.up; });
    for (auto& f : s.fingers) {
        f.lastScreenPosition = f.screenPosition;
        f.screenDelta = f.scaledDelta = vec2(0);
        f.down = false;
        f.age += unscaledDeltaTime;
    }
}

void Input::feedKey(Key key, bool down) {
    State& s = S();
    const auto i = Index(key);
    if (down) {
        if (!s.held[i]) s.went_down[i] = true;  // key repeat is not a new press
        s.held[i] = true;
    } else if (s.held[i]) {
        s.held[i] = false;
        s.went_up[i] = true;
    }
}

void Input::feedMouseMove(vec2 position) {
    S().mouse = position;
    for (auto& f : S().fingers)
        if (f.isMouse && !f.up) MoveTo(f, position);
}

void Input::feedMouseButton(MouseButton button, bool down, vec2 position) {
    State& s = S();
    // The position is taken even when the button's state turns out unchanged and the function
    // returns below.
    feedMouseMove(position);
    const auto i = Index(button);
    if (down == s.buttons[i]) return;
    s.buttons[i] = down;
    (down ? s.buttons_down : s.buttons_up)[i] = true;
    if (button != MouseButton::Left) return;
    // The mouse has at most one finger at a time, made by the left button alone.
    const auto mouse = std::find_if(s.fingers.begin(), s.fingers.end(), [](const Finger& f) { return f.isMouse && !f.up; });
    if (down && mouse == s.fingers.end())
        Land(LowestFreeId(), position, true);
    else if (!down && mouse != s.fingers.end())
        Lift(mouse->id, position);
}

void Input::feedMouseWheel(float notches) { S().wheel += notches; }

void Input::feedTouch(std::int64_t deviceFinger, vec2 position, bool down) {
    State& s = S();
    auto slot =
        std::find_if(s.touches.begin(), s.touches.end(), [&](const TouchSlot& t) { return t.deviceFinger == deviceFinger; });
    if (down) {
        // A repeated down for a touch already known is ignored, so it cannot land a second finger.
        if (slot != s.touches.end()) return;
        const int id = LowestFreeId();
        s.touches.push_back({deviceFinger, id});
        Land(id, position, false);
    } else if (slot != s.touches.end()) {
        // The id is copied because the erase invalidates `slot`. The slot goes before Lift, so an
        // up listener that feeds the same device finger down again starts a new touch.
        const int id = slot->id;
        s.touches.erase(slot);
        Lift(id, position);
    }
}

void Input::feedTouchMove(std::int64_t deviceFinger, vec2 position) {
    for (const auto& t : S().touches)
        if (t.deviceFinger == deviceFinger)
            if (Finger* f = Find(t.id)) MoveTo(*f, position);
}

void Input::feedText(std::string_view utf8) { S().text.append(utf8); }

// Goes through the ordinary feed calls, so releases set their edges and reach the up listeners as
// real ones do; keys and buttons not held are unaffected.
void Input::releaseAll() {
    State& s = S();
    for (int k = 0; k < kKeyCount; ++k) feedKey(static_cast<Key>(k), false);
    for (int b = 0; b < kMouseButtonCount; ++b) feedMouseButton(static_cast<MouseButton>(b), false, s.mouse);
    // feedTouch erases from `s.touches`, so the loop walks a copy.
    const auto touches = s.touches;
    for (const auto& t : touches)
        if (Finger* f = Find(t.id)) feedTouch(t.deviceFinger, f->screenPosition, false);
}

// Drops listeners, hooks and defined axes as well; the two default axes come back with the new
// State.
void Input::reset() { S() = State(); }

}  // namespace engine
