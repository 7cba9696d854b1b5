#pragma once

#include <glm/vec3.hpp>

namespace framework {

/// Headings and angle differences on the ground plane (x and z).
struct MathExt {
    /// The heading in degrees from one position to another: 0 towards +z, 90 towards +x, 180 towards -z.
    static float CalculateHorizontalAngle(glm::vec3 from, glm::vec3 to);
    /// toAngle - fromAngle brought into [-180, 180].
    static float GetDeltaAngle(float fromAngle, float toAngle);
};

}  // namespace framework
