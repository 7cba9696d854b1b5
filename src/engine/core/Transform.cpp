#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/MoveCount.h"

#include <glm/gtc/matrix_transform.hpp>

#include <atomic>

namespace engine {

namespace {
// Shared by every world: a stamp is never handed out twice, whichever thread steps the world.
std::atomic<std::uint64_t> gStamps{0};
}  // namespace

void Transform::touch() {
    if (_counted) CountMove();
    invalidate();
}

void Transform::countMoves() {
    for (Transform* t = this; t && !t->_counted; t = t->parent()) t->_counted = true;
}

void Transform::invalidate() {
    if (_stale) return;
    _stale = true;
    _inverseStale = true;
    for (const auto& child : _owner._children) child->_transform.invalidate();
}

void Transform::recompute() const {
    const mat4 local =
        glm::translate(mat4(1), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(mat4(1), _localScale);
    if (const Transform* p = parent()) {
        p->refresh();
        _world = p->_world * local;
        _worldPosition = vec3(p->_world * vec4(_localPosition, 1));
        _worldRotation = p->_worldRotation * _localRotation;
        _worldScale = p->_worldScale * _localScale;
    } else {
        _world = local;
        _worldPosition = _localPosition;
        _worldRotation = _localRotation;
        _worldScale = _localScale;
    }
    _inverseStale = true;
    _stamp = gStamps.fetch_add(1, std::memory_order_relaxed) + 1;
    _stale = false;
}

Transform* Transform::parent() const {
    GameObject* parent = _owner.parent();
    return parent ? &parent->transform() : nullptr;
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
        _inverse = glm::inverse(_world);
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

vec3 Transform::transformPoint(vec3 local) const {
    refresh();
    return vec3(_world * vec4(local, 1));
}

vec3 Transform::inverseTransformPoint(vec3 world) const { return vec3(worldToLocal() * vec4(world, 1)); }

void Transform::lookAt(vec3 worldTarget, vec3 worldUp) {
    const vec3 direction = worldTarget - position();
    if (glm::length(direction) < 1e-6f) return;
    // quatLookAtLH gives a rotation whose +z looks along the direction, as our forward does.
    setRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

}  // namespace engine
