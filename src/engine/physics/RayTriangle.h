#pragma once

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace engine {

/// A triangle made ready for rays: its corners with the plane that they span, which Bullet's test of a ray against a
/// triangle works out again for every ray. The test below takes the same steps in the same order on the same
/// floats, so it meets the same faces at the same fraction with the same normal, bit for bit.
struct RayTriangle {
    btVector3 corners[3];
    btVector3 normal;  ///< (b - a) x (c - a): not of unit length, its length squared scales the edge tolerance.
    btScalar plane;    ///< The corners' distance along `normal`.
    /// How far behind an edge, in the units of the edge tests, a crossing still counts: a ray that meets the
    /// triangle exactly on a shared edge or corner is not let through between two neighbours.
    btScalar edgeTolerance;

    RayTriangle() = default;
    RayTriangle(const btVector3& a, const btVector3& b, const btVector3& c)
        : corners{a, b, c},
          normal((b - a).cross(c - a)),
          plane(a.dot(normal)),
          edgeTolerance(normal.length2() * btScalar(-0.0001)) {}

    /// Whether the ray from `from` to `to` crosses the triangle nearer than the fraction `reach` of it, with
    /// Bullet's ray flags (`btTriangleRaycastCallback::EFlags`): back faces are passed through when asked, and the
    /// normal faces the ray unless asked to stay as the corners turn. On a crossing, `fraction` and the unit
    /// `faceNormal` are set.
    bool cross(const btVector3& from, const btVector3& to, btScalar reach, unsigned flags, btScalar& fraction,
               btVector3& faceNormal) const {
        const btScalar fromSide = normal.dot(from) - plane;
        const btScalar toSide = normal.dot(to) - plane;
        if (fromSide * toSide >= btScalar(0)) return false;  // both ends on one side, or one on the plane
        const bool backFace = fromSide <= btScalar(0);
        if ((flags & btTriangleRaycastCallback::kF_FilterBackfaces) && backFace) return false;
        const btScalar at = fromSide / (fromSide - toSide);
        if (!(at < reach)) return false;
        btVector3 point;
        point.setInterpolate3(from, to, at);
        const btVector3 toA = corners[0] - point, toB = corners[1] - point;
        if (!(toA.cross(toB).dot(normal) >= edgeTolerance)) return false;
        const btVector3 toC = corners[2] - point;
        if (!(toB.cross(toC).dot(normal) >= edgeTolerance)) return false;
        if (!(toC.cross(toA).dot(normal) >= edgeTolerance)) return false;
        fraction = at;
        faceNormal = normal.normalized();
        if (backFace && !(flags & btTriangleRaycastCallback::kF_KeepUnflippedNormal)) faceNormal = -faceNormal;
        return true;
    }
};

}  // namespace engine
