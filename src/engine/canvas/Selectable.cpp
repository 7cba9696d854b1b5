#include "engine/canvas/Selectable.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

void Selectable::describe(Fields& fields) {
    fields.add("interactable", _interactable);
    fields.add("targetGraphic", _targetGraphic);
    fields.add("normalTint", _normalTint);
    fields.add("pressedTint", _pressedTint);
    fields.add("disabledTint", _disabledTint);
}

void Selectable::awake() {
    if (!_targetGraphic) _targetGraphic.reset(gameObject().getComponent<Graphic>());
    refreshLook();
}

void Selectable::onDisable() {
    _pressed = false;
    refreshLook();
}

void Selectable::setInteractable(bool interactable) {
    _interactable = interactable;
    refreshLook();
}

bool Selectable::isInteractable() const { return _interactable && CanvasGroup::InteractableAt(gameObject()); }

void Selectable::onPointerDown(const PointerEvent&) {
    _pressed = isInteractable();
    refreshLook();
}

void Selectable::onPointerUp(const PointerEvent&) {
    _pressed = false;
    refreshLook();
}

namespace {
/// Tints the graphics of a control's own tree, up to the next control.
void TintTree(GameObject& object, Color tint, bool top) {
    if (!top && object.getComponent<Selectable>()) return;
    object.forEachComponent<Graphic>([&](Graphic& g) { g.setStateTint(tint); });
    for (std::size_t i = 0; i < object.childCount(); ++i) TintTree(object.child(i), tint, false);
}
}  // namespace

bool Selectable::interactableNow() {
    // Walking up the whole tree, every frame, touched each object above and each of their components.
    return _interactable && CanvasGroup::InteractableAmong(_groupsAbove.get(world().hierarchyVersion(),
                                                                            [&] { return CanvasGroup::GroupsAt(gameObject()); }));
}

void Selectable::refreshLook() {
    Graphic* g = _targetGraphic.getOrNull();
    if (!g) return;
    const bool disabled = !interactableNow();
    const Look look{g, disabled, _pressed, world().interfaceVersion()};
    if (_shown == look) return;
    _shown = look;
    // Pressed darkens the panel; disabled dims the whole control, its caption too.
    if (&g->gameObject() == &gameObject()) TintTree(gameObject(), disabled ? _disabledTint : _normalTint, true);
    g->setStateTint(disabled ? _disabledTint : _pressed ? _pressedTint : _normalTint);
}

}  // namespace engine
