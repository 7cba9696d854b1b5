#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MoveCount.h"
#include "engine/physics/BoxTriangleCollision.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/StillMeshGrid.h"
#include "engine/physics/WheelCollider.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace engine {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

namespace {

// What a Bullet collision object's user index says its user pointer is.
constexpr int kStandaloneCollider = 1;
constexpr int kBodyObject = 2;
constexpr int kCastParts = 3;  ///< The compound of a body's parts that only casts meet; the pointer is the body.
constexpr float kFarAway = 100000;
// Rays pass through back faces, and meet convex shapes by the exact cast: the quick one is off by millimetres,
// which a resting wheel would feel as jitter.
constexpr unsigned kRayFlags =
    btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;

std::uint32_t LayerBit(int layer) { return 1u << (layer & 31); }

}  // namespace

/// The physics world's own access to the components' Bullet state.
struct PhysicsInternals {
    /// The collider that a Bullet object, and for a compound the child `childIndex`, stands for.
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex) {
        if (!object) return nullptr;
        if (object->getUserIndex() == kStandaloneCollider) return static_cast<Collider*>(object->getUserPointer());
        if (object->getUserIndex() == kBodyObject || object->getUserIndex() == kCastParts) {
            auto* body = static_cast<Rigidbody*>(object->getUserPointer());
            const auto& children = object->getUserIndex() == kBodyObject ? body->_children : body->_castChildren;
            return children.size() > static_cast<std::size_t>(childIndex) && childIndex >= 0
                       ? children[static_cast<std::size_t>(childIndex)]
                       : nullptr;
        }
        return nullptr;
    }
    static std::unique_ptr<btCollisionShape> ShapeOf(const Collider& collider, vec3 scale) { return collider.makeShape(scale); }

    /// Pairs of child shapes pass the layer matrix before Bullet tests them.
    static bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
        const auto* ca = static_cast<const Collider*>(a->getUserPointer());
        const auto* cb = static_cast<const Collider*>(b->getUserPointer());
        if (!ca || !cb || !ca->_physics) return true;
        return ca->_physics->layers().collides(ca->gameObject().layer(), cb->gameObject().layer());
    }
};

namespace {

Collider* ColliderOf(const btCollisionObject* object, int childIndex) { return PhysicsInternals::ColliderOf(object, childIndex); }

/// Filters that every query shares: the layer mask, triggers, and an excluded body.
struct QueryFilter {
    std::uint32_t mask = kAllLayers;
    QueryTriggers triggers = QueryTriggers::Collide;
    const Rigidbody* exclude = nullptr;

    bool objectMayHit(const btBroadphaseProxy* proxy) const {
        if (!(static_cast<std::uint32_t>(proxy->m_collisionFilterGroup) & mask)) return false;
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (exclude && (object->getUserIndex() == kBodyObject || object->getUserIndex() == kCastParts) &&
            object->getUserPointer() == exclude)
            return false;
        // A trigger stands alone, never in a compound: one that the query ignores is not cast at at all.
        if (triggers == QueryTriggers::Ignore && (object->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) &&
            object->getUserIndex() == kStandaloneCollider)
            return false;
        return true;
    }
    bool colliderMayHit(const Collider* collider) const {
        if (!collider) return false;
        if (!(LayerBit(collider->gameObject().layer()) & mask)) return false;
        if (collider->isTrigger() && triggers == QueryTriggers::Ignore) return false;
        if (exclude && collider->attachedRigidbody() == exclude) return false;
        return true;
    }
};

struct RawHit {
    Collider* collider;
    float fraction;
    vec3 point;
    vec3 normal;
};

struct RayCollector final : btCollisionWorld::RayResultCallback {
    QueryFilter filter;
    std::vector<RawHit> hits;
    btVector3 from, to;
    /// Whether only the nearest hit is wanted: then the ray shortens to each hit it keeps, and `nearest` holds it,
    /// not `hits`. It keeps no hit of a collider that the ray starts inside, nor of one that `seeThrough` passes.
    bool nearestOnly = false;
    std::optional<RawHit> nearest;
    vec3 origin{0};
    const PhysicsWorld::SeeThrough* seeThrough = nullptr;
    bool sawThrough = false;  ///< A collider that `seeThrough` passed was met.

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.objectMayHit(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = ColliderOf(result.m_collisionObject, child);
        if (!filter.colliderMayHit(collider)) return m_closestHitFraction;
        const float fraction = static_cast<float>(result.m_hitFraction);
        if (nearestOnly) {
            if (result.m_hitFraction >= m_closestHitFraction || collider->contains(origin)) return m_closestHitFraction;
            if (seeThrough && (*seeThrough)(*collider)) {
                sawThrough = true;
                return m_closestHitFraction;
            }
        }
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace) normal = result.m_collisionObject->getWorldTransform().getBasis() * normal;
        const RawHit hit{collider, fraction, FromBt(from.lerp(to, fraction)), glm::normalize(FromBt(normal))};
        if (!nearestOnly) {
            hits.push_back(hit);
            return m_closestHitFraction;  // keep looking: every hit is wanted
        }
        nearest = hit;
        m_closestHitFraction = result.m_hitFraction;
        return m_closestHitFraction;
    }
};

struct SweepCollector final : btCollisionWorld::ConvexResultCallback {
    QueryFilter filter;
    std::vector<RawHit> hits;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.objectMayHit(proxy); }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        const int child = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
        Collider* collider = ColliderOf(result.m_hitCollisionObject, child);
        if (!filter.colliderMayHit(collider)) return m_closestHitFraction;
        btVector3 normal = result.m_hitNormalLocal;
        if (!normalInWorldSpace) normal = result.m_hitCollisionObject->getWorldTransform().getBasis() * normal;
        hits.push_back(
            {collider, static_cast<float>(result.m_hitFraction), FromBt(result.m_hitPointLocal), glm::normalize(FromBt(normal))});
        return m_closestHitFraction;
    }
};

struct OverlapCollector final : btCollisionWorld::ContactResultCallback {
    QueryFilter filter;
    const btCollisionObject* probe = nullptr;
    vec3 center{0};
    std::map<Collider*, RawHit> nearest;

    bool needsCollision(btBroadphaseProxy* proxy) const override { return filter.objectMayHit(proxy); }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrap0, int, int index0,
                             const btCollisionObjectWrapper* wrap1, int, int index1) override {
        if (point.getDistance() > 0) return 0;
        const bool probeFirst = wrap0->getCollisionObject() == probe;
        const btCollisionObject* other = probeFirst ? wrap1->getCollisionObject() : wrap0->getCollisionObject();
        Collider* collider = ColliderOf(other, probeFirst ? index1 : index0);
        if (!filter.colliderMayHit(collider)) return 0;
        const vec3 onOther = FromBt(probeFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
        const float distance = glm::length(onOther - center);
        auto it = nearest.find(collider);
        if (it == nearest.end() || distance < it->second.fraction)
            nearest[collider] = {collider, distance, onOther,
                                 FromBt(probeFirst ? -point.m_normalWorldOnB : point.m_normalWorldOnB)};
        return 0;
    }
};

/// Reports the hits of a child of a compound as that child's, as Bullet's own compound cast does.
struct ChildHits final : btCollisionWorld::RayResultCallback {
    btCollisionWorld::RayResultCallback& outer;
    int child;

    ChildHits(btCollisionWorld::RayResultCallback& outer, int child) : outer(outer), child(child) {
        m_closestHitFraction = outer.m_closestHitFraction;
        m_flags = outer.m_flags;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return outer.needsCollision(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        btCollisionWorld::LocalShapeInfo info{-1, child};
        if (!result.m_localShapeInfo) result.m_localShapeInfo = &info;
        const btScalar fraction = outer.addSingleResult(result, normalInWorldSpace);
        m_closestHitFraction = outer.m_closestHitFraction;
        return fraction;
    }
};

/// A mesh meets a long ray a piece at a time: the tree of its triangles is walked for what each piece's bounds
/// overlap, which for a ray across an arena is far less than what the whole ray's bounds overlap.
constexpr btScalar kMeshRayPiece = 8;

/// Reports the hits of one piece of a ray as fractions of the whole ray.
struct PieceHits final : btCollisionWorld::RayResultCallback {
    btCollisionWorld::RayResultCallback& outer;
    btScalar first, share;

    PieceHits(btCollisionWorld::RayResultCallback& outer, btScalar first, btScalar share)
        : outer(outer), first(first), share(share) {
        m_closestHitFraction = ofPiece(outer.m_closestHitFraction);
        m_flags = outer.m_flags;
    }
    btScalar ofPiece(btScalar whole) const { return std::clamp((whole - first) / share, btScalar(0), btScalar(1)); }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return outer.needsCollision(proxy); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        result.m_hitFraction = first + result.m_hitFraction * share;
        const btScalar whole = outer.addSingleResult(result, normalInWorldSpace);
        m_closestHitFraction = ofPiece(outer.m_closestHitFraction);
        return ofPiece(whole);
    }
};

/// A ray against a box, worked out exactly across the three pairs of faces. A ray that starts inside the box meets
/// nothing when `skipInside` (the caller drops what a ray starts in); otherwise that case is left to Bullet's cast,
/// and the answer is false.
bool CastBox(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& pose,
             const btCollisionObject* object, btCollisionWorld::LocalShapeInfo* info, bool skipInside,
             btCollisionWorld::RayResultCallback& result) {
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btTransform toBox = pose.inverse();
    const btVector3 a = toBox * from;
    const btVector3 d = toBox * to - a;
    if (std::abs(a.x()) <= half.x() && std::abs(a.y()) <= half.y() && std::abs(a.z()) <= half.z()) return skipInside;
    btScalar enter = 0, leave = 1;
    int axis = -1;
    btScalar side = 0;
    for (int k = 0; k < 3; ++k) {
        if (d[k] == 0) {
            if (a[k] < -half[k] || a[k] > half[k]) return true;
            continue;
        }
        btScalar t0 = (-half[k] - a[k]) / d[k];
        btScalar t1 = (half[k] - a[k]) / d[k];
        if (t0 > t1) std::swap(t0, t1);
        if (t0 > enter) {
            enter = t0;
            axis = k;
            side = d[k] > 0 ? -1 : 1;
        }
        leave = std::min(leave, t1);
        if (enter > leave) return true;
    }
    if (axis < 0 || enter >= result.m_closestHitFraction) return true;
    btVector3 normal(0, 0, 0);
    normal[axis] = side;
    btCollisionWorld::LocalRayResult hit(object, info, pose.getBasis() * normal, enter);
    result.addSingleResult(hit, true);
    return true;
}

