#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/MoveCount.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <atomic>
#include <bit>
#include <utility>

namespace engine {

namespace {
/// The start of the next range of stamps that a series may take, for every world of the process.
std::atomic<std::uint64_t> gStampRanges{0};
/// Stamps a series takes at a time: a world that moves a million transforms a second takes a new range each hour.
constexpr std::uint64_t kStampRange = std::uint64_t{1} << 32;
}  // namespace

void StampSeries::takeRange() {
    // Each range lies above every range taken before it, so a series' stamps keep growing across its ranges.
    _last = gStampRanges.fetch_add(kStampRange, std::memory_order_relaxed);
    _end = _last + kStampRange - 1;
}

Transform::Transform(GameObject& owner) : _owner(owner), _ownerWorld(owner._world) {}

std::uint64_t Transform::nextStamp() const { return _ownerWorld._transformStamps.next(); }

void Transform::touch() {
    if (_counted) CountMove();
    if (_placesInterface) tellInterface();
    stampLocal();
    invalidate();
}

void Transform::reparented() {
    if (_placesInterface) tellInterface();
    stampLocal();
    invalidate();
}

void Transform::tellInterface() {
    if (Component* placer = _owner._placer) placer->transformWritten();
}

void Transform::stampLocal() {
    _localStamp = nextStamp();
    // Only transforms whose moves count can hold up a collider: the others' moves matter to no cache above them.
    if (_counted)
        for (Transform* p = _parent; p; p = p->_parent) p->_belowStamp = _localStamp;
}

void Transform::countMoves() {
    for (Transform* t = this; t && !t->_counted; t = t->_parent) t->_counted = true;
}

void Transform::watchMoves() {
    ++_watchers;
    // Unlisted, it must be fresh: only a move from fresh lists it.
    refresh();
}

void Transform::unwatchMoves() {
    if (--_watchers > 0 || !_listed) return;
    _listed = false;
    _ownerWorld.forgetStaleWatched(*this);
}

void Transform::attachTo(Transform* parent) {
    _parent = parent;
    if (!parent) return;
    // It comes stale: the change of parent that follows sees to that.
    _slot = static_cast<std::uint32_t>(parent->_children.size());
    parent->_children.push_back(this);
    if (_slot < kMarkedChildren) parent->_freshChildren &= ~(std::uint64_t{1} << _slot);
}

void Transform::detach() {
    if (!_parent) return;
    // What was above sees a part of it go as a move below it.
    if (_counted) {
        const std::uint64_t stamp = nextStamp();
        for (Transform* p = _parent; p; p = p->_parent) p->_belowStamp = stamp;
    }
    // The last sibling takes this one's place, and its mark with it.
    auto& siblings = _parent->_children;
    const auto last = static_cast<std::uint32_t>(siblings.size() - 1);
    std::uint64_t& marks = _parent->_freshChildren;
    const bool lastMayBeFresh = last >= kMarkedChildren || (marks >> last & 1);
    if (last < kMarkedChildren) marks &= ~(std::uint64_t{1} << last);
    if (_slot < kMarkedChildren) {
        marks &= ~(std::uint64_t{1} << _slot);
        if (lastMayBeFresh && _slot != last) marks |= std::uint64_t{1} << _slot;
    }
    siblings[_slot] = siblings.back();
    siblings[_slot]->_slot = _slot;
    siblings.pop_back();
    _parent = nullptr;
}

void Transform::invalidate() {
    if (_stale) return;
    _stale = true;
    _inverseStale = true;
    if (_watchers && !_listed) {
        _listed = true;
        _ownerWorld.listStaleWatched(*this);
    }
    // In the order of the children, as the watched ones are listed in it.
    for (std::uint64_t marks = std::exchange(_freshChildren, 0); marks; marks &= marks - 1)
        _children[static_cast<std::size_t>(std::countr_zero(marks))]->invalidate();
    for (std::size_t i = kMarkedChildren; i < _children.size(); ++i) _children[i]->invalidate();
}

void Transform::recompute() const {
    // Translation times rotation times scale, built column by column: the rotation's columns scaled, then the
    // position. The parent's matrix is affine, as every one here is, so its last row adds nothing to the first three
    // columns and the position's column is the parent's transform of the position.
    const glm::mat3 rotation = glm::mat3_cast(_localRotation);
    vec4 x(rotation[0], 0), y(rotation[1], 0), z(rotation[2], 0);
    // A factor of one leaves every bit as it was, and most transforms have no scale of their own.
    if (_localScale != vec3(1)) {
        x *= _localScale.x;
        y *= _localScale.y;
        z *= _localScale.z;
    }
    if (const Transform* p = parent()) {
        p->refresh();
        p->markFresh(_slot);
        // Read before anything is written: as far as the compiler knows, each write could change the parent's pose,
        // and it would read that again.
        const vec4 w0 = p->_world[0], w1 = p->_world[1], w2 = p->_world[2], w3 = p->_world[3];
        const quat parentRotation = p->_worldRotation;
        const vec3 parentScale = p->_worldScale;
        const vec3 at = _localPosition;
        // The position's column and the position itself share their first products but are summed differently:
        // the column as the full product sums, the position in pairs, as AffinePoint does.
        const vec4 inPlane = w0 * at.x + w1 * at.y;
        const vec4 up = w2 * at.z;
        _world[0] = w0 * x.x + w1 * x.y + w2 * x.z;
        _world[1] = w0 * y.x + w1 * y.y + w2 * y.z;
        _world[2] = w0 * z.x + w1 * z.y + w2 * z.z;
        _world[3] = inPlane + up + w3;
        _worldPosition = vec3(inPlane + (up + w3));
        _worldRotation = parentRotation * _localRotation;
        _worldScale = parentScale * _localScale;
    } else {
        _world = mat4(x, y, z, vec4(_localPosition, 1));
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _inverseStale = true;
    _stamp = kUnstamped;
    _stale = false;
}

void Transform::setLocalPosition(vec3 position) {
    _localPosition = position;
    touch();
}

void Transform::setLocalRotation(quat rotation) {
    _localRotation = glm::normalize(rotation);
    touch();
}

void Transform::setLocalScale(vec3 scale) {
    _localScale = scale;
    touch();
}

mat4 Transform::worldToLocal() const {
    refresh();
    if (_inverseStale) {
        // Every world matrix here is affine: inverting its upper 3 x 3 and the position is all that is needed.
        _inverse = glm::affineInverse(_world);
        _inverseStale = false;
    }
    return _inverse;
}

void Transform::setPosition(vec3 position) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(position) : position);
}

void Transform::setRotation(quat rotation) {
    const Transform* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * rotation : rotation);
}

void Transform::setPositionAndRotation(vec3 position, quat rotation) {
    setPosition(position);
    setRotation(rotation);
}

// Out of line: inlined, the matrix product grew every caller's code more than the call costs.
vec3 Transform::transformPoint(vec3 local) const {
    refresh();
    return AffinePoint(_world, local);
}

vec3 Transform::inverseTransformPoint(vec3 world) const { return AffinePoint(worldToLocal(), world); }

void Transform::lookAt(vec3 worldTarget, vec3 worldUp) {
    const vec3 direction = worldTarget - position();
    if (glm::length(direction) < 1e-6f) return;
    // quatLookAtLH gives a rotation whose +z looks along the direction, as our forward does.
    setRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

}  // namespace engine
