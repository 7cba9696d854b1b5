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
    if (!isRoot() || pixels.x <= 0 || pixels.y <= 0) return;
    _scaleFactor = std::min(pixels.x / _referenceSize.x, pixels.y / _referenceSize.y);
    RectTransform* rect = RectOf(gameObject());
    if (!rect) return;
    rect->setPivot(vec2(0.5f));
    rect->overrideSize(pixels / _scaleFactor);
    transform().setPosition({pixels / 2.0f, 0});
    transform().setRotation(quat(1, 0, 0, 0));
    const vec3 parentScale = transform().parent() ? transform().parent()->lossyScale() : vec3(1);
    transform().setLocalScale(vec3(_scaleFactor) / parentScale);
}

}  // namespace engine