/// A ray against a sphere, worked out exactly; a ray that starts inside is treated as `CastBox` treats one.
bool CastSphere(const btVector3& from, const btVector3& to, const btSphereShape& sphere, const btTransform& pose,
                const btCollisionObject* object, btCollisionWorld::LocalShapeInfo* info, bool skipInside,
                btCollisionWorld::RayResultCallback& result) {
    const btScalar radius = sphere.getRadius();
    const btVector3 a = from - pose.getOrigin();
    const btVector3 d = to - from;
    const btScalar c = a.dot(a) - radius * radius;
    if (c <= 0) return skipInside;
    const btScalar dd = d.dot(d);
    const btScalar b = a.dot(d);
    if (b >= 0 || dd <= 0) return true;  // heading away, or no ray at all
    const btScalar disc = b * b - dd * c;
    if (disc < 0) return true;
    const btScalar enter = (-b - std::sqrt(disc)) / dd;
    if (enter < 0 || enter > 1 || enter >= result.m_closestHitFraction) return true;
    btVector3 normal = a + d * enter;
    normal.normalize();
    btCollisionWorld::LocalRayResult hit(object, info, normal, enter);
    result.addSingleResult(hit, true);
    return true;
}

/// Whether a ray crosses a shape's bounds in a given pose.
bool CrossesBounds(const btTransform& from, const btTransform& to, const btCollisionShape& shape, const btTransform& pose) {
    btVector3 low, high;
    shape.getAabb(pose, low, high);
    btScalar reach = 1;
    btVector3 normal;
    return btRayAabb(from.getOrigin(), to.getOrigin(), low, high, reach, normal);
}

/// Calls `visit` with the index of each child of a compound whose bounds the ray crosses, in the order of their
/// indexes; a small compound's children are all visited.
template <class Visit>
void CompoundChildrenAlong(const btCompoundShape& compound, const btTransform& pose, const btVector3& from, const btVector3& to,
                           const Visit& visit) {
    constexpr int kFew = 4, kMany = 64;
    const btDbvt* tree = compound.getDynamicAabbTree();
    const int count = compound.getNumChildShapes();
    if (!tree || !tree->m_root || count <= kFew || count > kMany) {
        for (int i = 0; i < count; ++i) visit(i);
        return;
    }
    // The walk of Bullet's own ray test of a tree, on a stack that a tree of so few leaves cannot outgrow.
    const btTransform toLocal = pose.inverse();
    const btVector3 start = toLocal * from, end = toLocal * to;
    btVector3 direction = end - start;
    direction.normalize();
    btVector3 inverse;
    unsigned signs[3];
    for (int k = 0; k < 3; ++k) {
        inverse[k] = direction[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[k];
        signs[k] = inverse[k] < btScalar(0);
    }
    const btScalar reach = direction.dot(end - start);
    int found[kMany];
    int size = 0;
    const btDbvtNode* stack[2 * kMany];
    int depth = 0;
    stack[depth++] = tree->m_root;
    btVector3 bounds[2];
    while (depth > 0) {
        const btDbvtNode* node = stack[--depth];
        bounds[0] = node->volume.Mins();
        bounds[1] = node->volume.Maxs();
        btScalar enter = 1;
        if (!btRayAabb2(start, inverse, signs, bounds, enter, 0, reach)) continue;
        if (node->isinternal()) {
            stack[depth++] = node->childs[0];
            stack[depth++] = node->childs[1];
        } else {
            found[size++] = node->dataAsInt;
        }
    }
    std::sort(found, found + size);
    for (int k = 0; k < size; ++k) visit(found[k]);
}

/// Casts a ray at one collision object: boxes and spheres, alone or in a compound, are met exactly; every other
/// shape, and a ray that starts inside a box or a sphere unless `skipInside`, by Bullet's own cast.
void CastAt(const btTransform& from, const btTransform& to, const btCollisionObjectWrapper& wrap, bool skipInside,
            btCollisionWorld::RayResultCallback& result) {
    const btCollisionShape* shape = wrap.getCollisionShape();
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
        if (CastBox(from.getOrigin(), to.getOrigin(), *static_cast<const btBoxShape*>(shape), wrap.getWorldTransform(),
                    wrap.getCollisionObject(), nullptr, skipInside, result))
            return;
    } else if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        if (CastSphere(from.getOrigin(), to.getOrigin(), *static_cast<const btSphereShape*>(shape), wrap.getWorldTransform(),
                       wrap.getCollisionObject(), nullptr, skipInside, result))
            return;
    } else if (shape->getShapeType() == COMPOUND_SHAPE_PROXYTYPE) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        const auto castAtChild = [&](int i) {
            const btCollisionShape* child = compound->getChildShape(i);
            const btTransform pose = wrap.getWorldTransform() * compound->getChildTransform(i);
            btCollisionWorld::LocalShapeInfo info{-1, i};
            if (child->getShapeType() == BOX_SHAPE_PROXYTYPE &&
                CastBox(from.getOrigin(), to.getOrigin(), *static_cast<const btBoxShape*>(child), pose, wrap.getCollisionObject(),
                        &info, skipInside, result))
                return;
            if (child->getShapeType() == SPHERE_SHAPE_PROXYTYPE &&
                CastSphere(from.getOrigin(), to.getOrigin(), *static_cast<const btSphereShape*>(child), pose,
                           wrap.getCollisionObject(), &info, skipInside, result))
                return;
            // Bullet's own cast culls the children by their bounds first; so does this.
            if (!CrossesBounds(from, to, *child, pose)) return;
            const btCollisionObjectWrapper childWrap(&wrap, child, wrap.getCollisionObject(), pose, -1, i);
            ChildHits hits(result, i);
            btCollisionWorld::rayTestSingleInternal(from, to, &childWrap, hits);
        };
        CompoundChildrenAlong(*compound, wrap.getWorldTransform(), from.getOrigin(), to.getOrigin(), castAtChild);
        return;
    } else if (shape->isConcave()) {
        const btVector3 start = from.getOrigin(), end = to.getOrigin();
        const int pieces = static_cast<int>(std::ceil((end - start).length() / kMeshRayPiece));
        if (pieces > 1) {
            const btScalar share = btScalar(1) / static_cast<btScalar>(pieces);
            for (int i = 0; i < pieces; ++i) {
                const btScalar first = static_cast<btScalar>(i) * share;
                btTransform pieceFrom = from, pieceTo = to;
                pieceFrom.setOrigin(start.lerp(end, first));
                pieceTo.setOrigin(i + 1 == pieces ? end : start.lerp(end, first + share));
                PieceHits hits(result, first, share);
                if (hits.m_closestHitFraction <= 0) break;
                btCollisionWorld::rayTestSingleInternal(pieceFrom, pieceTo, &wrap, hits);
            }
            return;
        }
    }
    btCollisionWorld::rayTestSingleInternal(from, to, &wrap, result);
}

/// A collider's own object that stands still: a static mesh, box, trigger and the like, which no step moves.
bool StandsStill(const btCollisionObject& object) {
    return object.getUserIndex() == kStandaloneCollider && (object.getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT);
}

/// Walks the broadphase along a ray and casts at every object that the result's filter lets through.
struct RayWalk final : btBroadphaseRayCallback {
    btTransform from, to;
    btCollisionWorld::RayResultCallback& result;
    bool skipInside;
    bool skipGridded = false;  ///< The objects that a still-mesh grid holds were cast at already.
    bool skipStill = false;    ///< Every object that stands still is met apart.

    RayWalk(const btVector3& origin, const btVector3& end, btCollisionWorld::RayResultCallback& result, bool skipInside)
        : result(result), skipInside(skipInside) {
        from.setIdentity();
        from.setOrigin(origin);
        to.setIdentity();
        to.setOrigin(end);
        btVector3 direction = end - origin;
        direction.normalize();
        for (int k = 0; k < 3; ++k) {
            m_rayDirectionInverse[k] = direction[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[k];
            m_signs[k] = m_rayDirectionInverse[k] < 0;
        }
        m_lambda_max = direction.dot(end - origin);
    }

    // Not inlined: the walks of the trees and of the parts that only casts meet share one copy, as each ray runs both.
    [[gnu::noinline]] bool process(const btBroadphaseProxy* proxy) override {
        if (result.m_closestHitFraction == btScalar(0)) return false;
        auto* object = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (skipGridded && StillMeshGrid::Holds(*object)) return true;
        if (skipStill && StandsStill(*object)) return true;
        if (!result.needsCollision(object->getBroadphaseHandle())) return true;
        const btCollisionObjectWrapper wrap(nullptr, object->getCollisionShape(), object, object->getWorldTransform(), -1, -1);
        CastAt(from, to, wrap, skipInside, result);
        return true;
    }
};

/// How far the bounds of a part that only casts meet reach beyond its shape, as far as the broadphase grows them, so
/// that a ray which meets the shape at the edge of its bounds is not turned away by rounding.
constexpr btScalar kCastOnlyBoundsMargin = btScalar(0.02);

/// The bounds of the objects of the world of parts that only casts meet, as query rays see them. Those few objects move
/// with their tanks, and are placed for casts twice a frame (where the step left them, then where they are drawn):
/// their bounds are kept in a row for the rays to pass over, which costs less than walking the broadphase's tree of
/// them and far less than updating that tree at each placing. The tree is told only when a query that walks it comes.
/// The row holds the bounds by groups of `kLanes` objects, the last group padded, and within a group the low
/// coordinates along x of each object, then along y and z, then the high ones: a ray tests a group at once.
class CastOnlyBounds {
public:
    static constexpr std::size_t kLanes = 4;
    static constexpr std::size_t kGroupSize = 6 * kLanes;  ///< Coordinates a group holds.

    std::size_t size() const { return _objects.size(); }
    const btCollisionObject* object(std::size_t at) const { return _objects[at]; }
    /// Where in a group the coordinates along `axis` of the low (0) or high (1) corners begin.
    static std::size_t Offset(unsigned corner, int axis) { return (corner * 3 + static_cast<std::size_t>(axis)) * kLanes; }
    /// The coordinates of the group that holds the objects from `first`, a multiple of `kLanes`.
    const btScalar* group(std::size_t first) const { return _groups.data() + first / kLanes * kGroupSize; }

