/*
 * Pointer clicks and direct calls both go through press, which ignores them while the button is
 * inactive or not interactable.
 */
#include "engine/canvas/Button.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

TL_COMPONENT(Button);

void Button::onPointerClick(const PointerEvent&) { press(); }

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

}  // namespace engine
