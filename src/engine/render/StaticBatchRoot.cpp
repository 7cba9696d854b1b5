/*
 * Turns the fixed scenery under one object into static batches when it starts.
 */
#include "engine/render/StaticBatchRoot.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/StaticBatching.h"

namespace engine {

TL_COMPONENT(StaticBatchRoot);

void StaticBatchRoot::start() {
    // Marking comes first because Combine() skips renderers that are not static; those under a
    // LodGroup keep the flag they had.
    for (MeshRenderer* r : gameObject().getComponentsInChildren<MeshRenderer>())
        if (!r->gameObject().getComponentInParent<LodGroup>()) r->isStatic = true;
    _batches = StaticBatching::Combine(gameObject());
}

}  // namespace engine
