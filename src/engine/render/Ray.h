#pragma once

#include "engine/core/Math.h"

namespace engine {

/// A half-line in world space; `direction` has unit length.
struct Ray {
    vec3 origin{0};
    vec3 direction{0, 0, 1};
    vec3 point(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