    void clear() {
        _objects.clear();
        _groups.clear();
    }
    void push(const btCollisionObject& object) {
        const std::size_t at = _objects.size();
        _objects.push_back(&object);
        if (at % kLanes == 0) _groups.resize(_groups.size() + kGroupSize, 0);
        set(at);
    }
    /// Takes the bounds of the object at `at` from where it now stands.
    void set(std::size_t at) {
        const btCollisionObject& object = *_objects[at];
        btVector3 low, high;
        object.getCollisionShape()->getAabb(object.getWorldTransform(), low, high);
        const btVector3 margin(kCastOnlyBoundsMargin, kCastOnlyBoundsMargin, kCastOnlyBoundsMargin);
        low -= margin;
        high += margin;
        btScalar* lane = _groups.data() + at / kLanes * kGroupSize + at % kLanes;
        lane[Offset(0, 0)] = low.x();
        lane[Offset(0, 1)] = low.y();
        lane[Offset(0, 2)] = low.z();
        lane[Offset(1, 0)] = high.x();
        lane[Offset(1, 1)] = high.y();
        lane[Offset(1, 2)] = high.z();
    }

private:
    std::vector<const btCollisionObject*> _objects;
    std::vector<btScalar> _groups;
};

/// What a query ray meets, besides the objects that the broadphase walk finds.
struct RayScene {
    btDbvtBroadphase& broadphase;
    StillMeshGrid* grid = nullptr;
    /// The objects that stand still and that `grid` does not hold, when the broadphase keeps nothing but such
    /// objects in its tree of resting objects: then that tree, in which the grid's meshes make up most of the nodes,
    /// is not walked. Null: both of the broadphase's trees are walked.
    const btDbvt* stills = nullptr;
    const CastOnlyBounds* castOnly = nullptr;  ///< The parts that only casts meet, met last.
    std::vector<const btDbvtNode*>* stack = nullptr;
};

/// How far along a ray, as a distance, bounds still count: all of it, or for a ray that wants only its nearest hit, as
/// far as the nearest found so far and a centimetre more, so that bounds which touch that hit stay in. It changes only
/// with a hit, which only a cast at an object finds.
btScalar ReachOf(const RayWalk& walk, const RayCollector& collector, btScalar length) {
    btScalar reach = walk.m_lambda_max;
    if (collector.nearestOnly) reach = std::min(reach, collector.m_closestHitFraction * length + btScalar(0.01));
    return reach;
}

/// Walks a tree along the ray as Bullet's broadphase does, visiting the same leaves in the same order, except that
/// a ray that wants only its nearest hit goes no farther than that hit (and a centimetre more, so that bounds
/// which touch it stay in). Each leaf holds a broadphase proxy.
void WalkAlong(const btDbvtNode* root, RayWalk& walk, const RayCollector& collector, btScalar length,
               std::vector<const btDbvtNode*>& stack) {
    if (!root) return;
    // The ray, read once into copies that stay in registers from node to node: read through `walk`, it would be read
    // again at each node, as a cast at a leaf might have changed it for all the compiler knows.
    const btVector3 origin = walk.from.getOrigin();
    const btVector3 inverse = walk.m_rayDirectionInverse;
    const unsigned signs[3] = {walk.m_signs[0], walk.m_signs[1], walk.m_signs[2]};
    if (collector.m_closestHitFraction <= 0) return;
    btScalar reach = ReachOf(walk, collector, length);
    stack.clear();
    stack.push_back(root);
    btVector3 bounds[2];
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        bounds[0] = node->volume.Mins();
        bounds[1] = node->volume.Maxs();
        btScalar enter = 1;
        if (!btRayAabb2(origin, inverse, signs, bounds, enter, 0, reach)) continue;
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
        } else {
            walk.process(static_cast<const btBroadphaseProxy*>(node->data));
            if (collector.m_closestHitFraction <= 0) return;
            reach = ReachOf(walk, collector, length);
        }
    }
}

/// Bullet's test of a ray against bounds (`btRayAabb2`) for the groups of the parts that only casts meet, all but its
/// last check on how far the ray reaches, worked out for a whole group at once without the test's early returns, which
/// give the same answer.
struct GroupTest {
    btScalar origin[3], inverse[3];
    std::size_t near[3], far[3];  ///< Where in a group the coordinates of the corners that the ray meets first, and last.

    explicit GroupTest(const RayWalk& walk) {
        for (int k = 0; k < 3; ++k) {
            origin[k] = walk.from.getOrigin()[k];
            inverse[k] = walk.m_rayDirectionInverse[k];
            near[k] = CastOnlyBounds::Offset(walk.m_signs[k], k);
            far[k] = CastOnlyBounds::Offset(1 - walk.m_signs[k], k);
        }
    }

    /// Where the ray enters the bounds of each part of the group, or infinity for one whose bounds it misses; gives
    /// the parts whose bounds it enters short of `reach`, a bit each.
    unsigned enter(const btScalar* group, btScalar reach, btScalar (&enter)[CastOnlyBounds::kLanes]) const {
        const btScalar* nx = group + near[0];
        const btScalar* ny = group + near[1];
        const btScalar* nz = group + near[2];
        const btScalar* fx = group + far[0];
        const btScalar* fy = group + far[1];
        const btScalar* fz = group + far[2];
        for (std::size_t i = 0; i < CastOnlyBounds::kLanes; ++i) {
            btScalar tmin = (nx[i] - origin[0]) * inverse[0];
            btScalar tmax = (fx[i] - origin[0]) * inverse[0];
            const btScalar tymin = (ny[i] - origin[1]) * inverse[1];
            const btScalar tymax = (fy[i] - origin[1]) * inverse[1];
            bool missed = (tmin > tymax) | (tymin > tmax);
            tmin = tymin > tmin ? tymin : tmin;
            tmax = tymax < tmax ? tymax : tmax;
            const btScalar tzmin = (nz[i] - origin[2]) * inverse[2];
            const btScalar tzmax = (fz[i] - origin[2]) * inverse[2];
            missed |= (tmin > tzmax) | (tzmin > tmax);
            tmin = tzmin > tmin ? tzmin : tmin;
            tmax = tzmax < tmax ? tzmax : tmax;
            missed |= !(tmax > 0);
            enter[i] = missed ? std::numeric_limits<btScalar>::infinity() : tmin;
        }
        std::uint32_t inReach[CastOnlyBounds::kLanes];
        for (std::size_t i = 0; i < CastOnlyBounds::kLanes; ++i) inReach[i] = enter[i] < reach ? ~0u : 0u;
        static_assert(CastOnlyBounds::kLanes == 4);
        return (inReach[0] & 1u) | (inReach[1] & 2u) | (inReach[2] & 4u) | (inReach[3] & 8u);
    }
};

/// Casts at each of the parts that only casts meet whose bounds the ray crosses, in the order they are kept, going no
/// farther than the nearest hit as `WalkAlong` does.
void CastAtEach(const CastOnlyBounds& parts, RayWalk& walk, const RayCollector& collector, btScalar length) {
    // Where the ray enters a part's bounds does not hang on the hits found so far; how far it reaches does. The reach
    // only ever shortens, so a part that lay beyond it when its group was tested stays out, and each part of the
    // group that lay within it is held against the reach again as it stands when the part's turn comes.
    if (collector.m_closestHitFraction <= 0) return;
    btScalar reach = ReachOf(walk, collector, length);
    const GroupTest test(walk);
    btScalar enter[CastOnlyBounds::kLanes];
    for (std::size_t first = 0; first < parts.size(); first += CastOnlyBounds::kLanes) {
        unsigned crossed = test.enter(parts.group(first), reach, enter);
        crossed &= (1u << std::min(CastOnlyBounds::kLanes, parts.size() - first)) - 1;  // not the padding
        for (; crossed; crossed &= crossed - 1) {
            const auto i = static_cast<std::size_t>(std::countr_zero(crossed));
            if (!(enter[i] < reach)) continue;
            walk.process(parts.object(first + i)->getBroadphaseHandle());
            if (collector.m_closestHitFraction <= 0) return;
            reach = ReachOf(walk, collector, length);
        }
    }
}

/// `skipInside` for a caller that drops the colliders a ray starts in. A long ray, and any ray once the resting
/// objects are met apart, meets the still meshes through the grid first, and then walks the broadphase for the
/// rest only as far as its nearest hit when that is all it wants; the world of parts that only casts meet last.
void CastRay(const RayScene& scene, RayCollector& collector, bool skipInside) {
    RayWalk walk(collector.from, collector.to, collector, skipInside);
    const btScalar length = walk.m_lambda_max;
    StillMeshGrid* grid = scene.grid;
    if (grid && !grid->empty() && (scene.stills || length > kMeshRayPiece)) {
        grid->cast(collector.from, collector.to, collector);
        walk.skipGridded = true;
        if (collector.nearestOnly && collector.m_closestHitFraction < 1) {
            // Nothing beyond the nearest hit counts; a centimetre more keeps bounds that touch it in the walk.
            walk.m_lambda_max = std::min(walk.m_lambda_max, collector.m_closestHitFraction * length + btScalar(0.01));
        }
        if (collector.m_closestHitFraction <= 0) return;
    }
    if (!scene.stills) {
        scene.broadphase.rayTest(collector.from, collector.to, walk);
        if (scene.castOnly) CastAtEach(*scene.castOnly, walk, collector, length);
        return;
    }
    std::vector<const btDbvtNode*>& stack = *scene.stack;
    walk.skipStill = true;
    WalkAlong(scene.broadphase.m_sets[0].m_root, walk, collector, length, stack);
    walk.skipStill = false;
    WalkAlong(scene.stills->m_root, walk, collector, length, stack);
    if (scene.castOnly) CastAtEach(*scene.castOnly, walk, collector, length);
}

/// The objects near the wheels of one body in this step, found with one walk of the broadphase for all its wheels,
/// and the triangles of the still meshes among them that the box of the wheels' rays touches.
struct WheelGround {
    const Rigidbody* body = nullptr;
    btVector3 low, high;
    std::vector<const btCollisionObject*> near;
    bool gridded = false;  ///< Some of `near` are still meshes, met through `triangles`.
    std::vector<StillMeshGrid::Gathered> triangles;
    int grounded = 0;  ///< Wheels of the body on the ground, which share its weight.
};

