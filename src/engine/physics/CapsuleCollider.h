#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A capsule of `radius` whose full `height` (caps included) runs along axis `direction` (0 x, 1 y, 2 z).
class CapsuleCollider final : public Collider {
public:
    TL_OWN_FRAME_STEPS(CapsuleCollider)

    float radius() const { return _radius; }
    float height() const { return _height; }
    int direction() const { return _direction; }
    void setRadius(float radius);
    void setHeight(float height);
    void setDirection(int axis);

    void appendTriangles(std::vector<vec3>& out) const override;
    void describe(Fields& fields) override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(vec3 scale) const override;
    bool containsLocal(vec3 point) const override;

private:
    vec3 axis() const;

    float _radius = 0.5f;
    float _height = 2;
    int _direction = 1;
};

}  // namespace engine
