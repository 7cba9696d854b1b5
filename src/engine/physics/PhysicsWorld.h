#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Collider;
class Rigidbody;
class WheelCollider;

/// The rigid-body simulation of a world: it steps the bodies at the fixed step, reports touches to contact
/// listeners, answers casts and overlap tests, and interpolates the drawn poses of moving bodies between steps.
class PhysicsWorld final : public WorldSystem {
public:
    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    /// The physics of `world`, made on first use.
    static PhysicsWorld& Of(World& world);

    World& world() const { return _world; }

    vec3 gravity() const { return _gravity; }
    void setGravity(vec3 metresPerSecondSquared);
    LayerMatrix& layers() { return _layers; }
    const LayerMatrix& layers() const { return _layers; }

    /// The nearest hit along the ray within `maxDistance`. A collider that the ray starts inside is ignored.
    std::optional<RaycastHit> raycast(vec3 origin, vec3 direction, float maxDistance, std::uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    /// True for a collider that a ray passes through as if it were not there.
    using SeeThrough = std::function<bool(const Collider&)>;
    /// The nearest hit as above of a collider that `seeThrough` does not pass. When there is none, `passed` (if
    /// given) tells whether the ray met any collider that it passed through. The colliders of `unseen` (if given)
    /// are not cast at at all: a caller whose `seeThrough` passes all of them anyway gets the same hit for less,
    /// though `passed` no longer counts them.
    std::optional<RaycastHit> raycast(vec3 origin, vec3 direction, float maxDistance, std::uint32_t layerMask,
                                      QueryTriggers triggers, const SeeThrough& seeThrough, bool* passed = nullptr,
                                      const Rigidbody* unseen = nullptr);
    /// Every collider along the ray, once each, nearest first.
    std::vector<RaycastHit> raycastAll(vec3 origin, vec3 direction, float maxDistance, std::uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    /// Every collider that a sphere touches on its way, nearest first. Colliders that it overlaps where it starts
    /// come first, with distance 0 and the point of their surface nearest to the start.
    std::vector<RaycastHit> sphereCastAll(vec3 origin, float radius, vec3 direction, float maxDistance,
                                          std::uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Collide);
    /// The colliders inside or touching a sphere, nearest first.
    std::vector<Collider*> overlapSphere(vec3 center, float radius, std::uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Collide);

    /// Moves bodies and colliders whose transforms were written since the last step. Casts do it themselves.
    void syncTransforms();
    /// One physics step of `deltaTime` seconds: wheels, bodies, contacts.
    void simulate(float deltaTime);

    void beginFrame() override;
    void fixedStep(float deltaTime) override { simulate(deltaTime); }
    void afterUpdate() override;
    void shutdown() override;

    // Registration, by the components themselves.
    void add(Collider& collider);
    void remove(Collider& collider);
    void add(Rigidbody& body);
    void remove(Rigidbody& body);
    void add(WheelCollider& wheel);
    void remove(WheelCollider& wheel);
    void changed(Collider& collider);
    void changed(Rigidbody& body);
    /// A collider that stands alone moved its shape in its object's space: it is placed anew at the next sync.
    void recentred(Collider& collider);

    struct Impl;

private:
    friend class WheelCollider;
    friend struct PhysicsBinder;

    /// `syncTransforms`; `forCast` false leaves the colliders that touch nothing where they were, for the next cast.
    void sync(bool forCast);
    /// Marks for binding anew the colliders whose object changed its layer or its parent since they were bound.
    void rebindMoved();
    /// The colliders that stand alone and may have moved since the last sync, in the order they joined.
    const std::vector<Collider*>& movedAlone();
    /// Puts colliders that stand alone where their transforms are; `forCast` as for sync.
    void placeAlone(const std::vector<Collider*>& colliders, bool forCast);
    void restoreBodyPoses();
    /// Takes a body's compound of the parts that only casts meet out of the world that casts see.
    void dropCastParts(Rigidbody& body);
    void writeBodyPose(Rigidbody& body, vec3 centre, quat rotation);
    void reportContacts();
    /// The suspension ray of a wheel: solid colliders only, never the wheel's own body.
    std::optional<RaycastHit> castForWheel(vec3 origin, vec3 direction, float length, std::uint32_t layerMask,
                                           const Rigidbody* own);

    World& _world;
    vec3 _gravity{0, -9.81f, 0};
    LayerMatrix _layers;
    std::unique_ptr<Impl> _impl;
};

}  // namespace engine