struct NearCollector final : btBroadphaseAabbCallback {
    std::vector<const btCollisionObject*>& near;
    explicit NearCollector(std::vector<const btCollisionObject*>& near) : near(near) {}
    bool process(const btBroadphaseProxy* proxy) override {
        near.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

/// Whether every object in a tree of the broadphase stands still.
bool HoldsOnlyStills(const btDbvt& tree) {
    struct OnlyStills final : btDbvt::ICollide {
        bool only = true;
        void Process(const btDbvtNode* leaf) override {
            const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
            only = only && StandsStill(*static_cast<const btCollisionObject*>(proxy->m_clientObject));
        }
    } check;
    if (tree.m_root) btDbvt::enumLeaves(tree.m_root, check);
    return check.only;
}

/// How far the box over which the resting objects near a body's wheels are looked up reaches beyond the wheels' own:
/// a tank crosses it in a second or more.
constexpr btScalar kRestingNearMargin = 4;

/// The objects of the broadphase's tree of resting objects whose bounds touch a box larger than a body's wheels' box:
/// while the wheels' box stays inside it and that tree holds the same objects, those near the wheels are among them,
/// and the tree, which holds every wall and prop of an arena, need not be walked each step.
struct RestingNear {
    const Rigidbody* body = nullptr;
    btDbvtVolume box;
    std::uint64_t version = 0;                ///< The `restingVersion` that `proxies` were found in.
    std::uint64_t step = 0;                   ///< The step that last used it.
    std::vector<const btDbvtProxy*> proxies;  ///< In the tree's order.
};

/// Collects the proxies of a tree's leaves, as the broadphase's test of a box reports them.
struct LeafProxies final : btDbvt::ICollide {
    std::vector<const btDbvtProxy*>& proxies;
    explicit LeafProxies(std::vector<const btDbvtProxy*>& proxies) : proxies(proxies) {}
    void Process(const btDbvtNode* leaf) override { proxies.push_back(static_cast<const btDbvtProxy*>(leaf->data)); }
};

/// Reports a tree's leaves to a broadphase callback, as the broadphase's test of a box does.
struct LeafReporter final : btDbvt::ICollide {
    btBroadphaseAabbCallback& callback;
    explicit LeafReporter(btBroadphaseAabbCallback& callback) : callback(callback) {}
    void Process(const btDbvtNode* leaf) override { callback.process(static_cast<const btBroadphaseProxy*>(leaf->data)); }
};

/// Casts a ray at the objects found near it, skipping those whose bounds it misses, as the broadphase walk would.
/// The still meshes that a grid holds are left to it when `skipGridded`.
void CastRayAmong(const std::vector<const btCollisionObject*>& near, bool skipGridded, RayCollector& collector) {
    const RayWalk walk(collector.from, collector.to, collector, false);
    for (const btCollisionObject* object : near) {
        btBroadphaseProxy* proxy = const_cast<btCollisionObject*>(object)->getBroadphaseHandle();
        if (!proxy) continue;
        if (skipGridded && StillMeshGrid::Holds(*object)) continue;
        const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
        btScalar enter = 0;
        if (!btRayAabb2(collector.from, walk.m_rayDirectionInverse, walk.m_signs, bounds, enter, 0, walk.m_lambda_max)) continue;
        if (!collector.needsCollision(proxy)) continue;
        const btCollisionObjectWrapper wrap(nullptr, object->getCollisionShape(), object, object->getWorldTransform(), -1, -1);
        CastAt(walk.from, walk.to, wrap, false, collector);
    }
}

RaycastHit MakeHit(const RawHit& raw, float distance) {
    RaycastHit hit;
    hit.collider = raw.collider;
    hit.rigidbody = raw.collider->attachedRigidbody();
    hit.transform = &raw.collider->hitObject();
    hit.point = raw.point;
    hit.normal = raw.normal;
    hit.distance = distance;
    return hit;
}

/// Keeps the nearest hit of each collider, nearest first.
void NearestPerCollider(std::vector<RawHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    std::set<Collider*> seen;
    hits.erase(std::remove_if(hits.begin(), hits.end(), [&](const RawHit& h) { return !seen.insert(h.collider).second; }),
               hits.end());
}

/// A pair of colliders in touch, keyed in address order.
struct Touch {
    Ref<Collider> a, b;
    bool trigger = false;
    vec3 point{0};
    vec3 normalOnB{0};  ///< Points from b toward a.
};

using TouchKey = std::pair<const Collider*, const Collider*>;

}  // namespace

/// Bullet pairs the objects whose bounds overlap, each step passing over every pair. Two colliders that stand still
/// never touch each other (neither is ever active): a pair of them is never made.
struct StillPairsFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask) || !(b->m_collisionFilterGroup & a->m_collisionFilterMask))
            return false;
        return !StandsStill(*static_cast<const btCollisionObject*>(a->m_clientObject)) ||
               !StandsStill(*static_cast<const btCollisionObject*>(b->m_clientObject));
    }
};

struct PhysicsWorld::Impl {
    StillPairsFilter stillPairs;  ///< Before the broadphase, which keeps a pointer to it.
    btDefaultCollisionConfiguration configuration;
    BoxTriangleCollision boxTriangles{configuration};  ///< Before the dispatcher, which keeps a pointer to it.
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &configuration};
    /// The colliders that only casts meet stand in a world of their own, which nothing steps and whose objects are
    /// never paired: Bullet's step leaves them be, and placing one costs no search for what it touches.
    btCollisionDispatcher castDispatcher{&configuration};
    btDbvtBroadphase castBroadphase;
    btCollisionWorld castWorld{&castDispatcher, &castBroadphase, &configuration};

    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<WheelCollider*> wheels;
    bool bindingsDirty = true;
    std::map<TouchKey, Touch> touching;
    bool interpolated = false;  ///< Drawn poses are in the transforms now.
    unsigned layersVersion = 0;
    std::uint64_t syncedMoves = ~std::uint64_t{0};  ///< The move count that the poses were last synced at.
    std::vector<WheelGround> wheelGround;           ///< For the step being simulated.
    std::vector<WheelGround> spareGrounds;          ///< Of steps before, whose lists keep their room for the next.
    std::vector<Rigidbody*> wheelBodies;            ///< By wheel, for the step being simulated.
    std::vector<std::uint32_t> wheelGroundOf;       ///< By wheel: its body's place in `wheelGround`.
    StillMeshGrid grid;                             ///< The still meshes, for long rays.
    bool gridStale = true;                          ///< A still mesh came since the grid was built.
    /// Colliders on a body that stand alone and touch nothing (as bound): only casts meet them, so a step neither
    /// needs nor places them, and they are placed when a cast comes.
    std::vector<Collider*> castOnly;
    bool castOnlyMoved = false;  ///< Some of them may stand off their poses.
    /// The bounds of the objects of `castWorld`, in its order, for query rays.
    CastOnlyBounds castOnlyBounds;
    bool castOnlyBoundsStale = true;  ///< An object came to `castWorld` or left it since they were laid out.
    bool castTreeStale = false;       ///< An object of `castWorld` moved since its broadphase's tree was told.
    /// Colliders on a body that stand alone and take part in steps: each step places them where the body went.
    std::vector<Collider*> followers;
    /// Colliders that stand alone and whose centre moved since the last sync.
    std::vector<Collider*> recentred;
    std::uint64_t checkedShapeVersion = ~std::uint64_t{0};  ///< The world's countedShapeVersion when last looked at.
    std::uint64_t joined = 0;                               ///< Colliders that joined so far.
    // Kept between syncs for their room.
    std::vector<Transform*> staleWatched;
    std::vector<Collider*> toPlace;

    /// The objects that stand still and that the grid does not hold, for query rays (see `RayScene`).
    btDbvt stills;
    /// Some object that stands still came, went or moved, or the grid let go of one, since `stills` was laid out.
    bool stillsStale = true;
    std::vector<const btDbvtNode*> rayStack;
    std::vector<RawHit> rayHits;  ///< Kept between casts that collect every hit, for its room.
    /// By body with wheels, the resting objects near them (see `RestingNear`).
    std::vector<RestingNear> restingNear;
    std::uint64_t steps = 0;  ///< Steps simulated.
    /// Bumped whenever an object that stands still comes, goes or moves, and whenever the broadphase's tree of
    /// resting objects changes its size: the resting objects found near wheels before are not trusted after.
    std::uint64_t restingVersion = 1;
    std::uint64_t restingStillsEpoch = 0;
    int restingLeaves = -1;
    bool restingOnlyStills = false;  ///< That tree holds nothing but objects that stand still.
    std::uint64_t stillsEpoch = 0;   ///< Bumped with each change to the objects that stand still.

    /// Lets the grid go of an object before Bullet lets go of it.
    void forget(btCollisionObject& object) {
        if (StillMeshGrid::Holds(object) || StandsStill(object)) stillsChanged();
        grid.drop(object);
    }
    void stillsChanged() {
        stillsStale = true;
        ++stillsEpoch;
    }
    /// Finds the objects near a body's wheels, from `low` to `high`, as the broadphase's test of that box does.
    void findNear(const Rigidbody* body, const btVector3& low, const btVector3& high,
                  std::vector<const btCollisionObject*>& near);
    /// Brings `restingVersion` and `restingOnlyStills` up to date: for the wheels in each step, and for query rays.
    void checkResting();
    /// The world that holds a collider's own object.
    btCollisionWorld& worldOf(const Collider& collider) { return collider._castOnly ? castWorld : dynamics; }
    /// Takes a collider's own object out of its world.
    void removeObject(Collider& collider) {
        collider.transform().unwatchMoves();
        forget(*collider._object);
        if (collider._castOnly) castOnlyBoundsStale = true;
        worldOf(collider).removeCollisionObject(collider._object.get());
        collider._castOnly = false;
    }
    /// Puts an object of `castWorld`, or of `dynamics`, in its world where its pose now stands.
    void objectMoved(btCollisionObject& object, bool castOnly) {
        if (!castOnly) {
            dynamics.updateSingleAabb(&object);
            return;
        }
        castTreeStale = true;
        if (castOnlyBoundsStale) return;
        // Its place in the world's list is its place among the bounds, which were laid out from that list.
        const auto at = static_cast<std::size_t>(object.getWorldArrayIndex());
        if (at < castOnlyBounds.size() && castOnlyBounds.object(at) == &object)
            castOnlyBounds.set(at);
        else
            castOnlyBoundsStale = true;
    }
    /// The bounds of the objects of `castWorld` for a query ray, laid out anew if objects came or went.
    const CastOnlyBounds& castOnlyForRays() {
        if (castOnlyBoundsStale) {
            castOnlyBounds.clear();
            const btCollisionObjectArray& objects = castWorld.getCollisionObjectArray();
            for (int i = 0; i < objects.size(); ++i) castOnlyBounds.push(*objects[i]);
            castOnlyBoundsStale = false;
        }
        return castOnlyBounds;
    }
    /// Tells `castWorld`'s broadphase where its objects stand, for a query that walks its tree.
    void updateCastTree() {
        if (!castTreeStale) return;
        castTreeStale = false;
        const btCollisionObjectArray& objects = castWorld.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) castWorld.updateSingleAabb(objects[i]);
    }
    StillMeshGrid* currentGrid(const std::vector<Collider*>& all);
    /// A ground for `body`'s wheels over the box from `low` to `high`, its lists empty.
    void addWheelGround(const Rigidbody* body, const btVector3& low, const btVector3& high);
    /// Empties `wheelGround`, keeping its lists for the next step.
    void retireWheelGrounds();
    /// What query rays meet, with the grid and `stills` brought up to date.
    RayScene queryScene();

    Impl() {
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&stillPairs);
        boxTriangles.useIn(dispatcher);
        dynamics.setForceUpdateAllAabbs(false);
        castWorld.setForceUpdateAllAabbs(false);
        // Its pairs are never asked for, so the tree does not look for them as objects move.
        castBroadphase.m_deferedcollide = true;
        gCompoundChildShapePairCallback = PhysicsInternals::ChildShapesMayTouch;
        gCompoundCompoundChildShapePairCallback = PhysicsInternals::ChildShapesMayTouch;
    }
};

