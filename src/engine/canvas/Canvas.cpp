#include "engine/canvas/Canvas.h"

#include "engine/canvas/CanvasSystem.h"
#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

#include <algorithm>

namespace engine {

TL_COMPONENT(Canvas);

void Canvas::describe(Fields& fields) {
    fields.add("sortingOrder", _sortingOrder);
    fields.add("referenceSize", _referenceSize);
}

namespace {

/// Puts a root canvas's centre at `centre` in screen pixels, level, at `scale` pixels per unit. The canvas is fitted
/// every frame: a pose written again as it was would still count as a move of everything below it, so each part
/// is written only when it differs from what the same write left there last time.
void PlaceOnScreen(Transform& t, vec3 centre, float scale) {
    const Transform* parent = t.parent();
    const vec3 position = parent ? parent->inverseTransformPoint(centre) : centre;
    if (t.localPosition() != position) t.setLocalPosition(position);
    const quat level = parent ? glm::inverse(parent->rotation()) * quat(1, 0, 0, 0) : quat(1, 0, 0, 0);
    if (t.localRotation() != glm::normalize(level)) t.setLocalRotation(level);
    const vec3 ownScale = vec3(scale) / (parent ? parent->lossyScale() : vec3(1));
    if (t.localScale() != ownScale) t.setLocalScale(ownScale);
}

}  // namespace

bool Canvas::isRoot() const {
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->getComponent<Canvas>()) return false;
    return true;
}

void Canvas::awake() {
    if (!RectOf(gameObject())) gameObject().addComponent<RectTransform>();
    if (auto* system = world().system<CanvasSystem>()) {
        system->add(*this);
        fitScreen(system->screenSize());
    }
}

void Canvas::onDestroy() {
    if (auto* system = world().system<CanvasSystem>()) system->remove(*this);
}

void Canvas::fitScreen(vec2 pixels) {
    if (isRoot()) fitRoot(pixels, RectOf(gameObject()));
}

void Canvas::fitRoot(vec2 pixels, RectTransform* rect) {
    if (pixels.x <= 0 || pixels.y <= 0) return;
    _scaleFactor = std::min(pixels.x / _referenceSize.x, pixels.y / _referenceSize.y);
    if (!rect) return;
    // Fitted every frame: a write of what is already there would mark the root for the layout each time.
    if (rect->pivot() != vec2(0.5f)) rect->setPivot(vec2(0.5f));
    rect->overrideSize(pixels / _scaleFactor);
    PlaceOnScreen(transform(), {pixels / 2.0f, 0}, _scaleFactor);
}

}  // namespace engine
