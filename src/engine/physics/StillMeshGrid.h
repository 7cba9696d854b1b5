#pragma once

#include "engine/physics/RayTriangle.h"

#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>

#include <cstdint>
#include <vector>

namespace engine {

/// The triangles of the meshes that stand still on their own (ground, walls, buildings), bucketed in squares of the
/// ground plane. A long ray meets them square by square from its start and stops at the first square whose far edge
/// lies beyond the nearest hit so far, where the meshes' own trees would walk every node along the whole ray. The
/// short rays of a body's wheels meet the triangles gathered once a step for the box that holds them all. Each
/// triangle is met in the mesh's own space by the same test as in Bullet's cast at the mesh, with its plane worked
/// out once.
class StillMeshGrid {
public:
    /// Marks an object held by a grid (its second user index), with its place in the grid in the third.
    static constexpr int kHeld = 0x5747;

    /// Takes the triangles of these static mesh objects, replacing what it held.
    void build(const std::vector<btCollisionObject*>& objects);
    /// Lets go of every object, and marks none.
    void clear();
    /// Lets go of one object, which Bullet's own cast meets from now on.
    void drop(btCollisionObject& object);
    bool empty() const { return _objects.empty(); }

    static bool Holds(const btCollisionObject& object) { return object.getUserIndex2() == kHeld; }

    /// Casts the ray from `from` to `to` at the held triangles, reporting each hit to `result` as Bullet's cast
    /// does (with the result's filter and flags); nearer squares first, stopping once no farther square can hold a
    /// hit nearer than the result's nearest.
    void cast(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result);

    /// A triangle gathered for the rays inside a box, with its bounds (grown by the margin) beside it: each of the
    /// rays passes over all of them, where the bounds of the whole grid lie scattered.
    struct Gathered {
        float low[3], high[3];
        int triangle;
    };
    /// The held triangles whose bounds touch the box from `low` to `high`, for `castAmong` of rays inside the box.
    void gather(const btVector3& low, const btVector3& high, std::vector<Gathered>& triangles);
    /// Casts the ray from `from` to `to` as `cast` does, at those of `triangles` (from `gather`) that its bounds
    /// touch, the ray lying wholly inside the box that they were gathered for.
    void castAmong(const std::vector<Gathered>& triangles, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& result);

private:
    struct Held {
        btCollisionObject* object = nullptr;  ///< Null once dropped.
        btTransform toLocal;                  ///< The inverse of the object's pose when it was taken.
    };
    /// One cache line a triangle: the wheels' rays meet a few triangles each, scattered over the ground.
    struct alignas(64) Triangle {
        RayTriangle shape;  ///< In the mesh's space, scaled as Bullet scales them.
        int held;
        int index;  ///< Bullet's index of the triangle in its mesh.
    };
    static_assert(sizeof(Triangle) == 64);
    /// The ray in one object's space, worked out once a cast.
    struct LocalRay {
        std::uint32_t cast = 0;
        bool wanted = false;
        vec3 from, to;
    };

    void addTriangle(const btVector3 (&local)[3], const btTransform& pose, int held, int index);
    /// Tests the triangles of one square whose bounds the part of the ray from `low` to `high` (its bounds) touches.
    void testSquare(int square, const btVector3& low, const btVector3& high, const btVector3& from, const btVector3& to,
                    btCollisionWorld::RayResultCallback& result);
    /// Tests triangle `i` against the ray, which its bounds touch; false when it may not be met.
    void testTriangle(int i, const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result);
    /// The height at which the walk of one square changes lists (see `_splits`).
    btScalar splitOf(int square) const;
    /// Starts a new cast's marks.
    void nextCast();

    std::vector<Held> _objects;
    std::vector<Triangle> _triangles;
    std::vector<btVector3> _low, _high;  ///< Each triangle's bounds in the world, grown by the margin.
    std::vector<int> _start;             ///< Square k holds _inSquare[_start[k] .. _start[k + 1]).
    std::vector<int> _inSquare;          ///< By triangle, in each square.
    /// The same lists, each by the low ends of the triangles' bounds and again by their high ends, highest first: a
    /// ray's walk of a square takes one of them, and stops where the triangles that lie wholly above it (or wholly
    /// below it) begin.
    struct Height {
        btScalar y;
        int triangle;
    };
    std::vector<Height> _byLow, _byHigh;
    /// The bounds of the triangles of `_byLow` and `_byHigh`, in the same places: the walk of a square reads them in
    /// a row, where `_low` and `_high` hold them scattered over the grid.
    struct Bounds {
        float low[3], high[3];
    };
    std::vector<Bounds> _byLowBounds, _byHighBounds;
    /// For each square, the height below which a ray's part there walks the list by the triangles' low ends, and
    /// from which on the list by their high ends: for a level ray, the shorter walk of the two. It is chosen once
    /// here, where searching both lists for each ray to find the shorter read more of them than it saved.
    std::vector<btScalar> _splits;
    std::vector<int> _met;  ///< The triangles that a ray may meet over one square.
    /// The height that a square's triangles span, with the margin: a ray that passes wholly above or below it, as
    /// most squares that a long ray crosses are passed, reads nothing else of the square.
    struct Span {
        btScalar low, high;
    };
    std::vector<Span> _spans;
    btScalar _minX = 0, _minZ = 0, _size = 1;
    int _columns = 0, _rows = 0;
    std::uint32_t _cast = 0;
    std::vector<std::uint32_t> _testedIn;  ///< The cast that last tested each triangle.
    std::vector<LocalRay> _rays;
};

}  // namespace engine
