/*
 * Computes headings and shortest turns in degrees, without state.
 */
#include "framework/util/MathExt.h"

#include <glm/trigonometric.hpp>

#include <cmath>

namespace framework {

float MathExt::CalculateHorizontalAngle(glm::vec3 from, glm::vec3 to) {
    const float dx = to.x - from.x;
    // Avoids dividing by a near-zero dx; coinciding points give 0.
    if (std::abs(dx) < 0.0001f) return to.z >= from.z ? 0.0f : 180.0f;
    // The arctangent covers only half a circle, so targets at smaller x get another 180: an offset
    // of (1, 1) in x and z gives 45, (-1, 1) gives 315.
    float angle = glm::degrees(std::atan((from.z - to.z) / dx)) + 90.0f;
    if (to.x < from.x) angle += 180.0f;
    return angle;
}

// From 350 to 10 the raw -340 becomes 20.
float MathExt::GetDeltaAngle(float fromAngle, float toAngle) {
    float delta = toAngle - fromAngle;
    while (delta > 180.0f) delta -= 360.0f;
    while (delta < -180.0f) delta += 360.0f;
    return delta;
}

}  // namespace framework
