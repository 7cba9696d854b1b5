#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string>
#include <string_view>

/// The world is left-handed with y up: heading 0 looks along +z and 90 along +x, clockwise seen from above.
/// Angles are degrees. Screen y grows upward. Conversions to the libraries' own conventions happen at their edges.
namespace engine {

using glm::mat4;
using glm::quat;
using glm::vec2;
using glm::vec3;
using glm::vec4;

inline constexpr vec3 kUp{0, 1, 0};
inline constexpr vec3 kForward{0, 0, 1};
inline constexpr vec3 kRight{1, 0, 0};

/// A colour with components from 0 to 1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1) : r(red), g(green), b(blue), a(alpha) {}

    /// Reads "#RRGGBB" or "#RRGGBBAA"; throws std::invalid_argument otherwise.
    static Color FromHex(std::string_view hex);
    std::string ToHex() const;

    Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    vec4 toVec4() const { return {r, g, b, a}; }
    friend bool operator==(const Color&, const Color&) = default;
    friend Color operator*(const Color& x, const Color& y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    static Color Lerp(const Color& from, const Color& to, float t);
};

/// A rectangle in canvas units, (x, y) its lower left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(vec2 point) const { return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height; }
    vec2 center() const { return {x + width / 2, y + height / 2}; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

/// Rotation about the y axis for a heading in degrees.
quat HeadingRotation(float headingDegrees);

/// The heading in degrees (0 to 360) of a direction on the ground plane.
float HeadingOf(vec3 direction);

/// Euler angles in degrees, applied z first, then x, then y.
quat EulerRotation(vec3 degrees);
/// EulerRotation({degrees, 0, 0}), the same to the bit, without the arcs of the two turns by zero.
quat PitchRotation(float degrees);
/// EulerRotation({0, 0, degrees}), likewise.
quat RollRotation(float degrees);

/// The Euler angles of a rotation, each from 0 to 360, such that EulerRotation gives it back.
vec3 EulerAngles(const quat& rotation);
/// EulerAngles(rotation).x, .y and .z, the same to the bit, for a reader that needs only the one: each spares the
/// arc functions of the angles it does not return.
float EulerPitch(const quat& rotation);
float EulerYaw(const quat& rotation);
float EulerRoll(const quat& rotation);

/// The signed smallest difference from one angle to another, from -180 to 180.
float DeltaAngle(float from, float to);

/// Moves `current` toward `target` by at most `maxDelta`.
float MoveTowards(float current, float target, float maxDelta);

float Clamp01(float value);
/// The share of the way from `from` to `to` that `value` lies, clamped to 0..1; 0 when the two are equal.
float InverseLerp(float from, float to, float value);
/// From `from` to `to` by `t`, with `t` clamped to 0..1 (glm::mix does not clamp).
float Lerp(float from, float to, float t);
vec3 Lerp(vec3 from, vec3 to, float t);

/// Rounds half to even, as the game's rules do.
float RoundHalfEven(float value);

}  // namespace engine