namespace {

/// A mesh that stands alone and still, and stops rays: what the still-mesh grid holds.
bool StillMesh(const Collider& collider, const btCollisionObject& object) {
    return !collider.isTrigger() && (object.getCollisionFlags() & btCollisionObject::CF_STATIC_OBJECT) &&
           object.getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

}  // namespace

void PhysicsWorld::Impl::addWheelGround(const Rigidbody* body, const btVector3& low, const btVector3& high) {
    if (spareGrounds.empty()) {
        wheelGround.push_back({body, low, high, {}});
        return;
    }
    WheelGround& ground = wheelGround.emplace_back(std::move(spareGrounds.back()));
    spareGrounds.pop_back();
    ground.body = body;
    ground.low = low;
    ground.high = high;
    ground.near.clear();
    ground.gridded = false;
    ground.triangles.clear();
    ground.grounded = 0;
}

void PhysicsWorld::Impl::checkResting() {
    // Bullet moves an object into its tree of resting objects once it has not moved for a few steps. Objects that
    // stand still leave that tree only when they move or go, which counts as a change to them; so unless one of those
    // happened or the tree's size changed, it holds what it held when last looked over.
    const btDbvt& resting = broadphase.m_sets[1];
    if (resting.m_leaves == restingLeaves && stillsEpoch == restingStillsEpoch) return;
    restingOnlyStills = HoldsOnlyStills(resting);
    restingLeaves = resting.m_leaves;
    restingStillsEpoch = stillsEpoch;
    ++restingVersion;
}

void PhysicsWorld::Impl::findNear(const Rigidbody* body, const btVector3& low, const btVector3& high,
                                  std::vector<const btCollisionObject*>& near) {
    NearCollector collector(near);
    // An object that does not stand still may rest in the tree for a while, and then its place there is not known.
    if (!restingOnlyStills) {
        broadphase.aabbTest(low, high, collector);
        return;
    }
    const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
    LeafReporter moving(collector);
    broadphase.m_sets[0].collideTV(broadphase.m_sets[0].m_root, box, moving);
    auto it = std::find_if(restingNear.begin(), restingNear.end(), [&](const RestingNear& r) { return r.body == body; });
    if (it == restingNear.end()) it = restingNear.insert(restingNear.end(), RestingNear{body});
    RestingNear& cached = *it;
    if (cached.version != restingVersion || !cached.box.Contain(box)) {
        const btVector3 margin(kRestingNearMargin, kRestingNearMargin, kRestingNearMargin);
        cached.box = btDbvtVolume::FromMM(low - margin, high + margin);
        cached.version = restingVersion;
        cached.proxies.clear();
        LeafProxies found(cached.proxies);
        broadphase.m_sets[1].collideTV(broadphase.m_sets[1].m_root, cached.box, found);
    }
    cached.step = steps;
    for (const btDbvtProxy* proxy : cached.proxies)
        if (Intersect(proxy->leaf->volume, box)) collector.process(proxy);
}

void PhysicsWorld::Impl::retireWheelGrounds() {
    for (WheelGround& ground : wheelGround) spareGrounds.push_back(std::move(ground));
    wheelGround.clear();
}

StillMeshGrid* PhysicsWorld::Impl::currentGrid(const std::vector<Collider*>& all) {
    if (gridStale) {
        std::vector<btCollisionObject*> still;
        for (Collider* collider : all)
            if (collider->_object && StillMesh(*collider, *collider->_object)) still.push_back(collider->_object.get());
        grid.build(still);
        gridStale = false;
        stillsStale = true;
    }
    return &grid;
}

RayScene PhysicsWorld::Impl::queryScene() {
    RayScene scene{broadphase, currentGrid(colliders), nullptr, &castOnlyForRays(), &rayStack};
    if (stillsStale) {
        stills.clear();
        for (Collider* collider : colliders) {
            btCollisionObject* object = collider->_object.get();
            if (!object || collider->_castOnly || !StandsStill(*object) || StillMeshGrid::Holds(*object)) continue;
            if (btBroadphaseProxy* proxy = object->getBroadphaseHandle())
                stills.insert(btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
        }
    }
    stillsStale = false;
    checkResting();
    if (restingOnlyStills) scene.stills = &stills;
    return scene;
}

PhysicsWorld::PhysicsWorld(World& world) : _world(world), _impl(std::make_unique<Impl>()) {
    _impl->dynamics.setGravity(ToBt(_gravity));
}

PhysicsWorld::~PhysicsWorld() { shutdown(); }

PhysicsWorld& PhysicsWorld::Of(World& world) {
    if (auto* physics = world.system<PhysicsWorld>()) return *physics;
    return world.addSystem<PhysicsWorld>(world);
}

void PhysicsWorld::setGravity(vec3 gravity) {
    _gravity = gravity;
    _impl->dynamics.setGravity(ToBt(gravity));
    for (Rigidbody* body : _impl->bodies)
        if (body->_body && body->_useGravity) body->_body->setGravity(ToBt(gravity));
}

void PhysicsWorld::shutdown() {
    if (!_impl) return;
    for (Collider* collider : std::vector<Collider*>(_impl->colliders)) remove(*collider);
    for (Rigidbody* body : std::vector<Rigidbody*>(_impl->bodies)) remove(*body);
    _impl->wheels.clear();
}

// ---- registration ----

void PhysicsWorld::add(Collider& collider) {
    collider._physics = this;
    collider._joined = ++_impl->joined;
    collider.transform().countMoves();
    _impl->colliders.push_back(&collider);
    _impl->bindingsDirty = true;
}

void PhysicsWorld::remove(Collider& collider) {
    auto& list = _impl->colliders;
    list.erase(std::remove(list.begin(), list.end(), &collider), list.end());
    auto& castOnly = _impl->castOnly;
    castOnly.erase(std::remove(castOnly.begin(), castOnly.end(), &collider), castOnly.end());
    for (auto* others : {&_impl->followers, &_impl->recentred})
        others->erase(std::remove(others->begin(), others->end(), &collider), others->end());
    if (collider._object) {
        _impl->removeObject(collider);
        collider._object.reset();
    }
    if (collider._body) {
        // Both of the body's compounds are laid out again without it. The one of parts that only casts meet goes at
        // once with its list, as it may hold this collider's shape.
        collider._body->_children.clear();
        collider._body->_castChildren.clear();
        dropCastParts(*collider._body);
    }
    collider._body = nullptr;
    collider._childIndex = -1;
    collider._physics = nullptr;
    for (auto it = _impl->touching.begin(); it != _impl->touching.end();)
        it = (it->first.first == &collider || it->first.second == &collider) ? _impl->touching.erase(it) : std::next(it);
    _impl->bindingsDirty = true;
}

void PhysicsWorld::add(Rigidbody& body) {
    body._physics = this;
    body.transform().countMoves();
    _impl->bodies.push_back(&body);
    _impl->bindingsDirty = true;
}

void PhysicsWorld::remove(Rigidbody& body) {
    auto& list = _impl->bodies;
    list.erase(std::remove(list.begin(), list.end(), &body), list.end());
    if (body._body && body._inWorld) _impl->dynamics.removeRigidBody(body._body.get());
    body._inWorld = false;
    dropCastParts(body);
    for (Collider* collider : _impl->colliders)
        if (collider->_body == &body) {
            collider->_body = nullptr;
            collider->_childIndex = -1;
        }
    body._children.clear();
    body._castChildren.clear();
    body._physics = nullptr;
    _impl->bindingsDirty = true;
}

void PhysicsWorld::add(WheelCollider& wheel) {
    wheel._physics = this;
    _impl->wheels.push_back(&wheel);
}

void PhysicsWorld::remove(WheelCollider& wheel) {
    auto& list = _impl->wheels;
    list.erase(std::remove(list.begin(), list.end(), &wheel), list.end());
    wheel._physics = nullptr;
}

void PhysicsWorld::changed(Collider& collider) {
    collider._shapeDirty = true;
    _impl->bindingsDirty = true;
}

void PhysicsWorld::changed(Rigidbody&) { _impl->bindingsDirty = true; }

void PhysicsWorld::recentred(Collider& collider) { _impl->recentred.push_back(&collider); }

// ---- bindings: which collider belongs to which body, and the Bullet objects behind them ----

namespace {

bool JoinsCompound(const Collider& collider) { return !collider.isTrigger() && !dynamic_cast<const MeshCollider*>(&collider); }

/// A collider on a body whose layer touches nothing: only casts meet it. All but meshes join the body's compound of
/// such parts.
bool CastPart(const Collider& collider, const LayerMatrix& layers) {
    return layers.row(collider.gameObject().layer()) == 0 && !dynamic_cast<const MeshCollider*>(&collider);
}

/// The newest local change of a compound child's transform and of those between it and its body: what its place on
/// the body depends on, besides the body's scale.
std::uint64_t PlacedOnBody(const Collider& child, const Rigidbody& body) {
    const Transform* stop = &body.transform();
    std::uint64_t newest = 0;
    for (const Transform* t = &child.transform(); t && t != stop; t = t->parent()) newest = std::max(newest, t->localVersion());
    return newest;
}

}  // namespace

/// Bindings change only when colliders or bodies come, go or change; the Bullet objects are remade for those.
struct PhysicsBinder {
    PhysicsWorld& physics;
    PhysicsWorld::Impl& impl;

    static Rigidbody* RegisteredBodyAbove(const Collider& collider) {
        for (GameObject* o = &collider.gameObject(); o; o = o->parent())
            for (Rigidbody* body : o->getComponents<Rigidbody>())
                if (body->_physics) return body;
        return nullptr;
    }

    /// The pose of a collider's shape in the world, without scale (the shape carries it).
    static btTransform ShapePose(const Collider& collider) {
        const Transform& t = collider.transform();
        return Pose(t.transformPoint(collider.center()), t.rotation());
    }

    /// A collider that stands alone on a body and whose layer touches nothing: it takes part in no step, only in
    /// casts.
    static bool OnlyCastsMeet(const Collider& collider, const LayerMatrix& layers) {
        return collider._body && layers.row(collider.gameObject().layer()) == 0;
    }

    /// Puts a collider that stands alone where its transform now is, unless it is there.
    static void Place(Collider& collider, PhysicsWorld::Impl& impl) {
        btCollisionObject* o = collider._object.get();
        if (!o) return;
        const std::uint64_t version = collider.transform().version();
        if (version == collider._syncedVersion) return;
        collider._syncedVersion = version;
        impl.forget(*o);  // a mesh that moves is cast at where it is now
        o->setWorldTransform(ShapePose(collider));
        impl.objectMoved(*o, collider._castOnly);
    }

    static btTransform BodyPose(const Rigidbody& body) {
        const Transform& t = body.transform();
        return Pose(t.transformPoint(body.centerOfMass()), t.rotation());
    }

    static void EnsureShape(Collider& collider, const std::function<std::unique_ptr<btCollisionShape>(vec3)>& make) {
        const vec3 scale = glm::abs(collider.transform().lossyScale());
        if (collider._shape && !collider._shapeDirty && scale == collider._shapeScale) return;
        collider._shape.reset(make(scale).release());
        collider._shape->setUserPointer(&collider);
        collider._shapeScale = scale;
        collider._shapeDirty = false;
    }

    void run() {
        std::map<Rigidbody*, std::vector<Collider*>> children, castParts;
        std::vector<Collider*> alone;
        for (Collider* collider : impl.colliders) {
            Rigidbody* body = RegisteredBodyAbove(*collider);
            collider->_body = body;
            if (body && CastPart(*collider, physics.layers()))
                castParts[body].push_back(collider);
            else if (body && JoinsCompound(*collider))
                children[body].push_back(collider);
            else
                alone.push_back(collider);
        }
        for (Rigidbody* body : impl.bodies) bindBody(*body, children[body], castParts[body]);
        for (Collider* collider : alone) bindAlone(*collider);
        impl.castOnly.clear();
        impl.followers.clear();
        for (Collider* collider : impl.colliders) {
            collider->_boundLayer = collider->gameObject().layer();
            collider->_boundParent = collider->gameObject().parent();
            if (!collider->_object) continue;
            if (collider->_castOnly)
                impl.castOnly.push_back(collider);
            else if (collider->_body)
                impl.followers.push_back(collider);
        }
        // A transform that came to count its moves may have moved unseen: every part is looked at again.
        for (Rigidbody* body : impl.bodies) body->_childrenPlacedBelow = ~std::uint64_t{0};
        impl.bindingsDirty = false;
        impl.stillsChanged();
    }

    void bindBody(Rigidbody& body, std::vector<Collider*>& colliders, std::vector<Collider*>& castParts) {
        bool same = colliders == body._children && castParts == body._castChildren && body._body;
        for (Collider* c : colliders) same = same && !c->_shapeDirty && c->_shape;
        for (Collider* c : castParts) same = same && !c->_shapeDirty && c->_shape;
        if (same && !body._layoutDirty) return;
        // A body that nobody moved by hand keeps its simulated pose; its transform may hold the drawn one.
        const bool placeFromTransform = body._layoutDirty || body.transform().version() != body._syncedVersion;
        body._layoutDirty = false;

        btVector3 velocity(0, 0, 0), spin(0, 0, 0);
        if (body._body) {
            velocity = body._body->getLinearVelocity();
            spin = body._body->getAngularVelocity();
            if (body._inWorld) impl.dynamics.removeRigidBody(body._body.get());
            body._inWorld = false;
        }
        for (auto* list : {&colliders, &castParts})
            for (Collider* c : *list) {
                if (c->_object) {
                    impl.removeObject(*c);
                    c->_object.reset();
                }
            }
        auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(colliders.size()));
        const btTransform toBody = BodyPose(body).inverse();
        std::uint32_t group = 0, mask = 0;
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            Collider* c = colliders[i];
            EnsureShape(*c, [c](vec3 scale) { return PhysicsInternals::ShapeOf(*c, scale); });
            compound->addChildShape(toBody * ShapePose(*c), c->_shape.get());
            c->_childIndex = static_cast<int>(i);
            c->_syncedVersion = PlacedOnBody(*c, body);
            group |= LayerBit(c->gameObject().layer());
            mask |= physics.layers().row(c->gameObject().layer());
        }
        if (colliders.empty()) {
            group = LayerBit(body.gameObject().layer());
            mask = physics.layers().row(body.gameObject().layer());
        }
        body._children = colliders;
        body._childrenScale = body.transform().lossyScale();
        bindCastParts(body, castParts, toBody);
        if (!body._body) {
            btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, compound.get());
            body._body = std::make_unique<btRigidBody>(info);
            body._body->setUserPointer(&body);
            body._body->setUserIndex(kBodyObject);
            body._body->setActivationState(DISABLE_DEACTIVATION);
            body._body->setWorldTransform(BodyPose(body));
            body._body->setInterpolationWorldTransform(body._body->getWorldTransform());
            body._previousPosition = FromBt(body._body->getWorldTransform().getOrigin());
            body._previousRotation = body.transform().rotation();
        } else {
            body._body->setCollisionShape(compound.get());
            if (placeFromTransform) body._body->setWorldTransform(BodyPose(body));
        }
        body._compound = std::move(compound);
        body.applyMassProperties();
        body._body->setLinearVelocity(body._isKinematic ? btVector3(0, 0, 0) : velocity);
        body._body->setAngularVelocity(body._isKinematic ? btVector3(0, 0, 0) : spin);
        impl.dynamics.addRigidBody(body._body.get(), static_cast<int>(group), static_cast<int>(mask));
        // Adding a body sets its gravity from the world's unless it opts out.
        if (!body._useGravity) body._body->setGravity(btVector3(0, 0, 0));
        body._inWorld = true;
        body._syncedVersion = body.transform().version();
    }

    /// Lays out the parts that only casts meet in a compound of their own and places it where the body's transform is.
    void bindCastParts(Rigidbody& body, std::vector<Collider*>& parts, const btTransform& toBody) {
        physics.dropCastParts(body);
        body._castChildren = parts;
        if (parts.empty()) return;
        body._castCompound = std::make_unique<btCompoundShape>(true, static_cast<int>(parts.size()));
        std::uint32_t group = 0;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            Collider* c = parts[i];
            EnsureShape(*c, [c](vec3 scale) { return PhysicsInternals::ShapeOf(*c, scale); });
            body._castCompound->addChildShape(toBody * ShapePose(*c), c->_shape.get());
            c->_childIndex = static_cast<int>(i);
            c->_syncedVersion = PlacedOnBody(*c, body);
            c->_castOnly = true;
            group |= LayerBit(c->gameObject().layer());
        }
        body._castObject = std::make_unique<btCollisionObject>();
        body._castObject->setCollisionShape(body._castCompound.get());
        body._castObject->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        body._castObject->setUserPointer(&body);
        body._castObject->setUserIndex(kCastParts);
        body._castObject->setWorldTransform(BodyPose(body));
        impl.castWorld.addCollisionObject(body._castObject.get(), static_cast<int>(group), 0);
        impl.castOnlyBoundsStale = true;
        body._castPlacedVersion = body.transform().version();
    }

    /// Puts a body's compound of parts that only casts meet where the body's transform now is, unless it is there.
    static void PlaceCastParts(Rigidbody& body, PhysicsWorld::Impl& impl) {
        if (!body._castObject) return;
        const std::uint64_t version = body.transform().version();
        if (version == body._castPlacedVersion) return;
        body._castPlacedVersion = version;
        body._castObject->setWorldTransform(BodyPose(body));
        impl.objectMoved(*body._castObject, true);
    }

    /// Moves the children of one of a body's compounds that moved on the body since they were placed on it; true when
    /// any did. `toBody` is worked out for the first that moved, and kept for the next call.
    static bool PlaceOnBody(const Rigidbody& body, const std::vector<Collider*>& children, btCompoundShape& compound,
                            bool rescaled, std::optional<btTransform>& toBody) {
        bool moved = false;
        for (std::size_t i = 0; i < children.size(); ++i) {
            Collider* child = children[i];
            const std::uint64_t placed = PlacedOnBody(*child, body);
            if (placed == child->_syncedVersion && !rescaled) continue;
            child->_syncedVersion = placed;
            if (!toBody) toBody = BodyPose(body).inverse();
            const btTransform local = *toBody * ShapePose(*child);
            const btTransform& old = compound.getChildTransform(static_cast<int>(i));
            if ((local.getOrigin() - old.getOrigin()).length2() < 1e-10 &&
                local.getRotation().angleShortestPath(old.getRotation()) < 1e-5)
                continue;
            compound.updateChildTransform(static_cast<int>(i), local, false);
            moved = true;
        }
        return moved;
    }

    void bindAlone(Collider& c) {
        const bool wasChild = c._childIndex >= 0;
        c._childIndex = -1;
        const bool moving = c._body != nullptr;
        const bool castOnly = OnlyCastsMeet(c, physics.layers());
        int flags = moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
        if (c.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        if (c._object && c._object->getCollisionFlags() == flags && !c._shapeDirty && !wasChild && c._castOnly == castOnly)
            return;
        if (c._object) impl.removeObject(c);
        EnsureShape(c, [&c](vec3 scale) { return PhysicsInternals::ShapeOf(c, scale); });
        c._object.reset(new btCollisionObject());
        c._object->setCollisionShape(c._shape.get());
        c._object->setCollisionFlags(flags);
        c._object->setUserPointer(&c);
        c._object->setUserIndex(kStandaloneCollider);
        c._object->setWorldTransform(ShapePose(c));
        c._object->setActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
        c._object->setFriction(c.material() ? c.material()->friction : 0.6f);
        c._object->setRestitution(c.material() ? c.material()->bounciness : 0);
        c._castOnly = castOnly;
        // Only a move of its own transform or of one above can move it: sync places those that moved alone.
        c.transform().watchMoves();
        impl.worldOf(c).addCollisionObject(c._object.get(), static_cast<int>(LayerBit(c.gameObject().layer())),
                                           static_cast<int>(physics.layers().row(c.gameObject().layer())));
        c._syncedVersion = c.transform().version();
        if (castOnly) impl.castOnlyBoundsStale = true;
        if (StillMesh(c, *c._object)) impl.gridStale = true;
    }
};

