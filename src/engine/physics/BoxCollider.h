#pragma once

#include "engine/physics/Collider.h"

namespace engine {

/// A box of `size` (full edge lengths) about the collider's centre.
class BoxCollider final : public Collider {
public:
    TL_OWN_FRAME_STEPS(BoxCollider)

    vec3 size() const { return _size; }
    void setSize(vec3 size);

    void appendTriangles(std::vector<vec3>& out) const override;
    void describe(Fields& fields) override;

protected:
    std::unique_ptr<btCollisionShape> makeShape(vec3 scale) const override;
    bool containsLocal(vec3 point) const override;

private:
    vec3 _size{1};
};

}  // namespace engine
