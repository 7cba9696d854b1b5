#include "app/InterfaceInput.h"

#include "engine/canvas/CanvasSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace app {

InterfaceInput::InterfaceInput(engine::CanvasSystem& canvas) : _canvas(canvas) {
    engine::Input::setOverInterfaceTest([this](engine::vec2 position) { return _canvas.events().isOverInterface(position); });
}

InterfaceInput::~InterfaceInput() { engine::Input::setOverInterfaceTest({}); }

void InterfaceInput::beginFrame() {
    using engine::Input;
    using engine::Key;
    // The last frame ended with the interface laid out; only a new window size asks for it again before the input.
    if (const engine::vec2 screen = engine::Screen::size(); screen != _canvas.screenSize()) _canvas.setScreenSize(screen);
    engine::EventSystem& events = _canvas.events();
    // A finger may land and lift within one frame: it is pressed, then released.
    for (const engine::Finger& finger : Input::allFingers()) {
        if (finger.down) events.fingerDown(finger.id, finger.startScreenPosition);
        if (finger.screenPosition != finger.lastScreenPosition ||
            (finger.down && finger.screenPosition != finger.startScreenPosition))
            events.fingerMove(finger.id, finger.screenPosition);
        if (finger.up) events.fingerUp(finger.id, finger.screenPosition);
    }
    if (const float scroll = Input::mouseScroll(); scroll != 0) events.wheel(Input::mousePosition(), {0, scroll});
    if (!Input::inputString().empty()) events.textInput(Input::inputString());
    static constexpr std::pair<Key, engine::EditKey> kEditKeys[] = {
        {Key::Backspace, engine::EditKey::Backspace}, {Key::Delete, engine::EditKey::Delete},
        {Key::Return, engine::EditKey::Enter},        {Key::Escape, engine::EditKey::Escape},
        {Key::Left, engine::EditKey::Left},           {Key::Right, engine::EditKey::Right},
        {Key::Home, engine::EditKey::Home},           {Key::End, engine::EditKey::End}};
    for (const auto& [key, edit] : kEditKeys)
        if (Input::keyDown(key)) events.editKey(edit);
    // The window sends typed text (and a phone shows its keyboard) only while a field has the focus.
    if (events.wantsTextInput() != Input::textInputActive()) {
        if (events.wantsTextInput())
            Input::startTextInput();
        else
            Input::stopTextInput();
    }
}

}  // namespace app
