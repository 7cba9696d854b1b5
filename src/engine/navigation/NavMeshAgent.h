#pragma once

#include "engine/core/Component.h"
#include "engine/navigation/NavPath.h"

namespace engine {

/// Asks the world's navigation mesh for routes from where its object stands. It moves nothing itself.
class NavMeshAgent final : public Component {
public:
    TL_OWN_FRAME_STEPS(NavMeshAgent)

    float radius() const { return _radius; }
    void setRadius(float metres) { _radius = metres; }
    float height() const { return _height; }
    void setHeight(float metres) { _height = metres; }

    /// The route from the agent's position to `target`; false (and an invalid path) when there is none.
    bool calculatePath(vec3 target, NavPath& path) const;

    void describe(Fields& fields) override;

private:
    float _radius = 3.5f;
    float _height = 3;
};

}  // namespace engine
