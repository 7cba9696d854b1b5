#include "engine/physics/BoxTriangleCollision.h"

#include <BulletCollision/CollisionDispatch/btCollisionConfiguration.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btTriangleShape.h>

#include <algorithm>

namespace engine {

namespace {

/// Room for the rounding of the closest-point search and of the test here, in metres: a triangle is passed over
/// only when it stands this much further off than the search could find a contact at.
constexpr btScalar kSlack = 0.002f;
/// Below this squared length an axis stands for two parallel directions, which have no axis between them.
constexpr btScalar kNoAxis = 1e-12f;

/// True when `axis` (not unit) parts the box from the triangle by more than `gap`.
bool ApartAlong(const btVector3& axis, const btVector3& half, const btVector3 (&v)[3], btScalar gap) {
    const btScalar length2 = axis.length2();
    if (length2 < kNoAxis) return false;
    const btScalar radius = half.x() * btFabs(axis.x()) + half.y() * btFabs(axis.y()) + half.z() * btFabs(axis.z());
    const btScalar a = axis.dot(v[0]), b = axis.dot(v[1]), c = axis.dot(v[2]);
    const btScalar reach = radius + gap * btSqrt(length2);
    return std::min({a, b, c}) > reach || std::max({a, b, c}) < -reach;
}

/// The convex pair test, for a box and a triangle that the box's bounds touch, behind a check that they can meet.
class CulledBoxTriangle final : public btConvexConvexAlgorithm {
public:
    CulledBoxTriangle(const btConvexConvexAlgorithm::CreateFunc& settings, btCollisionAlgorithmConstructionInfo& info,
                      const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* triangle)
        : btConvexConvexAlgorithm(info.m_manifold, info, box, triangle, settings.m_pdSolver, settings.m_numPerturbationIterations,
                                  settings.m_minimumPointsPerturbationThreshold),
          _manifold(info.m_manifold) {}

    void processCollision(const btCollisionObjectWrapper* box, const btCollisionObjectWrapper* triangle,
                          const btDispatcherInfo& dispatchInfo, btManifoldResult* result) override {
        if (!FarApart(*box, *triangle, *result)) btConvexConvexAlgorithm::processCollision(box, triangle, dispatchInfo, result);
    }

private:
    /// The search adds a point only when the box, rounded by its margin, comes within the manifold's contact-breaking
    /// threshold of the triangle grown by its margin. The rounded box lies inside the box of its full extents, so a
    /// gap of more than that threshold and the triangle's margin between that box and the triangle leaves nothing to add.
    bool FarApart(const btCollisionObjectWrapper& box, const btCollisionObjectWrapper& triangle,
                  const btManifoldResult& result) const {
        // The search writes its points into its own manifold, which is the result's when a mesh's triangles are met.
        if (!_manifold || result.getPersistentManifold() != _manifold) return false;
        const auto& boxShape = *static_cast<const btBoxShape*>(box.getCollisionShape());
        const auto& triangleShape = *static_cast<const btTriangleShape*>(triangle.getCollisionShape());
        const btScalar margin = boxShape.getMargin();
        const btVector3 half = boxShape.getImplicitShapeDimensions().absolute() + btVector3(margin, margin, margin);
        const btTransform toBox = box.getWorldTransform().inverseTimes(triangle.getWorldTransform());
        const btVector3 corners[3] = {toBox(triangleShape.m_vertices1[0]), toBox(triangleShape.m_vertices1[1]),
                                      toBox(triangleShape.m_vertices1[2])};
        const btScalar gap = _manifold->getContactBreakingThreshold() + result.m_closestPointDistanceThreshold +
                             triangleShape.getMargin() + kSlack;
        return BoxTriangleApart(half, corners, gap);
    }

    btPersistentManifold* _manifold;  ///< Where the search writes its points; not owned.
};

// The dispatcher's pool holds algorithms up to the size of the largest of Bullet's own.
static_assert(sizeof(CulledBoxTriangle) <=
              std::max({sizeof(btConvexConvexAlgorithm), sizeof(btConvexConcaveCollisionAlgorithm),
                        sizeof(btCompoundCollisionAlgorithm), sizeof(btCompoundCompoundCollisionAlgorithm)}));

}  // namespace

bool BoxTriangleApart(const btVector3& half, const btVector3 (&v)[3], btScalar gap) {
    for (int axis = 0; axis < 3; ++axis) {
        const btScalar low = std::min({v[0][axis], v[1][axis], v[2][axis]});
        const btScalar high = std::max({v[0][axis], v[1][axis], v[2][axis]});
        if (low - half[axis] > gap || -half[axis] - high > gap) return true;
    }
    const btVector3 edges[3] = {v[1] - v[0], v[2] - v[1], v[0] - v[2]};
    if (ApartAlong(edges[0].cross(edges[1]), half, v, gap)) return true;
    for (const btVector3& edge : edges) {
        // The edge crossed with the box's x, y and z axes.
        if (ApartAlong(btVector3(0, edge.z(), -edge.y()), half, v, gap)) return true;
        if (ApartAlong(btVector3(-edge.z(), 0, edge.x()), half, v, gap)) return true;
        if (ApartAlong(btVector3(edge.y(), -edge.x(), 0), half, v, gap)) return true;
    }
    return false;
}

BoxTriangleCollision::BoxTriangleCollision(btCollisionConfiguration& configuration)
    : _plain(dynamic_cast<btConvexConvexAlgorithm::CreateFunc*>(
          configuration.getCollisionAlgorithmCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE))) {}

void BoxTriangleCollision::useIn(btCollisionDispatcher& dispatcher) {
    if (_plain) dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_SHAPE_PROXYTYPE, this);
}

btCollisionAlgorithm* BoxTriangleCollision::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                                     const btCollisionObjectWrapper* box,
                                                                     const btCollisionObjectWrapper* triangle) {
    // Tilted copies of the box, which the test tries when asked for more points, reach beyond the box's own gap.
    if (_plain->m_numPerturbationIterations > 0) return _plain->CreateCollisionAlgorithm(info, box, triangle);
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CulledBoxTriangle));
    return new (memory) CulledBoxTriangle(*_plain, info, box, triangle);
}

}  // namespace engine
