/*
 * Puts an object, alone or with its whole subtree, on a layer; a null object is ignored.
 */
#include "framework/util/CustomLayers.h"

#include "engine/core/GameObject.h"

namespace framework {

void CustomLayers::SetLayer(engine::GameObject* object, int layer, bool allChildren) {
    if (!object) return;
    if (allChildren)
        object->setLayerRecursively(layer);
    else
        object->setLayer(layer);
}

}  // namespace framework
