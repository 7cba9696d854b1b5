#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

/// Where a game object stands: position, rotation and scale relative to its parent.
class Transform final {
public:
    explicit Transform(GameObject& owner) : _owner(owner) {}

    vec3 localPosition() const { return _localPosition; }
    quat localRotation() const { return _localRotation; }
    vec3 localScale() const { return _localScale; }
    void setLocalPosition(vec3 position);
    void setLocalRotation(quat rotation);
    void setLocalScale(vec3 scale);
    vec3 localEulerAngles() const { return EulerAngles(_localRotation); }
    void setLocalEulerAngles(vec3 degrees) { setLocalRotation(EulerRotation(degrees)); }

    vec3 position() const;
    quat rotation() const;
    vec3 lossyScale() const;
    void setPosition(vec3 position);
    void setRotation(quat rotation);
    vec3 eulerAngles() const { return EulerAngles(rotation()); }
    void setEulerAngles(vec3 degrees) { setRotation(EulerRotation(degrees)); }
    void setPositionAndRotation(vec3 position, quat rotation);

    vec3 forward() const { return rotation() * kForward; }
    vec3 right() const { return rotation() * kRight; }
    vec3 up() const { return rotation() * kUp; }

    /// The matrix from this object's space to the world's.
    mat4 localToWorld() const;
    mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
    vec3 transformPoint(vec3 local) const;
    vec3 inverseTransformPoint(vec3 world) const;
    vec3 transformDirection(vec3 local) const { return rotation() * local; }
    vec3 inverseTransformDirection(vec3 world) const { return glm::inverse(rotation()) * world; }

    void translate(vec3 worldOffset) { setPosition(position() + worldOffset); }
    /// Turns about the world's y axis by `degrees`.
    void rotateAroundUp(float degrees) { setRotation(HeadingRotation(degrees) * rotation()); }
    void lookAt(vec3 worldTarget, vec3 worldUp = kUp);

    GameObject& gameObject() const { return _owner; }
    Transform* parent() const;

    /// Grows whenever this transform or an ancestor moves; lets caches know when to refresh.
    unsigned version() const;

private:
    void touch();

    GameObject& _owner;
    vec3 _localPosition{0};
    quat _localRotation{1, 0, 0, 0};
    vec3 _localScale{1};
    unsigned _version = 0;
};

}  // namespace engine
