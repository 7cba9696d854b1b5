#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicMaterial.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class btCollisionShape;
class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// Deletes Bullet objects where their types are complete.
struct BulletDeleter {
    void operator()(btCollisionShape* shape) const;
    void operator()(btCollisionObject* object) const;
};

/// A solid or trigger shape on a game object. Colliders under a rigid body join its compound shape, each keeping
/// its own identity, layer and pose; colliders without one stand still unless their object is moved.
class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return _isTrigger; }
    void setTrigger(bool trigger);
    /// Offset of the shape in the object's space.
    vec3 center() const { return _center; }
    void setCenter(vec3 center);

    std::shared_ptr<PhysicMaterial> material() const { return _material; }
    void setMaterial(std::shared_ptr<PhysicMaterial> material);

    /// The body whose compound this collider belongs to, or null for a collider on its own.
    Rigidbody* attachedRigidbody() const;
    /// The object a cast reports as the hit "transform": the body's object when there is one, else this one.
    GameObject& hitObject() const;

    /// Whether a point in world space lies inside the shape (rays that start inside ignore it).
    bool contains(vec3 worldPoint) const;

    /// The surface as triangles in world space, wound so that cross(b - a, c - a) points out of the shape.
    virtual void appendTriangles(std::vector<vec3>& out) const = 0;

    void describe(Fields& fields) override;

protected:
    Collider() = default;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    /// A new Bullet shape for this collider at `scale`, centred on the collider's own origin.
    virtual std::unique_ptr<btCollisionShape> makeShape(vec3 scale) const = 0;
    virtual bool containsLocal(vec3 point) const = 0;
    /// Whether the shape has an inside at all: a point in the world is placed in its space only for one that has.
    virtual bool enclosesSpace() const { return true; }
    /// The shape changed its size: it is rebuilt before the next step or cast.
    void shapeChanged();

    /// The matrix from the shape's space (the object's, moved by center) to the world's.
    mat4 shapeToWorld() const;

private:
    friend class PhysicsWorld;
    friend struct PhysicsBinder;
    friend struct PhysicsInternals;

    bool _isTrigger = false;
    vec3 _center{0};
    std::string _materialName;
    std::shared_ptr<PhysicMaterial> _material;

    // Kept by the physics world.
    PhysicsWorld* _physics = nullptr;
    std::unique_ptr<btCollisionShape, BulletDeleter> _shape;
    std::unique_ptr<btCollisionObject, BulletDeleter> _object;  ///< Only for a collider that stands alone or is a trigger.
    Rigidbody* _body = nullptr;
    int _childIndex = -1;
    int _boundLayer = -1;                ///< The object's layer when the collider was last bound.
    GameObject* _boundParent = nullptr;  ///< And its parent then.
    vec3 _shapeScale{0};
    /// The transform's version when last synced; for a child of a body's compound, the newest local version of
    /// its transform and of those between it and the body (what its place on the body depends on).
    std::uint64_t _syncedVersion = ~std::uint64_t{0};
    std::uint64_t _joined = 0;  ///< When it joined the physics world, which places colliders in that order.
    bool _shapeDirty = true;
    bool _castOnly = false;  ///< Its own object stands in the world that only casts meet.
};

}  // namespace engine
