#include "engine/physics/BoxTriangleCollision.h"

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr float kPi = 3.14159265f;
const btVector3 kHalfHull(1.2f, 0.4f, 2.0f);  // a tank's hull box, about its centre
constexpr float kHullLift = 0.85f;            // the hull's centre above the body's origin

/// One contact point as the step leaves it in a manifold.
struct Point {
    btVector3 onA, onB, normal;
    btScalar distance;
    int index1;
    bool operator==(const Point& o) const {
        return onA == o.onA && onB == o.onB && normal == o.normal && distance == o.distance && index1 == o.index1;
    }
};

void PrintTo(const Point& p, std::ostream* out) {
    *out << "{triangle " << p.index1 << " at (" << p.onB.x() << ", " << p.onB.y() << ", " << p.onB.z() << ") distance "
         << p.distance << "}";
}

/// Rolling ground of one-metre cells with a wall along x = 3, as one static mesh.
std::unique_ptr<btTriangleMesh> Arena() {
    auto mesh = std::make_unique<btTriangleMesh>();
    auto height = [](float x, float z) { return 0.06f * std::sin(x * 1.3f) * std::cos(z * 0.9f); };
    for (int x = -5; x < 5; ++x)
        for (int z = -5; z < 5; ++z) {
            const btVector3 a(x, height(x, z), z), b(x + 1, height(x + 1, z), z);
            const btVector3 c(x + 1, height(x + 1, z + 1), z + 1), d(x, height(x, z + 1), z + 1);
            mesh->addTriangle(a, c, b);
            mesh->addTriangle(a, d, c);
        }
    for (int z = -5; z < 5; z += 2) {
        mesh->addTriangle(btVector3(3, -1, z), btVector3(3, 3, z), btVector3(3, -1, z + 2));
        mesh->addTriangle(btVector3(3, 3, z), btVector3(3, 3, z + 2), btVector3(3, -1, z + 2));
    }
    return mesh;
}

/// A tank's hull on a body's compound against the arena mesh, stepped through a dispatcher that meets boxes with
/// triangles either the plain way or through `BoxTriangleCollision`, optionally asking the pair test for more points.
class HullOnMesh {
public:
    explicit HullOnMesh(bool culled, int extraPointTries = 0) : _mesh(Arena()), _meshShape(_mesh.get(), true), _hull(kHalfHull) {
        if (culled) _boxTriangles.useIn(_dispatcher);
        if (extraPointTries) _configuration.setConvexConvexMultipointIterations(extraPointTries);
        btTransform lift = btTransform::getIdentity();
        lift.setOrigin(btVector3(0, kHullLift, 0));
        _compound.addChildShape(lift, &_hull);
        _arena.setCollisionShape(&_meshShape);
        _arena.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        _tank.setCollisionShape(&_compound);
        _tank.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        _world.addCollisionObject(&_arena);
        _world.addCollisionObject(&_tank);
    }
    ~HullOnMesh() {
        _world.removeCollisionObject(&_tank);
        _world.removeCollisionObject(&_arena);
    }

    /// Puts the body at `pose` and collides, keeping the manifold's points from the last time as a step does.
    std::vector<Point> collideAt(const btTransform& pose) {
        _tank.setWorldTransform(pose);
        _world.updateAabbs();
        _world.performDiscreteCollisionDetection();
        std::vector<Point> points;
        for (int i = 0; i < _dispatcher.getNumManifolds(); ++i) {
            const btPersistentManifold* manifold = _dispatcher.getManifoldByIndexInternal(i);
            for (int j = 0; j < manifold->getNumContacts(); ++j) {
                const btManifoldPoint& p = manifold->getContactPoint(j);
                points.push_back(
                    {p.getPositionWorldOnA(), p.getPositionWorldOnB(), p.m_normalWorldOnB, p.getDistance(), p.m_index1});
            }
        }
        return points;
    }

    /// The contact-breaking threshold of the pair's manifold, once it has one.
    btScalar breakingThreshold() const {
        return _dispatcher.getNumManifolds() ? _dispatcher.getManifoldByIndexInternal(0)->getContactBreakingThreshold() : 0;
    }

private:
    btDefaultCollisionConfiguration _configuration;
    BoxTriangleCollision _boxTriangles{_configuration};
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btCollisionWorld _world{&_dispatcher, &_broadphase, &_configuration};
    std::unique_ptr<btTriangleMesh> _mesh;
    btBvhTriangleMeshShape _meshShape;
    btBoxShape _hull;
    btCompoundShape _compound;
    btCollisionObject _arena, _tank;
};

/// A body's pose whose hull bottom stands `clearance` above y = 0 before it is turned about the hull's centre.
btTransform Pose(btVector3 at, btScalar clearance, btVector3 axis = {0, 1, 0}, btScalar degrees = 0) {
    const btVector3 hullCentre = at + btVector3(0, kHalfHull.y() + clearance, 0);
    const btQuaternion turn(axis, degrees * kPi / 180);
    btTransform pose(turn, hullCentre - quatRotate(turn, btVector3(0, kHullLift, 0)));
    return pose;
}

