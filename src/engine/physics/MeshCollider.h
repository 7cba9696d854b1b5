#pragma once

#include "engine/physics/Collider.h"

#include <cstdint>

class btTriangleMesh;

namespace engine {

/// Ground, walls and buildings as triangles in the object's space. Front faces wind clockwise seen from outside,
/// so that cross(b - a, c - a) points out; rays pass through back faces. It stands alone even under a body.
class MeshCollider final : public Collider {
public:
    TL_OWN_FRAME_STEPS(MeshCollider)

    MeshCollider();
    ~MeshCollider() override;

    void setTriangles(std::vector<vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<vec3>& vertices() const { return _vertices; }
    const std::vector<std::uint32_t>& indices() const { return _indices; }

    void appendTriangles(std::vector<vec3>& out) const override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(vec3 scale) const override;
    bool containsLocal(vec3 point) const override;
    bool enclosesSpace() const override { return false; }

private:
    std::vector<vec3> _vertices;
    std::vector<std::uint32_t> _indices;
    mutable std::unique_ptr<btTriangleMesh> _mesh;
};

}  // namespace engine
