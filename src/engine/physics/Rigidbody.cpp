/*
 * Holds a body's settings and passes them on to a Bullet body, which exists only between a sync by
 * the physics world and the next disable. Setters store the value first and touch `_body` only if
 * there is one; applyMassProperties() pushes mass, inertia, damping and flags together. Pose
 * getters read the transform while it has changes the body has not taken over, else the body,
 * whose origin is the centre of mass. Pushes first call ensureBody() and do nothing on a kinematic
 * body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

namespace engine {

TL_COMPONENT(Rigidbody);

using bullet::FromBt;
using bullet::ToBt;

Rigidbody::Rigidbody() = default;
Rigidbody::~Rigidbody() = default;

void Rigidbody::describe(Fields& fields) {
    fields.add("mass", _mass);
    fields.add("centerOfMass", _centerOfMass);
    fields.add("isKinematic", _isKinematic);
    fields.add("useGravity", _useGravity);
    fields.add("interpolate", _interpolate);
    fields.add("drag", _drag);
    fields.add("angularDrag", _angularDrag);
    fields.add("maxAngularVelocity", _maxAngularVelocity);
}

void Rigidbody::awake() {}

void Rigidbody::onEnable() { PhysicsWorld::Of(world()).add(*this); }

// remove() runs while the body and its compound still exist. The body is freed before the compound
// because a Bullet body holds its shape by a plain pointer.
void Rigidbody::onDisable() {
    if (_physics) _physics->remove(*this);
    _body.reset();
    _compound.reset();
}

void Rigidbody::onDestroy() { onDisable(); }

void Rigidbody::setMass(float kilograms) {
    // Zero, negative and NaN masses all fail the comparison and become a gram; Bullet takes a mass
    // of zero as immovable.
    _mass = kilograms > 0 ? kilograms : 1e-3f;
    if (_body) applyMassProperties();
}

// Until the next sync the getters answer from the transform: the body's origin still lies at the
// former centre, so position() must not subtract the new one from it.
void Rigidbody::setCenterOfMass(vec3 local) {
    _centerOfMass = local;
    // The compound is laid out about the centre of mass, so it is rebuilt and the body placed anew.
    _syncedVersion = ~std::uint64_t{0};
    _layoutDirty = true;
    if (_physics) _physics->changed(*this);
}

void Rigidbody::setKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    // Switched in place, so that the body keeps its touches and nobody hears a spurious exit and entry.
    if (!_body) return;
    _body->setLinearVelocity(btVector3(0, 0, 0));
    _body->setAngularVelocity(btVector3(0, 0, 0));
    // Bullet derives a kinematic body's velocity from the move between this pose and the current
    // one, so a stale pose would show up as a false velocity.
    _body->setInterpolationWorldTransform(_body->getWorldTransform());
    applyMassProperties();
    // Comes after the mass is restored, since Bullet stores gravity as a force worked out from the
    // inverse mass, which is zero while kinematic.
    if (!kinematic && _useGravity && _physics) _body->setGravity(ToBt(_physics->gravity()));
}

void Rigidbody::setUseGravity(bool use) {
    _useGravity = use;
    if (!_body) return;
    _body->setFlags(use ? _body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY : _body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // The flag only stops the Bullet world from assigning its gravity; the vector that the body
    // already holds would still pull, so it is cleared too.
    _body->setGravity(use && _physics ? ToBt(_physics->gravity()) : btVector3(0, 0, 0));
}

// Kept as a rate per second. A drag of 1 becomes a damping of about 0.63, which leaves about 37%
// of the speed after a second.
void Rigidbody::setDrag(float drag) {
    _drag = drag;
    if (_body) applyMassProperties();
}

void Rigidbody::setAngularDrag(float drag) {
    _angularDrag = drag;
    if (_body) applyMassProperties();
}

void Rigidbody::setMaxAngularVelocity(float radiansPerSecond) { _maxAngularVelocity = std::max(0.0f, radiansPerSecond); }

void Rigidbody::applyMassProperties() {
    // The inertia comes from the bounds of every solid part, those that only casts meet included.
    btCompoundShape solid(false);
    if (_compound)
        for (int i = 0; i < _compound->getNumChildShapes(); ++i)
            solid.addChildShape(_compound->getChildTransform(i), _compound->getChildShape(i));
    if (_castCompound)
        for (int i = 0; i < _castCompound->getNumChildShapes(); ++i)
            if (!_castChildren[static_cast<std::size_t>(i)]->isTrigger())
                solid.addChildShape(_castCompound->getChildTransform(i), _castCompound->getChildShape(i));
    btVector3 inertia(0, 0, 0);
    if (solid.getNumChildShapes() > 0)
        solid.calculateLocalInertia(_mass, inertia);
    else
        inertia = btVector3(1, 1, 1) * (_mass / 6);  // a one-metre cube
    // Read before setMassProps(), which marks a massless body as static; writing these flags back
    // afterwards keeps that mark from being added to a kinematic body.
    int flags = _body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (_isKinematic) {
        _body->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        _body->setMassProps(_mass, inertia);
    }
    _body->setCollisionFlags(flags);
    // The world-space inertia is derived from the local one just set, so it is refreshed here.
    _body->updateInertiaTensor();
    // Per-second drag as Bullet's per-step damping fraction.
    _body->setDamping(1 - std::exp(-_drag), 1 - std::exp(-_angularDrag));
    _body->setFlags(_useGravity ? _body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY : _body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    _body->setActivationState(DISABLE_DEACTIVATION);
}

// Until the next step or cast takes a written transform over, the transform is the body's pose.
bool Rigidbody::poseWritten() const { return !_body || transform().version() != _syncedVersion; }

vec3 Rigidbody::position() const {
    if (poseWritten()) return transform().position();
    const btTransform& pose = _body->getWorldTransform();
    // Steps back from the centre of mass to the object's origin. With a centre of (0, 1, 0), a
    // scale of 2 and no rotation, a body at height 5 gives 3.
    return FromBt(pose.getOrigin()) - FromBt(pose.getRotation()) * (_centerOfMass * transform().lossyScale());
}

quat Rigidbody::rotation() const {
    return poseWritten() ? transform().rotation() : FromBt(_body->getWorldTransform().getRotation());
}

vec3 Rigidbody::worldCenterOfMass() const {
    return poseWritten() ? transform().transformPoint(_centerOfMass) : FromBt(_body->getWorldTransform().getOrigin());
}

// Without a physics world there is still no body afterwards, so callers check `_body` again.
void Rigidbody::ensureBody() {
    // A body is made when the physics next steps or casts; one that is pushed before then is made at once.
    if (!_body && _physics) _physics->syncTransforms();
}

vec3 Rigidbody::velocity() const { return _body ? FromBt(_body->getLinearVelocity()) : vec3(0); }

void Rigidbody::setVelocity(vec3 v) {
    ensureBody();
    if (_body && !_isKinematic) _body->setLinearVelocity(ToBt(v));
}

vec3 Rigidbody::angularVelocity() const { return _body ? FromBt(_body->getAngularVelocity()) : vec3(0); }

void Rigidbody::setAngularVelocity(vec3 w) {
    ensureBody();
    if (!_body || _isKinematic) return;
    const float length = glm::length(w);
    // Shortens the spin but keeps its axis: at a limit of 7, a spin of 14 is halved.
    if (length > _maxAngularVelocity) w *= _maxAngularVelocity / length;
    _body->setAngularVelocity(ToBt(w));
}

vec3 Rigidbody::pointVelocity(vec3 worldPoint) const {
    if (!_body) return vec3(0);
    // Bullet wants the offset from the centre of mass along the world's axes, not a point in the
    // body's space.
    return FromBt(_body->getVelocityInLocalPoint(ToBt(worldPoint) - _body->getWorldTransform().getOrigin()));
}

void Rigidbody::addForce(vec3 force, ForceMode mode) {
    ensureBody();
    if (!_body || _isKinematic) return;
    // Bullet divides by the mass, so the modes that ignore mass multiply by it first: an
    // acceleration of 2 on 4 kg is a force of 8. Forces gather until a step; impulses change the
    // velocity at once.
    switch (mode) {
        case ForceMode::Force: _body->applyCentralForce(ToBt(force)); break;
        case ForceMode::Acceleration: _body->applyCentralForce(ToBt(force * _mass)); break;
        case ForceMode::Impulse: _body->applyCentralImpulse(ToBt(force)); break;
        case ForceMode::VelocityChange: _body->applyCentralImpulse(ToBt(force * _mass)); break;
    }
}

void Rigidbody::addForceAtPosition(vec3 force, vec3 worldPoint, ForceMode mode) {
    ensureBody();
    if (!_body || _isKinematic) return;
    const btVector3 arm = ToBt(worldPoint) - _body->getWorldTransform().getOrigin();
    switch (mode) {
        case ForceMode::Force: _body->applyForce(ToBt(force), arm); break;
        case ForceMode::Acceleration: _body->applyForce(ToBt(force * _mass), arm); break;
        case ForceMode::Impulse: _body->applyImpulse(ToBt(force), arm); break;
        case ForceMode::VelocityChange: _body->applyImpulse(ToBt(force * _mass), arm); break;
    }
}

void Rigidbody::addTorque(vec3 torque, ForceMode mode) {
    ensureBody();
    if (!_body || _isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration: _body->applyTorque(ToBt(torque)); break;
        case ForceMode::Impulse:
        case ForceMode::VelocityChange: _body->applyTorqueImpulse(ToBt(torque)); break;
    }
}

}  // namespace engine
