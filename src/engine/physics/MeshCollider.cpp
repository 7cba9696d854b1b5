/*
 * Keeps an indexed triangle list and turns it into a Bullet mesh shape or world-space triangles.
 * The Bullet shape reads its triangles from _mesh, which this collider owns, so a shape must not
 * be used once another makeShape call has replaced that mesh.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>

namespace engine {

TL_COMPONENT(MeshCollider);

// Defined here, where btTriangleMesh is complete, as the unique_ptr to it requires.
MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setTriangles(std::vector<vec3> vertices, std::vector<std::uint32_t> indices) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    // Drops a trailing partial triangle: 8 indices become 6.
    _indices.resize(_indices.size() / 3 * 3);
    for (std::uint32_t index : _indices)
        if (index >= _vertices.size()) throw std::out_of_range("MeshCollider index past its vertices");
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(vec3 scale) const {
    // Asks for 32-bit indices and three-component vertices.
    _mesh = std::make_unique<btTriangleMesh>(true, false);
    for (std::size_t i = 0; i + 2 < _indices.size(); i += 3)
        _mesh->addTriangle(bullet::ToBt(_vertices[_indices[i]]), bullet::ToBt(_vertices[_indices[i + 1]]),
                           bullet::ToBt(_vertices[_indices[i + 2]]));
    if (_indices.empty()) {
        // Bullet wants at least one triangle; a degenerate one touches nothing.
        _mesh->addTriangle(btVector3(0, 0, 0), btVector3(0, 0, 0), btVector3(0, 0, 0));
    }
    auto shape = std::make_unique<btBvhTriangleMeshShape>(_mesh.get(), true);
    // The vertices stay in the object's space; the scale is the shape's alone.
    shape->setLocalScaling(bullet::ToBt(scale));
    return shape;
}

// A surface has no inside; contains() already stops at enclosesSpace().
bool MeshCollider::containsLocal(vec3) const { return false; }

void MeshCollider::appendTriangles(std::vector<vec3>& out) const {
    const mat4 toWorld = shapeToWorld();
    for (std::uint32_t index : _indices) out.push_back(vec3(toWorld * vec4(_vertices[index], 1)));
}

}  // namespace engine
