#pragma once

#include "engine/core/Math.h"

#include <vector>

namespace engine {

/// A route over the navigation mesh: its corners in order, the snapped start and end included.
struct NavPath {
    enum class Status {
        Complete,  ///< Ends at the destination (snapped to the mesh).
        Partial,   ///< The destination is cut off; ends at the nearest reachable point.
        Invalid,   ///< Start or destination lies off the mesh, or there is no mesh.
    };

    Status status = Status::Invalid;
    std::vector<vec3> corners;

    bool found() const { return status != Status::Invalid && !corners.empty(); }
    void clear() {
        status = Status::Invalid;
        corners.clear();
    }
};

}  // namespace engine
