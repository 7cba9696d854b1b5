#pragma once

#include "engine/core/Math.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

namespace engine {

/// A triangle made ready for rays: its corners with the plane that they span, which Bullet's test of a ray against a
/// triangle works out again for every ray. The test below takes the same steps in the same order on the same
/// floats, so it meets the same faces at the same fraction with the same normal, bit for bit. It is held in three
/// components where Bullet's vectors hold four, so that it fills no more than a cache line with what goes with it.
struct RayTriangle {
    vec3 corners[3];
    vec3 normal;  ///< (b - a) x (c - a): not of unit length, its length squared scales the edge tolerance.
    float plane;  ///< The corners' distance along `normal`.
    /// How far behind an edge, in the units of the edge tests, a crossing still counts: a ray that meets the
    /// triangle exactly on a shared edge or corner is not let through between two neighbours.
    float edgeTolerance;

    RayTriangle() = default;
    RayTriangle(vec3 a, vec3 b, vec3 c)
        : corners{a, b, c},
          normal(glm::cross(b - a, c - a)),
          plane(glm::dot(a, normal)),
          edgeTolerance(glm::dot(normal, normal) * -0.0001f) {}

    /// Whether the ray from `from` to `to` crosses the triangle nearer than the fraction `reach` of it, with
    /// Bullet's ray flags (`btTriangleRaycastCallback::EFlags`): back faces are passed through when asked, and the
    /// normal faces the ray unless asked to stay as the corners turn. On a crossing, `fraction` and the unit
    /// `faceNormal` are set.
    bool cross(vec3 from, vec3 to, float reach, unsigned flags, float& fraction, vec3& faceNormal) const {
        const float fromSide = glm::dot(normal, from) - plane;
        const float toSide = glm::dot(normal, to) - plane;
        if (fromSide * toSide >= 0.0f) return false;  // both ends on one side, or one on the plane
        const bool backFace = fromSide <= 0.0f;
        if ((flags & btTriangleRaycastCallback::kF_FilterBackfaces) && backFace) return false;
        const float at = fromSide / (fromSide - toSide);
        if (!(at < reach)) return false;
        const float before = 1.0f - at;
        const vec3 point = before * from + at * to;
        const vec3 toA = corners[0] - point, toB = corners[1] - point;
        if (!(glm::dot(glm::cross(toA, toB), normal) >= edgeTolerance)) return false;
        const vec3 toC = corners[2] - point;
        if (!(glm::dot(glm::cross(toB, toC), normal) >= edgeTolerance)) return false;
        if (!(glm::dot(glm::cross(toC, toA), normal) >= edgeTolerance)) return false;
        fraction = at;
        faceNormal = normal * (1.0f / std::sqrt(glm::dot(normal, normal)));
        if (backFace && !(flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal)) faceNormal = -faceNormal;
        return true;
    }
};

}  // namespace engine
