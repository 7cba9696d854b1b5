/*
 * Keeps the list of enabled renderers and, for each renderer, its own materials and its box in the
 * world, the last two made only when asked for. onEnable() and onDisable() change the list that
 * all() hands out, so it must not be walked while they may run.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

TL_COMPONENT(MeshRenderer);

namespace {
std::vector<MeshRenderer*>& Enabled() {
    static std::vector<MeshRenderer*> list;
    return list;
}
}  // namespace

void MeshRenderer::describe(Fields& fields) {
    fields.add("castShadows", castShadows);
    fields.add("isStatic", isStatic);
    fields.add("scenery", scenery);
}

void MeshRenderer::onEnable() { Enabled().push_back(this); }
void MeshRenderer::onDisable() { std::erase(Enabled(), this); }
const std::vector<MeshRenderer*>& MeshRenderer::all() { return Enabled(); }

std::vector<MaterialPtr>& MeshRenderer::materials() {
    if (!_ownMaterials) {
        // An empty slot gets a plain material, and an empty list gets one, so material() has a
        // front to return.
        for (auto& m : sharedMaterials) m = m ? m->clone() : std::make_shared<Material>();
        if (sharedMaterials.empty()) sharedMaterials.push_back(std::make_shared<Material>());
        _ownMaterials = true;
    }
    return sharedMaterials;
}

Material& MeshRenderer::material() { return *materials().front(); }

Bounds MeshRenderer::worldBounds() const {
    if (!mesh) return {};
    const std::uint64_t version = transform().version();
    // The mesh is compared too, since giving the renderer another one does not move its transform.
    if (version != _boundsVersion || _boundsMesh != mesh.get()) {
        _worldBounds = mesh->bounds().transformed(transform().localToWorld());
        _boundsVersion = version;
        _boundsMesh = mesh.get();
    }
    return _worldBounds;
}

}  // namespace engine
