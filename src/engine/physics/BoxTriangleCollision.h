#pragma once

#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <LinearMath/btTransform.h>

class btCollisionConfiguration;
class btCollisionDispatcher;

namespace engine {

/// Meets a box with one triangle of a mesh as Bullet's convex pair test does, but first passes over a triangle that
/// stands too far from the box for that test to find a contact. A box's bounds touch many triangles that its faces
/// do not come near, and each of those would cost a full closest-point search that finds nothing.
class BoxTriangleCollision final : public btCollisionAlgorithmCreateFunc {
public:
    /// Stands in for the box-triangle test of `configuration`, which must outlive this, and follows its settings.
    explicit BoxTriangleCollision(btCollisionConfiguration& configuration);

    /// Makes `dispatcher` meet boxes with triangles through this when it steps; its other pairs, and the closest
    /// points that queries ask for, stay as they were.
    void useIn(btCollisionDispatcher& dispatcher);

    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* box,
                                                   const btCollisionObjectWrapper* triangle) override;

private:
    /// The configuration's convex pair test; null when it meets boxes with triangles some other way.
    btConvexConvexAlgorithm::CreateFunc* _plain = nullptr;
};

/// True when some axis that can part a box from a triangle parts them by more than `gap`, so that they stand more
/// than `gap` apart. `halfExtents` are the box's about its centre, `triangle` is in the box's frame.
bool BoxTriangleApart(const btVector3& halfExtents, const btVector3 (&triangle)[3], btScalar gap);

}  // namespace engine
