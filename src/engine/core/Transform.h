#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class GameObject;
class World;

/// Where a game object stands: position, rotation and scale relative to its parent. The pose in the world is worked
/// out when first read after this transform or an ancestor moved, and kept until the next move.
///
/// Laid out on whole cache lines, a line to each group of fields that is read together: what a move walks, the
/// local pose, the world pose. A move walks transforms scattered through memory, so a group that straddled two
/// lines cost two misses where it need cost one.
class alignas(64) Transform final {
public:
    explicit Transform(GameObject& owner);

    vec3 localPosition() const { return _localPosition; }
    quat localRotation() const { return _localRotation; }
    vec3 localScale() const { return _localScale; }
    void setLocalPosition(vec3 position);
    void setLocalRotation(quat rotation);
    void setLocalScale(vec3 scale);
    vec3 localEulerAngles() const { return EulerAngles(_localRotation); }
    void setLocalEulerAngles(vec3 degrees) { setLocalRotation(EulerRotation(degrees)); }

    vec3 position() const {
        refresh();
        return _worldPosition;
    }
    quat rotation() const {
        refresh();
        return _worldRotation;
    }
    vec3 lossyScale() const {
        refresh();
        return _worldScale;
    }
    /// The same scale worked out from the local scales up the tree, multiplied in the same order, without bringing
    /// the world pose up to date: for a reader that needs only the scale of a transform that moves every step.
    vec3 lossyScaleFromLocals() const { return _parent ? _parent->lossyScaleFromLocals() * _localScale : _localScale; }
    void setPosition(vec3 position);
    void setRotation(quat rotation);
    vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void setEulerAngles(vec3 degrees) { setRotation(EulerRotation(degrees)); }
    void setPositionAndRotation(vec3 position, quat rotation);

    vec3 forward() const { return rotation() * kForward; }
    vec3 right() const { return rotation() * kRight; }
    vec3 up() const { return rotation() * kUp; }

    /// The matrix from this object's space to the world's.
    mat4 localToWorld() const {
        refresh();
        return _world;
    }
    mat4 worldToLocal() const;
    vec3 transformPoint(vec3 local) const;
    vec3 inverseTransformPoint(vec3 world) const;
    vec3 transformDirection(vec3 local) const { return rotation() * local; }
    vec3 inverseTransformDirection(vec3 world) const { return glm::inverse(rotation()) * world; }

    void translate(vec3 worldOffset) { setPosition(position() + worldOffset); }
    /// Turns about the world's y axis by `degrees`.
    void rotateAroundUp(float degrees) { setRotation(HeadingRotation(degrees) * rotation()); }
    void lookAt(vec3 worldTarget, vec3 worldUp = kUp);

    GameObject& gameObject() const { return _owner; }
    Transform* parent() const { return _parent; }

    /// Makes the moves of this transform and of its ancestors count in MoveCount, which only they can make matter to
    /// a cache of world poses (as the physics world keeps its colliders'): other moves, the interface's, leave it be.
    void countMoves();
    bool movesCounted() const { return _counted; }

    /// Has World::takeStaleWatched list this transform each time its world pose goes stale, once until taken: a cache
    /// of the poses of a few transforms among thousands (the physics world's of its colliders) visits those alone. A
    /// listed transform is listed again only after its pose has been read since. Calls nest; each ends with an unwatch.
    void watchMoves();
    void unwatchMoves();

    /// Changes whenever this transform or an ancestor moves, or the object changes its parent; lets caches know
    /// when to refresh. Never ~0.
    std::uint64_t version() const {
        refresh();
        // Handed out when first asked for, not at each working out of the pose: most poses are never asked for theirs.
        if (_stamp == kUnstamped) _stamp = nextStamp();
        return _stamp;
    }

    /// Changes whenever this transform's own local pose is written or its object changes its parent, and not when
    /// only an ancestor moves; a stamp from the same series as `version`, so a later change always gives a larger one.
    std::uint64_t localVersion() const { return _localStamp; }

    /// The newest local version among the transforms below this one whose moves count, including one that came
    /// under it: a body whose parts' places depend on those alone reads here whether any part may have moved on it.
    std::uint64_t localVersionBelow() const { return _belowStamp; }

private:
    friend class GameObject;
    friend class World;

    /// The next stamp of the world's series (StampSeries): never handed out twice, whichever world or thread asks.
    std::uint64_t nextStamp() const;
    static constexpr std::uint64_t kUnstamped = 0;

    void touch();
    /// Tells the object's component that places it in an interface of a move (Component::transformWritten).
    void tellInterface();
    /// Gives this transform a new local version, which those above it count as one below.
    void stampLocal();
    /// The object took another parent: its world pose is worked out anew, and its local pose counts as changed.
    void reparented();
    /// Forgets the world pose of this transform and of every one below it.
    void invalidate();
    /// An affine matrix times a point, summed in the same pairs as the full 4 x 4 product.
    static vec3 AffinePoint(const mat4& m, vec3 p) { return vec3((m[0] * p.x + m[1] * p.y) + (m[2] * p.z + m[3])); }
    /// Marks the child at `slot` as one whose world pose may be fresh.
    void markFresh(std::uint32_t slot) const {
        if (slot < kMarkedChildren) _freshChildren |= std::uint64_t{1} << slot;
    }
    void refresh() const {
        if (_stale) recompute();
    }
    void recompute() const;
    /// Keeps `_parent` and the parent's `_children` in step with the objects' tree.
    void attachTo(Transform* parent);
    void detach();

    // What a move walks, together: the tree of transforms, kept beside that of the objects so that a walk reads
    // neither the objects nor their lists of children.
    GameObject& _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;  ///< In no particular order.
    std::uint32_t _slot = 0;            ///< This transform's place among its parent's children.
    // Bit i is clear only while child i is stale, so that a move passes over the children it already left stale
    // without reading them; each child sets its bit when it works out its pose. Children past the first 64 are
    // always visited.
    static constexpr std::uint32_t kMarkedChildren = 64;
    mutable std::uint64_t _freshChildren = 0;
    // The world pose, valid while not stale. A stale transform has only stale ones below it, so a move stops
    // marking where it meets one.
    mutable bool _stale = true;
    mutable bool _inverseStale = true;
    bool _counted = false;
    bool _placesInterface = false;  ///< The object lays out interface elements, which hear of its moves.
    bool _listed = false;           ///< In the world's list of stale watched transforms.
    std::uint16_t _watchers = 0;
    std::uint64_t _localStamp = 0;
    std::uint64_t _belowStamp = 0;

    vec3 _localPosition{0};
    quat _localRotation{1, 0, 0, 0};
    vec3 _localScale{1};
    /// The object's world, beside the local pose that a move writes: for the stamps of a move and the list of moved
    /// watched transforms, which asked of the object cost a cache miss.
    World& _ownerWorld;

    // What a child's working out of its pose reads of its parent, and a reader of the pose reads: the matrix, then
    // the position, rotation and scale beside it, with the version of that pose. The inverse, which few ask for,
    // comes last.
    mutable mat4 _world{1};
    mutable vec3 _worldPosition{0};
    mutable quat _worldRotation{1, 0, 0, 0};
    mutable vec3 _worldScale{1};
    mutable std::uint64_t _stamp = kUnstamped;
    mutable mat4 _inverse{1};
};

}  // namespace engine
