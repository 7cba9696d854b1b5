#pragma once

#include "engine/canvas/Label.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/UiEvent.h"

#include <string>
#include <vector>

namespace engine {

/// Shows its chosen option; a tap opens the list of options below it, over everything of its canvas, and a tap
/// on an option or beside the list closes it.
class Dropdown final : public Selectable, public PointerClickHandler {
public:
    TL_OWN_FRAME_STEPS(Dropdown)

    UiEvent<int> onValueChanged;

    void describe(Fields& fields) override;

    const std::vector<std::string>& options() const { return _options; }
    void setOptions(std::vector<std::string> options);
    int value() const { return _value; }
    void setValue(int value);
    void setCaption(Label* caption);
    bool isOpen() const { return static_cast<bool>(_list); }
    void open();
    void close();

    void onPointerClick(const PointerEvent& event) override;

protected:
    void awake() override;
    void onDisable() override;

private:
    void showCaption();

    std::vector<std::string> _options;
    int _value = 0;
    Ref<Label> _caption;
    Ref<GameObject> _list;
    Color _listColor = Color::FromHex("#2F3E51");
    Color _chosenColor = Color::FromHex("#3FA9FF");
    float _itemHeight = 56;
};

}  // namespace engine
