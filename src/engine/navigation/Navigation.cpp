/*
 * Collects the triangles of a world's solid, body-free colliders and turns them into a navigation
 * mesh, at once or on another thread. Both ways run gather on the calling thread and then Make;
 * take installs the result, which for a background build happens inside the next mesh() call.
 */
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

std::vector<vec3> Navigation::gather(std::uint32_t layerMask) const {
    std::vector<vec3> triangles;
    for (Collider* collider : _world.findObjectsOfType<Collider>()) {
        if (!collider->isActiveAndEnabled() || collider->isTrigger()) continue;
        // Masking with 31 keeps the shift inside the 32-bit mask; layer 3 passes when bit 3 is
        // set.
        if (!((layerMask >> (collider->gameObject().layer() & 31)) & 1u)) continue;
        if (collider->gameObject().getComponentInParent<Rigidbody>()) continue;
        collider->appendTriangles(triangles);
    }
    return triangles;
}

// Static and given its arguments by value, so it touches no member and can run off the main
// thread.
Navigation::Built Navigation::Make(std::vector<vec3> triangles, NavMeshSettings settings) {
    Built built;
    built.triangles = triangles.size() / 3;
    built.mesh = NavMesh::Build(triangles, settings, &built.failure);
    return built;
}

void Navigation::take(Built built) {
    _mesh = std::move(built.mesh);
    if (_mesh) return;
    if (!built.failure.empty()) Log::error("{}", built.failure);
    Log::warn("No walkable ground for the navigation mesh among {} triangles", built.triangles);
}

bool Navigation::build(std::uint32_t layerMask, const NavMeshSettings& settings) {
    // Dropping a future from std::async waits for its thread, and the older result can then no
    // longer replace this one.
    _pending = {};
    take(Make(gather(layerMask), settings));
    return _mesh != nullptr;
}

void Navigation::buildInBackground(std::uint32_t layerMask, const NavMeshSettings& settings) {
    _pending = {};
    _mesh.reset();
    _pending = std::async(std::launch::async, &Navigation::Make, gather(layerMask), settings);
}

void Navigation::setMesh(std::unique_ptr<NavMesh> mesh) {
    _pending = {};
    _mesh = std::move(mesh);
}

const NavMesh* Navigation::mesh() {
    // get() leaves the future invalid, so a result is taken once.
    if (_pending.valid()) take(_pending.get());
    return _mesh.get();
}

void Navigation::shutdown() {
    // A build still under way is waited for: it reads nothing of the world, only its own copy of the triangles.
    _pending = {};
    _mesh.reset();
}

}  // namespace engine
