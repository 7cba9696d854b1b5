#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

/// One side's view of a touch between two solid colliders.
struct Collision {
    Ref<Collider> collider;     ///< The other collider.
    Ref<Rigidbody> rigidbody;   ///< The other collider's body, if any.
    Ref<Collider> ownCollider;  ///< The collider on the receiving side.
    vec3 point{0};
    vec3 normal{0};            ///< Points toward the receiving side.
    vec3 relativeVelocity{0};  ///< The other side's velocity less the receiving side's, at the point.

    /// The other collider's object.
    GameObject* gameObject() const;
    /// The other side's body object when it has a body, else its collider's object.
    GameObject* transform() const;
};

/// Implemented by components that want to hear of touches. A touch reaches the components on the collider's
/// object and on its body's object (each once), after the physics step in which it began or ended. Disabled
/// components hear it too, so that one can enable itself in response.
class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void onTriggerEnter(Collider& other) { (void)other; }
    virtual void onTriggerExit(Collider& other) { (void)other; }
    virtual void onCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void onCollisionExit(const Collision& collision) { (void)collision; }
};

}  // namespace engine
