/*
 * Makes sure a drawable component has a rectangle before rectTransform() dereferences it, so
 * awake() must run first, and mixes its colour with the state tint and alpha.
 */
#include "engine/canvas/Graphic.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"

namespace engine {

void Graphic::describe(Fields& fields) {
    fields.add("color", _color);
    fields.add("raycastTarget", _raycastTarget);
}

void Graphic::awake() {
    if (!RectOf(gameObject())) gameObject().addComponent<RectTransform>();
}

RectTransform& Graphic::rectTransform() const { return *RectOf(gameObject()); }

Color Graphic::drawnColor(float alpha) const {
    Color c = _color * _stateTint;
    c.a *= alpha;
    return c;
}

}  // namespace engine
