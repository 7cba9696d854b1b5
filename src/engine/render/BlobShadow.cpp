/*
 * Keeps one list of the enabled blob shadows, held in a function-local static: enabling appends
 * the component and disabling erases it, so the raw pointers from all() are to enabled shadows.
 */
#include "engine/render/BlobShadow.h"

#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

TL_COMPONENT(BlobShadow);

namespace {
std::vector<BlobShadow*>& Blobs() {
    static std::vector<BlobShadow*> list;
    return list;
}
}  // namespace

void BlobShadow::describe(Fields& fields) {
    fields.add("size", size);
    fields.add("strength", strength);
    fields.add("height", height);
}
void BlobShadow::onEnable() { Blobs().push_back(this); }
void BlobShadow::onDisable() { std::erase(Blobs(), this); }
const std::vector<BlobShadow*>& BlobShadow::all() { return Blobs(); }

}  // namespace engine
