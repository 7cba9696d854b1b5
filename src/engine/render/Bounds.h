#pragma once

#include "engine/core/Math.h"

#include <algorithm>
#include <limits>

namespace engine {

/// An axis-aligned box; empty until a point is added.
struct Bounds {
    vec3 min{std::numeric_limits<float>::max()};
    vec3 max{std::numeric_limits<float>::lowest()};

    bool empty() const { return min.x > max.x; }
    vec3 center() const { return (min + max) * 0.5f; }
    vec3 size() const { return empty() ? vec3(0) : max - min; }
    void add(vec3 point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void add(const Bounds& other) {
        if (other.empty()) return;
        add(other.min);
        add(other.max);
    }
    /// The box around this one after `matrix` moved it.
    Bounds transformed(const mat4& matrix) const {
        Bounds out;
        if (empty()) return out;
        for (int i = 0; i < 8; ++i)
            out.add(vec3(matrix * vec4(i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z, 1)));
        return out;
    }
};

}  // namespace engine