// ---- stepping ----

void PhysicsWorld::syncTransforms() { sync(true); }

void PhysicsWorld::dropCastParts(Rigidbody& body) {
    if (body._castObject) {
        _impl->castWorld.removeCollisionObject(body._castObject.get());
        _impl->castOnlyBoundsStale = true;
    }
    body._castObject.reset();
    body._castCompound.reset();
}

void PhysicsWorld::sync(bool forCast) {
    if (_layers.version() != _impl->layersVersion) {
        // What touches what is settled in the broadphase when objects are added: add them again.
        _impl->layersVersion = _layers.version();
        for (Rigidbody* body : _impl->bodies) body->_layoutDirty = true;
        for (Collider* collider : _impl->colliders) collider->_shapeDirty = true;
        _impl->bindingsDirty = true;
    }
    // Casts come several in a row: unless something moved, changed its parent or its layer since the last sync (each
    // counts as a move), every pose and binding is as it was.
    const std::uint64_t moves = MoveCount();
    if (!_impl->bindingsDirty && moves == _impl->syncedMoves) {
        if (forCast && _impl->castOnlyMoved) {
            for (Collider* collider : _impl->castOnly) PhysicsBinder::Place(*collider, *_impl);
            for (Rigidbody* body : _impl->bodies) PhysicsBinder::PlaceCastParts(*body, *_impl);
            _impl->castOnlyMoved = false;
        }
        return;
    }
    if (_world.countedShapeVersion() != _impl->checkedShapeVersion) {
        _impl->checkedShapeVersion = _world.countedShapeVersion();
        rebindMoved();
    }
    const bool bound = _impl->bindingsDirty;
    if (bound) PhysicsBinder{*this, *_impl}.run();
    _impl->syncedMoves = moves;
    for (Rigidbody* body : _impl->bodies) {
        btRigidBody* b = body->_body.get();
        if (!b) continue;
        const std::uint64_t version = body->transform().version();
        if (version != body->_syncedVersion) {
            // Written from outside: the body goes there at once. A kinematic body keeps its last pose as the
            // interpolation start, from which Bullet derives the velocity that it pushes others with.
            b->setWorldTransform(PhysicsBinder::BodyPose(*body));
            if (!body->_isKinematic) b->setInterpolationWorldTransform(b->getWorldTransform());
            body->_previousPosition = FromBt(b->getWorldTransform().getOrigin());
            body->_previousRotation = body->transform().rotation();
            body->_syncedVersion = version;
            _impl->dynamics.updateSingleAabb(b);
        }
        // Children may move on their own, as a turret does. Their place on the body is read from the transforms,
        // which agree with each other even while they show a drawn pose between steps. A child whose transform and
        // those between it and the body kept their local poses keeps its place, however the body moved, unless the
        // body changed its scale.
        const bool rescaled = body->transform().lossyScale() != body->_childrenScale;
        body->_childrenScale = body->transform().lossyScale();
        const std::uint64_t below = body->transform().localVersionBelow();
        if (rescaled || below != body->_childrenPlacedBelow) {
            body->_childrenPlacedBelow = below;
            std::optional<btTransform> toBody;  // worked out for the first child that moved
            if (PhysicsBinder::PlaceOnBody(*body, body->_children, *body->_compound, rescaled, toBody)) {
                body->_compound->recalculateLocalAabb();
                _impl->dynamics.updateSingleAabb(b);
            }
            if (body->_castCompound &&
                PhysicsBinder::PlaceOnBody(*body, body->_castChildren, *body->_castCompound, rescaled, toBody)) {
                body->_castCompound->recalculateLocalAabb();
                body->_castPlacedVersion = ~std::uint64_t{0};  // its bounds, at least, are to be worked out anew
            }
        }
        if (body->_castObject) {
            if (forCast)
                PhysicsBinder::PlaceCastParts(*body, *_impl);
            else
                _impl->castOnlyMoved = true;
        }
    }
    const std::vector<Collider*>& moved = movedAlone();
    placeAlone(bound ? _impl->colliders : moved, forCast);
    if (forCast) _impl->castOnlyMoved = false;
}

