/*
 * Gives a ball to Bullet as a sphere shape and to triangle collectors as a coarse surface. The
 * surface builder also makes capsules, by pulling the two halves of the ball apart along an axis.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/TypeRegistry.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cmath>

namespace engine {

TL_COMPONENT(SphereCollider);

void SphereCollider::describe(Fields& fields) {
    Collider::describe(fields);
    fields.add("radius", _radius);
}

void SphereCollider::setRadius(float radius) {
    _radius = radius;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(vec3 scale) const {
    // A Bullet sphere stays round, so the largest scale wins: radius 0.5 at scale (1, 3, 2) gives
    // 1.5.
    return std::make_unique<btSphereShape>(_radius * std::max({scale.x, scale.y, scale.z}));
}

bool SphereCollider::containsLocal(vec3 point) const { return glm::dot(point, point) <= _radius * _radius; }

void SphereCollider::appendTriangles(std::vector<vec3>& out) const {
    AppendRoundTriangles(out, shapeToWorld(), _radius, 0, vec3(0, 1, 0));
}

void AppendRoundTriangles(std::vector<vec3>& out, const mat4& toWorld, float radius, float halfLength, vec3 axis) {
    constexpr int kAround = 12;
    constexpr int kUp = 6;
    constexpr float kPi = 3.14159265f;
    // Rotation taking y onto the axis.
    quat toAxis(1, 0, 0, 0);
    // Expects a positive unit axis along x, y or z; y needs no turn.
    if (axis.x > 0.5f) toAxis = glm::angleAxis(-kPi / 2, vec3(0, 0, 1));
    if (axis.z > 0.5f) toAxis = glm::angleAxis(kPi / 2, vec3(1, 0, 0));
    auto point = [&](int ring, int step) {
        const float polar = kPi * static_cast<float>(ring) / kUp;
        const float around = 2 * kPi * static_cast<float>(step) / kAround;
        vec3 p(radius * std::sin(polar) * std::sin(around), radius * std::cos(polar),
               radius * std::sin(polar) * std::cos(around));
        // Rings 0 to 3 move up and 4 to 6 down, so the band between 3 and 4 spans the capsule's
        // length.
        p.y += ring <= kUp / 2 ? halfLength : -halfLength;
        return vec3(toWorld * vec4(toAxis * p, 1));
    };
    for (int ring = 0; ring < kUp; ++ring)
        for (int step = 0; step < kAround; ++step) {
            const vec3 a = point(ring, step), b = point(ring, step + 1);
            const vec3 c = point(ring + 1, step + 1), d = point(ring + 1, step);
            // Two triangles share the diagonal a-c. At the poles one of them shrinks to
            // practically no area, as a meets b or c meets d.
            out.insert(out.end(), {a, c, b, a, d, c});
        }
}

}  // namespace engine
