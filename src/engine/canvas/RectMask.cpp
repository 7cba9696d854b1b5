/*
 * Gives a mask's object a rectangle when it wakes without one, since the mask cuts to it.
 */
#include "engine/canvas/RectMask.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

TL_COMPONENT(RectMask);

void RectMask::awake() {
    if (!RectOf(gameObject())) gameObject().addComponent<RectTransform>();
}

}  // namespace engine
