/*
 * Builds the option list on demand and keeps a caption label in step with the chosen index. A
 * click on the dropdown calls open(), which creates a catcher under the canvas with the panel and
 * its items inside, or close(), which removes that whole subtree. Item clicks end in setValue(),
 * the one place here that raises onValueChanged.
 */
#include "engine/canvas/Dropdown.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

TL_COMPONENT(Dropdown);

void Dropdown::describe(Fields& fields) {
    Selectable::describe(fields);
    fields.add("options", _options);
    fields.add("value", _value);
    fields.add("caption", _caption);
    fields.add("listColor", _listColor);
    fields.add("chosenColor", _chosenColor);
    fields.add("itemHeight", _itemHeight);
}

void Dropdown::awake() {
    Selectable::awake();
    // The fields named in describe() are bound directly, not through setValue(), so the caption
    // has to be written once here.
    showCaption();
}

void Dropdown::onDisable() {
    Selectable::onDisable();
    // The list is a child of the canvas, not of this object, so it would stay on screen if it were
    // not closed here.
    close();
}

void Dropdown::setOptions(std::vector<std::string> options) {
    _options = std::move(options);
    // An index that no longer fits falls back to the first option: value 3 with three new options
    // becomes 0. No onValueChanged is raised for this.
    if (_value >= static_cast<int>(_options.size())) _value = 0;
    showCaption();
}

void Dropdown::setCaption(Label* caption) {
    _caption.reset(caption);
    showCaption();
}

void Dropdown::setValue(int value) {
    // Choosing the current value again is ignored, which also ends the recursion if a listener
    // sets the same value from onValueChanged.
    if (value < 0 || value >= static_cast<int>(_options.size()) || value == _value) return;
    _value = value;
    showCaption();
    onValueChanged.invoke(_value);
}

void Dropdown::showCaption() {
    // With no options or no caption nothing is written, so the label keeps its earlier text.
    if (Label* caption = _caption.getOrNull(); caption && _value < static_cast<int>(_options.size()))
        caption->setText(_options[static_cast<size_t>(_value)]);
}

void Dropdown::onPointerClick(const PointerEvent&) {
    if (!isInteractable()) return;
    if (isOpen())
        close();
    else
        open();
}

void Dropdown::close() {
    if (GameObject* list = _list.getOrNull()) {
        list->setActive(false);  // Gone from sight and from taps now, destroyed at the frame's end.
        list->destroy();
    }
    _list.reset();
}

void Dropdown::open() {
    close();
    Canvas* canvas = gameObject().getComponentInParent<Canvas>();
    RectTransform* own = RectOf(gameObject());
    if (!canvas || !own) return;
    RectTransform& canvasRect = *RectOf(canvas->gameObject());

    // A full-screen catcher closes the list on a tap beside it.
    GameObject& shade = canvas->gameObject().createChild(gameObject().name() + "List");
    // Stored before the rest is built, since close() finds the list through this reference alone.
    _list.reset(&shade);
    shade.addComponent<RectTransform>().stretch();
    // Invisible, but it gives the catcher a graphic for the hit test to land on.
    shade.addComponent<Image>().setColor({0, 0, 0, 0});
    shade.addComponent<Button>().onClick.add(*this, [this] { close(); });

    const Rect screen = own->screenRect();
    const auto topLeft = canvasRect.screenToLocal({screen.x, screen.y});
    if (!topLeft) return;
    const float width = own->size().x;
    const float height = _itemHeight * static_cast<float>(_options.size());
    GameObject& panel = shade.createChild("Options");
    RectTransform& panelRect = panel.addComponent<RectTransform>();
    // Centred anchors make the anchored position an offset from the catcher's middle, and the
    // pivot {0, 1} places the panel's upper left corner there.
    panelRect.setAnchors(vec2(0.5f), vec2(0.5f));
    panelRect.setPivot({0, 1});
    panelRect.setSizeDelta({width, height});
    panelRect.setAnchoredPosition(*topLeft);
    Image& back = panel.addComponent<Image>();
    back.setColor(_listColor);
    back.setPanelStyle({8, 1.5f, 0.1f, 0});
    back.setShadow(12, {0, -4}, {0, 0, 0, 0.45f});
    const Label* caption = _caption.getOrNull();
    for (size_t i = 0; i < _options.size(); ++i) {
        GameObject& item = panel.createChild(_options[i]);
        RectTransform& r = item.addComponent<RectTransform>();
        r.setAnchors({0, 1}, {1, 1});
        r.setPivot({0.5f, 1});
        r.setSizeDelta({0, _itemHeight});
        // Rows hang from the panel's top edge and y grows upwards: with a height of 56, row 2 sits
        // at -112.
        r.setAnchoredPosition({0, -_itemHeight * static_cast<float>(i)});
        Image& itemBack = item.addComponent<Image>();
        itemBack.setColor(static_cast<int>(i) == _value ? _chosenColor.withAlpha(0.35f) : Color(0, 0, 0, 0));
        itemBack.setPanelStyle({8, 0, 0, 0});
        const int index = static_cast<int>(i);
        item.addComponent<Button>().onClick.add(*this, [this, index] {
            // Closing first means listeners of onValueChanged already see isOpen() as false.
            close();
            setValue(index);
        });
        GameObject& text = item.createChild("Label");
        RectTransform& textRect = text.addComponent<RectTransform>();
        textRect.stretch();
        // Leaves the text 32 units narrower than its row.
        textRect.setSizeDelta({-32, 0});
        Label& label = text.addComponent<Label>();
        label.setText(_options[i]);
        label.setAlignment(TextAlign::Middle | TextAlign::Left);
        label.setWrap(false);
        label.setShrinkToFit(true, 12);
        if (caption) {
            label.setFontSize(caption->fontSize());
            label.setBold(caption->bold());
            label.setColor(caption->color());
            label.setCapitals(false);
        }
    }
}

}  // namespace engine
