#include "engine/navigation/Navigation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Navigation& Navigation::Of(World& world) {
    if (auto* navigation = world.system<Navigation>()) return *navigation;
    return world.addSystem<Navigation>(world);
}

bool Navigation::build(std::uint32_t layerMask, const NavMeshSettings& settings) {
    std::vector<vec3> triangles;
    for (Collider* collider : _world.findObjectsOfType<Collider>()) {
        if (!collider->isActiveAndEnabled() || collider->isTrigger()) continue;
        if (!((layerMask >> (collider->gameObject().layer() & 31)) & 1u)) continue;
        if (collider->gameObject().getComponentInParent<Rigidbody>()) continue;
        collider->appendTriangles(triangles);
    }
    _mesh = NavMesh::Build(triangles, settings);
    if (!_mesh) Log::warn("No walkable ground for the navigation mesh among {} triangles", triangles.size() / 3);
    return _mesh != nullptr;
}

}  // namespace engine
