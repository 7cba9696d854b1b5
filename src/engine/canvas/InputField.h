#pragma once

#include "engine/canvas/Label.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/UiEvent.h"

#include <string>

namespace engine {

/// A one-line text entry: a tap gives it the keyboard, typed text goes in at the caret, Enter ends the edit.
/// Its label shows the text literally, so typed mark-up stays as typed.
class InputField final : public Selectable, public PointerClickHandler, public TextInputHandler {
public:
    TL_OWN_FRAME_STEPS(InputField)

    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    void describe(Fields& fields) override;

    const std::string& text() const { return _text; }
    void setText(std::string text);
    bool focused() const { return _focused; }
    void setParts(Label* textLabel, GameObject* placeholder);
    void setCharacterLimit(int limit) { _characterLimit = limit; }

    void onPointerClick(const PointerEvent& event) override;
    void onFocus(bool focused) override;
    void onTextInput(const std::string& utf8) override;
    void onEditKey(EditKey key) override;

protected:
    void awake() override;
    void update() override;

private:
    void show();

    std::string _text;
    int _characterLimit = 0;  ///< In characters; 0 is no limit.
    Ref<Label> _label;
    Ref<GameObject> _placeholder;
    bool _focused = false;
    std::size_t _caret = 0;  ///< In bytes of the text, always at a character's start.
    float _blink = 0;
};

}  // namespace engine
