/*
 * Holds the state and lifecycle that collider shapes share. Enabling adds the collider to its
 * world's PhysicsWorld, and disabling or destroying removes it; the setters record a change first
 * and report it only while _physics is set. Subclasses supply the geometry, working in a space
 * whose origin is the centre.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/MoveCount.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

void BulletDeleter::operator()(btCollisionShape* shape) const { delete shape; }
void BulletDeleter::operator()(btCollisionObject* object) const { delete object; }

Collider::~Collider() = default;

void Collider::describe(Fields& fields) {
    fields.add("isTrigger", _isTrigger);
    fields.add("center", _center);
    fields.add("material", _materialName);
}

void Collider::awake() {
    // A material set before waking is kept rather than looked up by name.
    if (!_materialName.empty() && !_material) _material = PhysicMaterial::Named(_materialName);
}

void Collider::onEnable() { PhysicsWorld::Of(world()).add(*this); }

void Collider::onDisable() {
    if (_physics) _physics->remove(*this);
}

void Collider::onDestroy() {
    if (_physics) _physics->remove(*this);
}

void Collider::setTrigger(bool trigger) {
    // Setting the same value again costs no rebuild.
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    shapeChanged();
}

void Collider::setCenter(vec3 center) {
    _center = center;
    // A moved centre is a moved pose: the next sync places it.
    _syncedVersion = ~std::uint64_t{0};
    CountMove();
    // On a body the new centre goes through changed(), though the shape is not marked dirty, since
    // its size is the same; a collider without one takes recentred().
    if (_physics && _body)
        _physics->changed(*this);
    else if (_physics)
        _physics->recentred(*this);
}

void Collider::setMaterial(std::shared_ptr<PhysicMaterial> material) {
    _material = std::move(material);
    // The name follows the material, so a null one clears it and awake() finds nothing to look up.
    _materialName = _material ? _material->name : std::string();
    shapeChanged();
}

void Collider::shapeChanged() {
    // Marked even outside a physics world, so that a change made before joining is not lost.
    _shapeDirty = true;
    if (_physics) _physics->changed(*this);
}

Rigidbody* Collider::attachedRigidbody() const { return _body; }

GameObject& Collider::hitObject() const { return _body ? _body->gameObject() : gameObject(); }

// The translation is applied before the object's own matrix, so the centre is scaled and rotated
// with it: centre (1, 0, 0) under a world scale of 2 lies 2 units from the object's origin.
mat4 Collider::shapeToWorld() const { return glm::translate(transform().localToWorld(), _center); }

bool Collider::contains(vec3 worldPoint) const {
    // The shape's space is the object's moved by the centre: the object's inverse, which its transform keeps until
    // the next move, serves every ray cast at it meanwhile.
    return enclosesSpace() && containsLocal(transform().inverseTransformPoint(worldPoint) - _center);
}

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }

GameObject* Collision::gameObject() const {
    Collider* other = collider.getOrNull();
    return other ? &other->gameObject() : nullptr;
}

GameObject* Collision::transform() const {
    Collider* other = collider.getOrNull();
    return other ? &other->hitObject() : nullptr;
}

}  // namespace engine
