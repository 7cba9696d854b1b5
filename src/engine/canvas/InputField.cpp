/*
 * Edits one line of UTF-8 text held as bytes, with a byte caret that moves by whole characters. A
 * click asks the canvas events for focus, onFocus sets the flag, and typing and keys are ignored
 * while it is off. Each path that changes the text or caret ends in show(), which pushes both into
 * the label, and text changes are announced only after that.
 */
#include "engine/canvas/InputField.h"

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/Label.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <cmath>

namespace engine {

TL_COMPONENT(InputField);

namespace {
constexpr float kBlinkSeconds = 0.5f;

// UTF-8 bytes of the form 10xxxxxx carry on a character, so counting the other bytes counts
// characters.
bool Continues(unsigned char byte) { return (byte & 0xC0) == 0x80; }

std::size_t Characters(const std::string& s) {
    std::size_t count = 0;
    for (unsigned char c : s)
        if (!Continues(c)) ++count;
    return count;
}

// Turns the byte caret into the label's UTF-16 offset. A lead byte from 0xF0 up starts a character
// that takes two units: one, three and four byte characters in a row are 8 bytes but 4 units.
std::size_t Utf16Units(const std::string& s, std::size_t bytes) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < bytes && i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (!Continues(c)) units += c >= 0xF0 ? 2 : 1;
    }
    return units;
}
}  // namespace

void InputField::describe(Fields& fields) {
    Selectable::describe(fields);
    fields.add("text", _text);
    fields.add("characterLimit", _characterLimit);
    fields.add("textLabel", _label);
    fields.add("placeholder", _placeholder);
}

void InputField::awake() {
    Selectable::awake();
    _caret = _text.size();
    show();
}

void InputField::setParts(Label* textLabel, GameObject* placeholder) {
    _label.reset(textLabel);
    _placeholder.reset(placeholder);
    show();
}

// Setting the same text returns early, so the caret stays put and a listener that writes the value
// back does not loop.
void InputField::setText(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    _caret = _text.size();
    show();
    onValueChanged.invoke(_text);
}

void InputField::show() {
    if (Label* label = _label.getOrNull()) {
        label->setRichText(false);
        label->setText(_text);
        // On for the first half of each one-second cycle: a blink of 1.2 leaves 0.2 and shows the
        // caret, 0.7 hides it. -1 tells the label to draw none.
        const bool caretOn = _focused && std::fmod(_blink, 2 * kBlinkSeconds) < kBlinkSeconds;
        label->setCaret(caretOn ? static_cast<int>(Utf16Units(_text, _caret)) : -1);
    }
    if (GameObject* placeholder = _placeholder.getOrNull()) placeholder->setActive(_text.empty() && !_focused);
}

void InputField::update() {
    if (!_focused) return;
    _blink += world().time().unscaledDeltaTime();
    show();
}

void InputField::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    if (auto* canvas = world().system<CanvasSystem>()) canvas->events().setFocus(this);
}

void InputField::onFocus(bool focused) {
    if (focused && !isInteractable()) return;
    // Only a change from focused to unfocused ends an edit, so a repeated loss of focus does not
    // invoke onEndEdit again.
    const bool ended = _focused && !focused;
    _focused = focused;
    _blink = 0;
    _caret = _text.size();
    show();
    if (ended) onEndEdit.invoke(_text);
}

void InputField::onTextInput(const std::string& utf8) {
    if (!_focused) return;
    std::string accepted;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < 0x20 || c == 0x7F) continue;  // One line: no control characters.
        // Tested only at a character's first byte, so the rest of an accepted character still gets
        // in. With a limit of 5 and 4 characters present, one more passes and the next stops the
        // loop.
        if (!Continues(c) && _characterLimit > 0 &&
            Characters(_text) + Characters(accepted) >= static_cast<std::size_t>(_characterLimit))
            break;
        accepted += utf8[i];
    }
    while (!accepted.empty() && Continues(static_cast<unsigned char>(accepted.back()))) {
        // Never keep half a character cut by the limit.
        std::size_t start = accepted.size() - 1;
        while (start > 0 && Continues(static_cast<unsigned char>(accepted[start]))) --start;
        // The lead byte tells how long the character should be: a three-byte one with two bytes
        // present is dropped, a complete one ends the loop.
        const auto lead = static_cast<unsigned char>(accepted[start]);
        const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (accepted.size() - start >= need) break;
        accepted.resize(start);
    }
    if (accepted.empty()) return;
    _text.insert(_caret, accepted);
    _caret += accepted.size();
    _blink = 0;
    show();
    onValueChanged.invoke(_text);
}

void InputField::onEditKey(EditKey key) {
    if (!_focused) return;
    // Steps back at least one byte, then on past continuation bytes to the character's start; at 0
    // it stays.
    auto previous = [&](std::size_t at) {
        while (at > 0 && Continues(static_cast<unsigned char>(_text[--at]))) {
        }
        return at;
    };
    auto next = [&](std::size_t at) {
        if (at < _text.size()) ++at;
        while (at < _text.size() && Continues(static_cast<unsigned char>(_text[at]))) ++at;
        return at;
    };
    bool changed = false;
    switch (key) {
        case EditKey::Backspace:
            if (_caret > 0) {
                const std::size_t from = previous(_caret);
                _text.erase(from, _caret - from);
                _caret = from;
                changed = true;
            }
            break;
        case EditKey::Delete:
            if (_caret < _text.size()) {
                _text.erase(_caret, next(_caret) - _caret);
                changed = true;
            }
            break;
        case EditKey::Left: _caret = previous(_caret); break;
        case EditKey::Right: _caret = next(_caret); break;
        case EditKey::Home: _caret = 0; break;
        case EditKey::End: _caret = _text.size(); break;
        case EditKey::Enter:
        case EditKey::Escape:
            // Ending the edit is onFocus's work, so this returns before the redraw and change
            // event below.
            if (auto* canvas = world().system<CanvasSystem>()) canvas->events().setFocus(nullptr);
            return;
    }
    _blink = 0;
    show();
    if (changed) onValueChanged.invoke(_text);
}

}  // namespace engine