struct Case {
    std::string name;
    btTransform pose;
};

TEST(BoxTriangleCollision, LeavesEveryContactOfAHullOnAMeshAsThePlainTestFindsIt) {
    const std::vector<Case> cases = {
        {"resting sunk a little", Pose({0, 0, 0}, -0.02f)},
        {"resting on its bottom's margin", Pose({0.3f, 0, -0.7f}, 0.0f, {0, 1, 0}, 30)},
        {"hovering within reach", Pose({-1, 0, 1}, 0.01f)},
        {"hovering out of reach", Pose({-1, 0, 1}, 0.4f)},
        {"nose down on a corner", Pose({-0.5f, 0, 0}, 0.25f, btVector3(1, 0, 0.4f).normalized(), 12)},
        {"scraping the wall turned", Pose({3 - 1.2f - 0.5f, 0, 0}, 0.3f, {0, 1, 0}, 20)},
        {"an edge against the wall", Pose({1.1f, 0, 1}, 0.5f, btVector3(0.3f, 1, 0.2f).normalized(), 41)},
        {"pressed into the wall", Pose({3 - 1.15f, 0, -2}, 0.1f)},
        {"rolled on its side", Pose({-2, 0, -2}, 0.3f, {0, 0, 1}, 80)},
    };
    for (const int extraPointTries : {0, 3})
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + (extraPointTries ? ", trying for more points" : ""));
            HullOnMesh plain(false, extraPointTries), culled(true, extraPointTries);
            // Twice, the second time over the points the first left in the manifold.
            for (int pass = 0; pass < 2; ++pass) EXPECT_EQ(plain.collideAt(c.pose), culled.collideAt(c.pose));
        }
}

TEST(BoxTriangleCollision, AgreesWithThePlainTestAcrossTheReachOfAContact) {
    // Heights and tilts that walk the hull's bottom and edges through the manifold's contact-breaking threshold and
    // past it, a millimetre at a time, with the points of each step kept into the next.
    for (const btScalar tilt : {0.0f, 7.0f, 33.0f}) {
        SCOPED_TRACE("tilt " + std::to_string(tilt));
        HullOnMesh plain(false), culled(true);
        int touching = 0, apart = 0;
        for (int mm = -5; mm <= 150; ++mm) {
            // Tilting about the centre lowers the hull's lowest edge by this much.
            const btScalar drop = kHalfHull.z() * std::sin(tilt * kPi / 180) - kHalfHull.y() * (1 - std::cos(tilt * kPi / 180));
            const btScalar clearance = mm * 0.001f + drop;
            const btTransform pose = Pose({0.4f, 0, 0.2f}, clearance, {1, 0, 0}, tilt);
            const std::vector<Point> expected = plain.collideAt(pose);
            ASSERT_EQ(expected, culled.collideAt(pose)) << "clearance " << clearance;
            ++(expected.empty() ? apart : touching);
        }
        EXPECT_GT(touching, 0);
        EXPECT_GT(apart, 0);
        EXPECT_GT(plain.breakingThreshold(), 0.01f);
    }
}

TEST(BoxTriangleApart, FindsAGapOnlyWhereOneAxisHoldsMoreThanIt) {
    const btVector3 half(1, 1, 1);
    struct Row {
        const char* name;
        btVector3 a, b, c;
        btScalar gap;
        bool apart;
    };
    const Row rows[] = {
        {"below a face, past the gap", {-2, -1.2f, -2}, {2, -1.2f, -2}, {0, -1.2f, 2}, 0.1f, true},
        {"below a face, within the gap", {-2, -1.05f, -2}, {2, -1.05f, -2}, {0, -1.05f, 2}, 0.1f, false},
        {"through the box", {-2, 0, -2}, {2, 0, -2}, {0, 0, 2}, 0.0f, false},
        // Off a corner along the diagonal: every face axis overlaps, the triangle's normal parts them.
        // Off a corner along the diagonal: every face axis overlaps, the triangle's normal parts them by 0.17 and 0.06.
        {"off a corner, past the gap", {3.3f, 0, 0}, {0, 3.3f, 0}, {0, 0, 3.3f}, 0.1f, true},
        {"off a corner, within the gap", {3.1f, 0, 0}, {0, 3.1f, 0}, {0, 0, 3.1f}, 0.1f, false},
        // Across an edge of the box: only the cross of the two edges parts them, by 0.14.
        {"across an edge, past the gap", {2.7f, -0.5f, -1}, {-0.5f, 2.7f, 1}, {3, 3, 0}, 0.1f, true},
        {"across an edge, within the gap", {2.7f, -0.5f, -1}, {-0.5f, 2.7f, 1}, {3, 3, 0}, 0.2f, false},
        {"a point of a triangle", {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, 0.0f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const btVector3 triangle[3] = {row.a, row.b, row.c};
        EXPECT_EQ(BoxTriangleApart(half, triangle, row.gap), row.apart);
    }
}

}  // namespace
}  // namespace engine
