#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A ball of `radius` about the collider's centre.
class SphereCollider final : public Collider {
public:
    TL_OWN_FRAME_STEPS(SphereCollider)

    float radius() const { return _radius; }
    void setRadius(float radius);

    void appendTriangles(std::vector<vec3>& out) const override;
    void describe(Fields& fields) override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(vec3 scale) const override;
    bool containsLocal(vec3 point) const override;

private:
    float _radius = 0.5f;
};

}  // namespace engine

namespace engine {

/// A coarse ball (halfLength 0) or capsule surface along `axis` for the navigation mesh, wound outward.
void AppendRoundTriangles(std::vector<vec3>& out, const mat4& toWorld, float radius, float halfLength, vec3 axis);

}  // namespace engine
