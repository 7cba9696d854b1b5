#pragma once

#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"

#include <cstdint>
#include <memory>

namespace engine {

/// The navigation mesh of the arena that is loaded, which agents ask for routes.
class Navigation final : public WorldSystem {
public:
    /// The navigation of `world`, made on first use.
    static Navigation& Of(World& world);

    explicit Navigation(World& world) : _world(world) {}

    /// Builds the mesh from the arena's own colliders: the solid ones on `layerMask` that no body moves.
    /// False when nothing walkable was found; the old mesh is then gone too.
    bool build(std::uint32_t layerMask, const NavMeshSettings& settings = {});
    void setMesh(std::unique_ptr<NavMesh> mesh) { _mesh = std::move(mesh); }
    const NavMesh* mesh() const { return _mesh.get(); }

    void shutdown() override { _mesh.reset(); }

private:
    World& _world;
    std::unique_ptr<NavMesh> _mesh;
};

}  // namespace engine
