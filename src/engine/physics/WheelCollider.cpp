#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace engine {

TL_COMPONENT(WheelCollider);

namespace {
constexpr float kTwoPi = 6.28318531f;
constexpr float kRpmPerRadianPerSecond = 60 / kTwoPi;
}  // namespace

template <>
struct FieldTraits<WheelFrictionCurve> {
    static FieldValue Save(const WheelFrictionCurve& c) {
        FieldValue map = FieldValue::Map();
        map.set("grip", FieldValue::Real(c.grip));
        map.set("stiffness", FieldValue::Real(c.stiffness));
        return map;
    }
    static void Load(WheelFrictionCurve& c, const FieldValue& value, FieldContext& context) {
        if (value.kind != FieldValue::Kind::Map) context.fail(value.line, "expected a friction curve");
        for (const auto& [name, member] : value.members) {
            if (name == "grip")
                c.grip = static_cast<float>(member.asReal());
            else if (name == "stiffness")
                c.stiffness = static_cast<float>(member.asReal());
            else
                context.fail(member.line, "unknown friction curve field " + name);
        }
    }
};

WheelCollider::~WheelCollider() {
    if (_physics) _physics->remove(*this);
}

void WheelCollider::describe(Fields& fields) {
    fields.add("center", _center);
    fields.add("radius", _radius);
    fields.add("mass", _mass);
    fields.add("suspensionDistance", _suspensionDistance);
    fields.add("spring", _spring);
    fields.add("damper", _damper);
    fields.add("wheelDampingRate", _wheelDampingRate);
    fields.add("forwardFriction", _forwardFriction);
    fields.add("sidewaysFriction", _sidewaysFriction);
}

void WheelCollider::onEnable() { PhysicsWorld::Of(world()).add(*this); }

void WheelCollider::onDisable() {
    if (_physics) _physics->remove(*this);
    _grounded = false;
    _hit = {};
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (!_body) _body = gameObject().getComponentInParent<Rigidbody>();
    return _body.getOrNull();
}

bool WheelCollider::getGroundHit(WheelHit& hit) const {
    hit = _hit;
    return _grounded;
}

void WheelCollider::getWorldPose(vec3& position, quat& rotation) const {
    const Transform& t = transform();
    position = t.transformPoint(_center) - t.up() * suspensionDrop();
    rotation = t.rotation();
}

void WheelCollider::aimGroundRay(vec3& from, vec3& to) {
    const Transform& t = transform();
    _rayFrom = t.transformPoint(_center);
    _up = t.up();
    from = _rayFrom;
    to = from + -_up * (_suspensionDistance + _radius);
}

bool WheelCollider::castGround(PhysicsWorld& physics, const Rigidbody* body) {
    _grounded = false;
    _hit = {};
    if (!body) return false;
    const auto found =
        physics.castForWheel(_rayFrom, -_up, _suspensionDistance + _radius, physics.layers().row(gameObject().layer()), body);
    if (!found) return false;
    _grounded = true;
    _hitDistance = found->distance;
    _hit.collider = found->collider;
    _hit.material = found->collider->material();
    _hit.point = found->point;
    _hit.normal = found->normal;
    return true;
}

void WheelCollider::spinInTheAir(float dt) {
    const float inertia = std::max(1e-3f, 0.5f * _mass * _radius * _radius);
    float spin = _rpm / kRpmPerRadianPerSecond;
    spin += _motorTorque / inertia * dt;
    const float slowing = (_brakeTorque + _wheelDampingRate * std::abs(spin)) / inertia * dt;
    spin = spin > 0 ? std::max(0.0f, spin - slowing) : std::min(0.0f, spin + slowing);
    _rpm = spin * kRpmPerRadianPerSecond;
}

// Each grounded wheel carries an equal share of the body. The tyre forces are the ones that would stop that share
// along the ground (gravity included) within the step, limited by the grip: so a brake or a side grip holds on a
// slope without creeping, never pushes back past standstill, and slides once the grip is used up.
void WheelCollider::step(PhysicsWorld& physics, float dt, int groundedWheels, Rigidbody& body) {
    if (body.isKinematic()) return;
    if (!_grounded) {
        spinInTheAir(dt);
        return;
    }
    const Transform& t = transform();
    const vec3 up = _up;
    const vec3 centre = _rayFrom - up * std::max(0.0f, _hitDistance - _radius);

    const vec3 centreVelocity = body.pointVelocity(centre);
    const float compression = std::max(0.0f, _suspensionDistance + _radius - _hitDistance);
    const float closing = -glm::dot(centreVelocity, up);
    const float load = std::max(0.0f, _spring * compression + _damper * closing);
    _hit.force = load;

    const vec3 normal = _hit.normal;
    const vec3 ahead = t.forward();
    vec3 forward = ahead - normal * glm::dot(ahead, normal);
    if (glm::length(forward) < 1e-4f) forward = ahead;
    forward = glm::normalize(forward);
    const vec3 side = glm::cross(normal, forward);  // to the right

    // The body's own travel and the wheel's sweep as the body turns are gripped apart: holding the body in place
    // comes first, and what grip is left resists the turning. So a body turning on the spot on a slope neither
    // slides down it nor loses much of its yaw.
    const vec3 travel = body.velocity();
    const vec3 sweep = centreVelocity - travel;
    const float share = body.mass() / static_cast<float>(std::max(groundedWheels, 1));
    const vec3 gravity = body.useGravity() ? physics.gravity() : vec3(0);
    const float forwardSpeed = glm::dot(travel + sweep, forward);

    const float forwardGrip = load * _forwardFriction.grip * _forwardFriction.stiffness;
    const float sideGrip = load * _sidewaysFriction.grip * _sidewaysFriction.stiffness;

    float drive = std::clamp(_motorTorque / _radius, -forwardGrip, forwardGrip);
    if (_brakeTorque > 0) {
        const float brakeLimit = std::min(_brakeTorque / _radius, forwardGrip);
        const float stop = -(glm::dot(travel, forward) / dt + glm::dot(gravity, forward)) * share;
        const float held = std::clamp(stop - drive, -brakeLimit, brakeLimit);
        const float spare = brakeLimit - std::abs(held);
        drive += held + std::clamp(-glm::dot(sweep, forward) / dt * share, -spare, spare);
    }
    // Rolling drag, which can slow the wheel to a stop but not turn it back.
    const float dragLimit = std::abs(forwardSpeed) * share / dt;
    drive -= std::clamp(_wheelDampingRate * forwardSpeed / (_radius * _radius), -dragLimit, dragLimit);
    drive = std::clamp(drive, -forwardGrip, forwardGrip);

    const float held = std::clamp(-(glm::dot(travel, side) / dt + glm::dot(gravity, side)) * share, -sideGrip, sideGrip);
    const float spare = sideGrip - std::abs(held);
    const float grip = held + std::clamp(-glm::dot(sweep, side) / dt * share, -spare, spare);

    body.addForceAtPosition(up * load + forward * drive + side * grip, centre);
    _rpm = forwardSpeed / (kTwoPi * _radius) * 60;
}

}  // namespace engine
