/*
 * Derives three views of a box from one full-edge size: a Bullet shape, a point test and
 * world-space triangles. Scale reaches them differently: makeShape is handed it, appendTriangles
 * has it in the shapeToWorld matrix, and containsLocal compares unscaled sizes with a point
 * already brought into shape space.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>

namespace engine {

TL_COMPONENT(BoxCollider);

void BoxCollider::describe(Fields& fields) {
    Collider::describe(fields);
    fields.add("size", _size);
}

void BoxCollider::setSize(vec3 size) {
    _size = size;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(vec3 scale) const {
    // Bullet takes half extents: size 2 at scale 3 gives 3 on that axis.
    return std::make_unique<btBoxShape>(bullet::ToBt(_size * scale * 0.5f));
}

bool BoxCollider::containsLocal(vec3 point) const {
    const vec3 half = _size * 0.5f;
    return glm::all(glm::lessThanEqual(glm::abs(point), half));
}

void BoxCollider::appendTriangles(std::vector<vec3>& out) const {
    const mat4 toWorld = shapeToWorld();
    const vec3 h = _size * 0.5f;
    auto corner = [&](int x, int y, int z) { return vec3(toWorld * vec4(x ? h.x : -h.x, y ? h.y : -h.y, z ? h.z : -h.z, 1)); };
    // Each face as two triangles wound so that the cross product points out.
    const int faces[6][4][3] = {
        {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}},  // top
        {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}},  // bottom
        {{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {1, 0, 1}},  // right
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {0, 1, 0}},  // left
        {{0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}},  // front
        {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},  // back
    };
    for (const auto& f : faces) {
        const vec3 a = corner(f[0][0], f[0][1], f[0][2]);
        const vec3 b = corner(f[1][0], f[1][1], f[1][2]);
        const vec3 c = corner(f[2][0], f[2][1], f[2][2]);
        const vec3 d = corner(f[3][0], f[3][1], f[3][2]);
        // The quad is split along a-c. For the top face with h = 1, b - a is (0, 0, 2) and c - a
        // is (2, 0, 2), whose cross product (0, 4, 0) points up.
        out.insert(out.end(), {a, b, c, a, c, d});
    }
}

}  // namespace engine