void PhysicsWorld::rebindMoved() {
    for (Collider* collider : _impl->colliders)
        if (collider->gameObject().layer() != collider->_boundLayer ||
            collider->gameObject().parent() != collider->_boundParent) {
            // Moved to another layer, or taken off its body (as a turret flung off a wreck) or onto one.
            collider->_shapeDirty = true;
            if (collider->_body) collider->_body->_layoutDirty = true;
            _impl->bindingsDirty = true;
        }
}

const std::vector<Collider*>& PhysicsWorld::movedAlone() {
    // A collider that stands alone moves only with its transform or one above it, whose move lists the collider's
    // transform as stale, or with its centre. They are placed in the order they joined, as all of them would be.
    std::vector<Collider*>& moved = _impl->toPlace;
    moved.clear();
    _world.takeStaleWatched(_impl->staleWatched);
    for (Transform* t : _impl->staleWatched)
        t->gameObject().forEachComponent<Collider>([&](Collider& c) {
            if (c._physics == this && c._object) moved.push_back(&c);
        });
    moved.insert(moved.end(), _impl->recentred.begin(), _impl->recentred.end());
    _impl->recentred.clear();
    std::sort(moved.begin(), moved.end(), [](const Collider* a, const Collider* b) { return a->_joined < b->_joined; });
    moved.erase(std::unique(moved.begin(), moved.end()), moved.end());
    return moved;
}

void PhysicsWorld::placeAlone(const std::vector<Collider*>& colliders, bool forCast) {
    for (Collider* collider : colliders) {
        if (!collider->_object) continue;
        if (!forCast && collider->_castOnly) {
            _impl->castOnlyMoved = true;
            continue;
        }
        PhysicsBinder::Place(*collider, *_impl);
    }
}

namespace {

void CapSpin(Rigidbody& body, btRigidBody& b) {
    const btVector3 spin = b.getAngularVelocity();
    const btScalar limit = body.maxAngularVelocity();
    if (spin.length2() > limit * limit) b.setAngularVelocity(spin * (limit / spin.length()));
}

}  // namespace

void PhysicsWorld::simulate(float deltaTime) {
    if (deltaTime <= 0) return;
    restoreBodyPoses();
    sync(false);

    // The broadphase is walked once for all the wheels of a body, over the box that holds their rays.
    // Each wheel's body and its ground are looked up once for the step.
    _impl->retireWheelGrounds();
    _impl->wheelBodies.clear();
    _impl->wheelGroundOf.clear();
    for (WheelCollider* wheel : _impl->wheels) {
        Rigidbody* body = wheel->attachedRigidbody();
        _impl->wheelBodies.push_back(body);
        _impl->wheelGroundOf.push_back(0);
        if (!body) continue;
        vec3 from, to;
        wheel->aimGroundRay(from, to);
        const btVector3 low = ToBt(glm::min(from, to)), high = ToBt(glm::max(from, to));
        auto it = std::find_if(_impl->wheelGround.begin(), _impl->wheelGround.end(),
                               [&](const WheelGround& g) { return g.body == body; });
        _impl->wheelGroundOf.back() = static_cast<std::uint32_t>(it - _impl->wheelGround.begin());
        if (it == _impl->wheelGround.end()) {
            _impl->addWheelGround(body, low, high);
        } else {
            it->low.setMin(low);
            it->high.setMax(high);
        }
    }
    StillMeshGrid* grid = _impl->wheelGround.empty() ? nullptr : _impl->currentGrid(_impl->colliders);
    ++_impl->steps;
    _impl->checkResting();
    for (WheelGround& ground : _impl->wheelGround) {
        _impl->findNear(ground.body, ground.low, ground.high, ground.near);
        ground.gridded = std::any_of(ground.near.begin(), ground.near.end(),
                                     [](const btCollisionObject* object) { return StillMeshGrid::Holds(*object); });
        if (ground.gridded) grid->gather(ground.low, ground.high, ground.triangles);
    }
    // The bodies whose wheels went keep nothing.
    std::erase_if(_impl->restingNear, [&](const RestingNear& r) { return r.step != _impl->steps; });

    // Wheels first count the grounded wheels of each body, which share its weight, then push.
    const std::size_t wheelCount = _impl->wheels.size();
    for (std::size_t i = 0; i < wheelCount; ++i)
        if (_impl->wheels[i]->castGround(*this, _impl->wheelBodies[i])) ++_impl->wheelGround[_impl->wheelGroundOf[i]].grounded;
    for (std::size_t i = 0; i < wheelCount; ++i)
        if (Rigidbody* body = _impl->wheelBodies[i])
            _impl->wheels[i]->step(*this, deltaTime, _impl->wheelGround[_impl->wheelGroundOf[i]].grounded, *body);

    for (Rigidbody* body : _impl->bodies) {
        btRigidBody* b = body->_body.get();
        if (!b) continue;
        CapSpin(*body, *b);
        body->_previousPosition = FromBt(b->getWorldTransform().getOrigin());
        body->_previousRotation = FromBt(b->getWorldTransform().getRotation());
    }
    _impl->dynamics.stepSimulation(deltaTime, 0, deltaTime);
    for (Rigidbody* body : _impl->bodies) {
        btRigidBody* b = body->_body.get();
        if (!b || body->_isKinematic) continue;
        CapSpin(*body, *b);
        writeBodyPose(*body, FromBt(b->getWorldTransform().getOrigin()), FromBt(b->getWorldTransform().getRotation()));
        if (body->_castObject) _impl->castOnlyMoved = true;
    }
    // Colliders that stand alone under a body follow it; those that only casts meet, when a cast comes.
    if (!_impl->castOnly.empty()) _impl->castOnlyMoved = true;
    for (Collider* collider : _impl->followers) {
        collider->_object->setWorldTransform(PhysicsBinder::ShapePose(*collider));
        collider->_syncedVersion = collider->transform().version();
        _impl->dynamics.updateSingleAabb(collider->_object.get());
    }
    // The step moved only the bodies and what follows them, and placed each where it now stands: unless bindings
    // changed, a cast before the next move has nothing to sync.
    if (!_impl->bindingsDirty) _impl->syncedMoves = MoveCount();
    _impl->retireWheelGrounds();
    reportContacts();
}

void PhysicsWorld::writeBodyPose(Rigidbody& body, vec3 centre, quat rotation) {
    Transform& t = body.transform();
    // The scale does not turn with the object: read before the rotation is written, it needs no pose worked out anew.
    const vec3 scale = t.lossyScale();
    t.setRotation(rotation);
    // The body sits at its centre of mass; the object's origin is offset from it.
    t.setPosition(centre - rotation * (body.centerOfMass() * scale));
    body._syncedVersion = t.version();
}

void PhysicsWorld::restoreBodyPoses() {
    if (!_impl->interpolated) return;
    _impl->interpolated = false;
    for (Rigidbody* body : _impl->bodies) {
        btRigidBody* b = body->_body.get();
        if (!b || body->_isKinematic || !body->_interpolate) continue;
        if (body->transform().version() != body->_syncedVersion) continue;  // moved by hand since: that wins
        writeBodyPose(*body, FromBt(b->getWorldTransform().getOrigin()), FromBt(b->getWorldTransform().getRotation()));
    }
}

void PhysicsWorld::beginFrame() { restoreBodyPoses(); }

void PhysicsWorld::afterUpdate() {
    const Time& time = _world.time();
    const float step = time.fixedDeltaTime();
    if (step <= 0) return;
    const float alpha = std::clamp(static_cast<float>((time.time() - time.fixedTime()) / step), 0.0f, 1.0f);
    for (Rigidbody* body : _impl->bodies) {
        btRigidBody* b = body->_body.get();
        if (!b || body->_isKinematic || !body->_interpolate) continue;
        if (body->transform().version() != body->_syncedVersion) continue;
        const vec3 position = glm::mix(body->_previousPosition, FromBt(b->getWorldTransform().getOrigin()), alpha);
        const quat rotation = glm::slerp(body->_previousRotation, FromBt(b->getWorldTransform().getRotation()), alpha);
        writeBodyPose(*body, position, rotation);
    }
    _impl->interpolated = true;
}

// ---- contacts ----

