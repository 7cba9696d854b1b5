#pragma once

#include "engine/core/World.h"
#include "engine/navigation/NavMesh.h"

#include <cstdint>
#include <future>
#include <memory>
#include <string>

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
    /// Gathers the same colliders' triangles now and builds from them on a thread of its own, while the arena
    /// goes on loading; `mesh()` waits for the build when it is asked before the build is done.
    void buildInBackground(std::uint32_t layerMask, const NavMeshSettings& settings = {});
    void setMesh(std::unique_ptr<NavMesh> mesh);
    /// The mesh, or null when there is none (a build that found nothing walkable has warned of it).
    const NavMesh* mesh();

    void shutdown() override;

private:
    struct Built {
        std::unique_ptr<NavMesh> mesh;
        std::string failure;
        std::size_t triangles = 0;
    };

    std::vector<vec3> gather(std::uint32_t layerMask) const;
    static Built Make(std::vector<vec3> triangles, NavMeshSettings settings);
    void take(Built built);

    World& _world;
    std::unique_ptr<NavMesh> _mesh;
    std::future<Built> _pending;
};

}  // namespace engine
