/*
 * Acts as one tab button that hands a press to the callback its owner has set. Whether the button
 * is interactable is the only record of being the current tab, so EnableButton and DisableButton
 * change it together with the colour, and IsButtonEnabled reads it back.
 */
#include "ui/lobby/MainMenuPanelItem.h"

#include "engine/animation/Tween.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace ui::lobby {

TL_COMPONENT(MainMenuPanelItem);

void MainMenuPanelItem::describe(engine::Fields& fields) {
    fields.add("BlackColor", BlackColor);
    fields.add("WhiteColor", WhiteColor);
    fields.add("_button", _button);
    fields.add("_icon", _icon);
    fields.add("_text", _text);
    fields.add("_notifyIcon", _notifyIcon);
}

void MainMenuPanelItem::awake() {
    // The mark starts hidden, whatever state the template left it in.
    NotifyIconShow(false);
    if (_button) _button->onClick.add(*this, [this] { OnButtonClick(); });
}

void MainMenuPanelItem::NotifyIconShow(bool show) {
    if (_notifyIcon) _notifyIcon->setActive(show);
}

bool MainMenuPanelItem::NotifyIconShown() const { return _notifyIcon && _notifyIcon->activeSelf(); }

void MainMenuPanelItem::OnButtonClick() {
    // A press before the owner has set a callback is ignored.
    if (_onClickAction) _onClickAction(*this, false);
}

void MainMenuPanelItem::EnableButton(float fadeDuration, bool instant) {
    if (_button) _button->setInteractable(true);
    tint(WhiteColor, fadeDuration, instant);
}

void MainMenuPanelItem::DisableButton(float fadeDuration, bool instant) {
    if (_button) _button->setInteractable(false);
    tint(BlackColor, fadeDuration, instant);
}

bool MainMenuPanelItem::IsButtonEnabled() const { return _button && _button->interactable(); }

void MainMenuPanelItem::tint(engine::Color colour, float fadeDuration, bool instant) {
    // Either reference may be unset, hence the null test in the loop. The casts give both entries
    // the same type, which the braced list needs.
    for (engine::Graphic* graphic :
         {static_cast<engine::Graphic*>(_icon.getOrNull()), static_cast<engine::Graphic*>(_text.getOrNull())}) {
        if (!graphic) continue;
        if (instant || fadeDuration <= 0)
            graphic->setColor(colour);
        else
            engine::tweens::ColorTo(*graphic, colour, fadeDuration);
    }
}

}  // namespace ui::lobby
