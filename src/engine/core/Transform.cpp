#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/MoveCount.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void Transform::touch() {
    ++_version;
    CountMove();
}

unsigned Transform::version() const {
    unsigned sum = _version;
    for (const Transform* p = parent(); p; p = p->parent()) sum += p->_version;
    return sum;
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

mat4 Transform::localToWorld() const {
    mat4 local = glm::translate(mat4(1), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(mat4(1), _localScale);
    const Transform* p = parent();
    return p ? p->localToWorld() * local : local;
}

vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(_localPosition) : _localPosition;
}

quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * _localRotation : _localRotation;
}

vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * _localScale : _localScale;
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

vec3 Transform::transformPoint(vec3 local) const { return vec3(localToWorld() * vec4(local, 1)); }

vec3 Transform::inverseTransformPoint(vec3 world) const { return vec3(worldToLocal() * vec4(world, 1)); }

void Transform::lookAt(vec3 worldTarget, vec3 worldUp) {
    const vec3 direction = worldTarget - position();
    if (glm::length(direction) < 1e-6f) return;
    // quatLookAtLH gives a rotation whose +z looks along the direction, as our forward does.
    setRotation(glm::quatLookAtLH(glm::normalize(direction), worldUp));
}

}  // namespace engine