namespace {

struct ContactEvent {
    Ref<Collider> own, other;
    bool trigger = false;
    bool enter = false;
    Collision collision;
};

void Deliver(GameObject& object, const ContactEvent& event) {
    if (!object.activeInHierarchy()) return;
    for (Component* component : object.getComponents<Component>()) {
        auto* listener = dynamic_cast<ContactListener*>(component);
        if (!listener) continue;
        Collider* other = event.other.getOrNull();
        if (!other) return;
        World::safeCall(event.enter ? "contact enter" : "contact exit", [&] {
            if (event.trigger)
                event.enter ? listener->onTriggerEnter(*other) : listener->onTriggerExit(*other);
            else
                event.enter ? listener->onCollisionEnter(event.collision) : listener->onCollisionExit(event.collision);
        });
    }
}

/// Who hears of a touch: a trigger touch needs a body on one side, a collision needs a
/// body that the simulation moves.
bool Reported(const Collider& a, const Collider& b, bool trigger) {
    const Rigidbody* ba = a.attachedRigidbody();
    const Rigidbody* bb = b.attachedRigidbody();
    if (trigger) return ba || bb;
    return (ba && !ba->isKinematic()) || (bb && !bb->isKinematic());
}

Collision SideOf(const Touch& touch, bool sideA) {
    Collider* own = sideA ? touch.a.getOrNull() : touch.b.getOrNull();
    Collider* other = sideA ? touch.b.getOrNull() : touch.a.getOrNull();
    Collision c;
    c.ownCollider = own;
    c.collider = other;
    c.rigidbody = other ? other->attachedRigidbody() : nullptr;
    c.point = touch.point;
    c.normal = sideA ? touch.normalOnB : -touch.normalOnB;
    const Rigidbody* ownBody = own ? own->attachedRigidbody() : nullptr;
    const Rigidbody* otherBody = other ? other->attachedRigidbody() : nullptr;
    const vec3 ownVelocity = ownBody ? ownBody->pointVelocity(touch.point) : vec3(0);
    const vec3 otherVelocity = otherBody ? otherBody->pointVelocity(touch.point) : vec3(0);
    c.relativeVelocity = otherVelocity - ownVelocity;
    return c;
}

}  // namespace

void PhysicsWorld::reportContacts() {
    std::map<TouchKey, Touch> now;
    btDispatcher& dispatcher = _impl->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold->getContactPoint(j);
            Collider* a = ColliderOf(manifold->getBody0(), point.m_index0);
            Collider* b = ColliderOf(manifold->getBody1(), point.m_index1);
            if (!a || !b || a == b) continue;
            const bool trigger = a->isTrigger() || b->isTrigger();
            if (trigger && point.getDistance() > 0) continue;
            const bool swap = a > b;
            const TouchKey key = swap ? TouchKey{b, a} : TouchKey{a, b};
            if (now.count(key)) continue;
            Touch touch;
            touch.a = swap ? b : a;
            touch.b = swap ? a : b;
            touch.trigger = trigger;
            touch.point = FromBt(swap ? point.getPositionWorldOnB() : point.getPositionWorldOnA());
            touch.normalOnB = FromBt(swap ? -point.m_normalWorldOnB : point.m_normalWorldOnB);
            now.emplace(key, std::move(touch));
        }
    }

    std::vector<ContactEvent> events;
    auto addEvents = [&](const Touch& touch, bool enter) {
        Collider* a = touch.a.getOrNull();
        Collider* b = touch.b.getOrNull();
        if (!a || !b || !Reported(*a, *b, touch.trigger)) return;
        events.push_back({touch.a, touch.b, touch.trigger, enter, SideOf(touch, true)});
        events.push_back({touch.b, touch.a, touch.trigger, enter, SideOf(touch, false)});
    };
    for (const auto& [key, touch] : now)
        if (!_impl->touching.count(key)) addEvents(touch, true);
    for (const auto& [key, touch] : _impl->touching)
        if (!now.count(key)) addEvents(touch, false);
    _impl->touching = std::move(now);

    for (const ContactEvent& event : events) {
        Collider* own = event.own.getOrNull();
        if (!own) continue;
        GameObject& object = own->gameObject();
        Deliver(object, event);
        if (Rigidbody* body = own->attachedRigidbody(); body && &body->gameObject() != &object)
            Deliver(body->gameObject(), event);
    }
}

// ---- casts ----

namespace {

/// Lends a cast the room of a list of hits kept between casts, so that collecting them seldom allocates.
class LentHits {
public:
    LentHits(std::vector<RawHit>& kept, std::vector<RawHit>& hits) : _kept(kept), _hits(hits) {
        _hits.swap(_kept);
        _hits.clear();
    }
    ~LentHits() { _kept.swap(_hits); }
    LentHits(const LentHits&) = delete;
    LentHits& operator=(const LentHits&) = delete;

private:
    std::vector<RawHit>& _kept;
    std::vector<RawHit>& _hits;
};

/// Points `collector` along a ray of `direction` (normalised here) and `maxDistance` (bounded here) from `origin`;
/// false for a ray without a direction or a length, which meets nothing.
bool AimRay(RayCollector& collector, vec3 origin, vec3& direction, float& maxDistance, std::uint32_t layerMask,
            QueryTriggers triggers) {
    if (glm::length(direction) < 1e-12f || maxDistance <= 0) return false;
    direction = glm::normalize(direction);
    maxDistance = std::min(maxDistance, kFarAway);
    collector.filter = {layerMask, triggers, nullptr};
    collector.from = ToBt(origin);
    collector.to = ToBt(origin + direction * maxDistance);
    collector.m_flags = kRayFlags;
    return true;
}

}  // namespace

std::vector<RaycastHit> PhysicsWorld::raycastAll(vec3 origin, vec3 direction, float maxDistance, std::uint32_t layerMask,
                                                 QueryTriggers triggers) {
    syncTransforms();
    std::vector<RaycastHit> result;
    RayCollector collector;
    if (!AimRay(collector, origin, direction, maxDistance, layerMask, triggers)) return result;
    const LentHits lent(_impl->rayHits, collector.hits);
    CastRay(_impl->queryScene(), collector, true);
    NearestPerCollider(collector.hits);
    for (const RawHit& raw : collector.hits)
        if (!raw.collider->contains(origin)) result.push_back(MakeHit(raw, raw.fraction * maxDistance));
    return result;
}

std::optional<RaycastHit> PhysicsWorld::raycast(vec3 origin, vec3 direction, float maxDistance, std::uint32_t layerMask,
                                                QueryTriggers triggers) {
    return raycast(origin, direction, maxDistance, layerMask, triggers, {});
}

std::optional<RaycastHit> PhysicsWorld::raycast(vec3 origin, vec3 direction, float maxDistance, std::uint32_t layerMask,
                                                QueryTriggers triggers, const SeeThrough& seeThrough, bool* passed,
                                                const Rigidbody* unseen) {
    syncTransforms();
    if (passed) *passed = false;
    RayCollector collector;
    if (!AimRay(collector, origin, direction, maxDistance, layerMask, triggers)) return std::nullopt;
    collector.filter.exclude = unseen;
    collector.nearestOnly = true;
    collector.origin = origin;
    collector.seeThrough = seeThrough ? &seeThrough : nullptr;
    CastRay(_impl->queryScene(), collector, true);
    if (!collector.nearest) {
        if (passed) *passed = collector.sawThrough;
        return std::nullopt;
    }
    return MakeHit(*collector.nearest, collector.nearest->fraction * maxDistance);
}

std::optional<RaycastHit> PhysicsWorld::castForWheel(vec3 origin, vec3 direction, float length, std::uint32_t layerMask,
                                                     const Rigidbody* own) {
    RayCollector collector;
    collector.filter = {layerMask, QueryTriggers::Ignore, own};
    collector.from = ToBt(origin);
    collector.to = ToBt(origin + direction * length);
    collector.m_flags = kRayFlags;
    const LentHits lent(_impl->rayHits, collector.hits);
    const auto ground =
        std::find_if(_impl->wheelGround.begin(), _impl->wheelGround.end(), [&](const WheelGround& g) { return g.body == own; });
    if (ground != _impl->wheelGround.end()) {
        CastRayAmong(ground->near, ground->gridded, collector);
        if (ground->gridded) _impl->grid.castAmong(ground->triangles, collector.from, collector.to, collector);
    } else {
        CastRay({_impl->broadphase}, collector, false);
    }
    // The nearest hit; of hits equally near, the first met.
    const auto nearest = std::min_element(collector.hits.begin(), collector.hits.end(),
                                          [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    if (nearest == collector.hits.end()) return std::nullopt;
    return MakeHit(*nearest, nearest->fraction * length);
}

namespace {

std::vector<RawHit> Overlaps(btCollisionWorld& dynamics, btCollisionWorld& castOnly, vec3 center, float radius,
                             const QueryFilter& filter) {
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(Pose(center, quat(1, 0, 0, 0)));
    OverlapCollector collector;
    collector.filter = filter;
    collector.probe = &probe;
    collector.center = center;
    dynamics.contactTest(&probe, collector);
    castOnly.contactTest(&probe, collector);
    std::vector<RawHit> hits;
    for (const auto& [collider, hit] : collector.nearest) hits.push_back(hit);
    std::sort(hits.begin(), hits.end(), [](const RawHit& a, const RawHit& b) { return a.fraction < b.fraction; });
    return hits;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::overlapSphere(vec3 center, float radius, std::uint32_t layerMask, QueryTriggers triggers) {
    syncTransforms();
    _impl->updateCastTree();
    std::vector<Collider*> result;
    for (const RawHit& hit : Overlaps(_impl->dynamics, _impl->castWorld, center, radius, {layerMask, triggers, nullptr}))
        result.push_back(hit.collider);
    return result;
}

std::vector<RaycastHit> PhysicsWorld::sphereCastAll(vec3 origin, float radius, vec3 direction, float maxDistance,
                                                    std::uint32_t layerMask, QueryTriggers triggers) {
    syncTransforms();
    _impl->updateCastTree();
    const QueryFilter filter{layerMask, triggers, nullptr};
    std::vector<RaycastHit> result;
    std::set<Collider*> atStart;
    for (const RawHit& hit : Overlaps(_impl->dynamics, _impl->castWorld, origin, radius, filter)) {
        atStart.insert(hit.collider);
        result.push_back(MakeHit(hit, 0));
    }
    if (glm::length(direction) < 1e-12f || maxDistance <= 0) return result;
    direction = glm::normalize(direction);
    maxDistance = std::min(maxDistance, kFarAway);
    btSphereShape sphere(radius);
    SweepCollector collector;
    collector.filter = filter;
    const btTransform start = Pose(origin, quat(1, 0, 0, 0)), end = Pose(origin + direction * maxDistance, quat(1, 0, 0, 0));
    _impl->dynamics.convexSweepTest(&sphere, start, end, collector);
    _impl->castWorld.convexSweepTest(&sphere, start, end, collector);
    NearestPerCollider(collector.hits);
    for (const RawHit& raw : collector.hits)
        if (!atStart.count(raw.collider)) result.push_back(MakeHit(raw, raw.fraction * maxDistance));
    return result;
}

}  // namespace engine
