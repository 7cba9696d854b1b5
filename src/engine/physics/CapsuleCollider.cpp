/*
 * Derives a Bullet shape, a point test and world triangles from a radius, a full height and an
 * axis index. Each treats the straight part as what the height leaves after both caps, held at
 * zero or more, so a height below twice the radius gives a sphere.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>

namespace engine {

TL_COMPONENT(CapsuleCollider);

void CapsuleCollider::describe(Fields& fields) {
    Collider::describe(fields);
    fields.add("radius", _radius);
    fields.add("height", _height);
    fields.add("direction", _direction);
}

void CapsuleCollider::setRadius(float radius) {
    _radius = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    _height = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    // Keeps the index within a vector's three components; 5 becomes 2.
    _direction = std::clamp(axis, 0, 2);
    shapeChanged();
}

vec3 CapsuleCollider::axis() const {
    vec3 a(0);
    a[_direction] = 1;
    return a;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(vec3 scale) const {
    const float along = scale[_direction];
    // The cross-section must stay round, so the larger sideways scale wins. Radius 0.5, height 2
    // along y at scale (1, 2, 3) gives radius 1.5 and a straight part of 4 - 3 = 1.
    const float across = std::max(scale[(_direction + 1) % 3], scale[(_direction + 2) % 3]);
    const float radius = _radius * across;
    const float cylinder = std::max(0.0f, _height * along - 2 * radius);
    switch (_direction) {
        case 0: return std::make_unique<btCapsuleShapeX>(radius, cylinder);
        case 2: return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
        default: return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

bool CapsuleCollider::containsLocal(vec3 point) const {
    const float half = std::max(0.0f, _height / 2 - _radius);
    const vec3 a = axis();
    // Finds the nearest point on the segment between the cap centres; the capsule is all that lies
    // within the radius of it.
    const float t = std::clamp(glm::dot(point, a), -half, half);
    const vec3 nearest = a * t;
    return glm::dot(point - nearest, point - nearest) <= _radius * _radius;
}

void CapsuleCollider::appendTriangles(std::vector<vec3>& out) const {
    AppendRoundTriangles(out, shapeToWorld(), _radius, std::max(0.0f, _height / 2 - _radius), axis());
}

}  // namespace engine
