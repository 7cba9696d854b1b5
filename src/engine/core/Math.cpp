#include "engine/core/Math.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

Color Color::FromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) throw std::invalid_argument(fmt::format("not a colour: #{}", hex));
    auto channel = [&](size_t at) {
        int value = 0;
        for (size_t i = at; i < at + 2; ++i) {
            const char c = hex[i];
            int digit = 0;
            if (c >= '0' && c <= '9')
                digit = c - '0';
            else if (c >= 'a' && c <= 'f')
                digit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                digit = c - 'A' + 10;
            else
                throw std::invalid_argument(fmt::format("not a colour: #{}", hex));
            value = value * 16 + digit;
        }
        return static_cast<float>(value) / 255.0f;
    };
    return {channel(0), channel(2), channel(4), hex.size() == 8 ? channel(6) : 1.0f};
}

std::string Color::ToHex() const {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return a >= 1.0f ? fmt::format("#{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b))
                     : fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b), byte(a));
}

Color Color::Lerp(const Color& from, const Color& to, float t) {
    t = Clamp01(t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

quat HeadingRotation(float headingDegrees) { return glm::angleAxis(glm::radians(headingDegrees), kUp); }

float HeadingOf(vec3 direction) {
    float heading = glm::degrees(std::atan2(direction.x, direction.z));
    if (heading < 0) heading += 360.0f;
    return heading;
}

quat EulerRotation(vec3 degrees) {
    const vec3 r = glm::radians(degrees);
    return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}

namespace {
// A turn by zero, as glm::angleAxis makes it.
constexpr quat kNoTurn{1, 0, 0, 0};
}  // namespace

// The turns by zero are multiplied in as EulerRotation multiplies them: the products keep the signs of zeros and the
// NaNs exactly as they fall out there.
quat PitchRotation(float degrees) { return kNoTurn * glm::angleAxis(glm::radians(degrees), kRight) * kNoTurn; }

quat RollRotation(float degrees) { return kNoTurn * kNoTurn * glm::angleAxis(glm::radians(degrees), kForward); }

namespace {

// The angles below invert Ry * Rx * Rz from entries of the rotation's matrix. The matrix is never built whole: each
// reader works out only the entries it uses, each with the very float operations that glm::mat3_cast spends on it,
// from the same normalised rotation, so that an angle comes out to the bit as from the whole matrix, and read alone to
// the bit as among all three.
class EulerMatrix {
public:
    explicit EulerMatrix(const quat& rotation) : _q(glm::normalize(rotation)) {}

    // Named column first, as glm indexes: m21() is m[2][1].
    float m00() const { return 1.0f - 2.0f * (_q.y * _q.y + _q.z * _q.z); }
    float m01() const { return 2.0f * (_q.x * _q.y + _q.w * _q.z); }
    float m02() const { return 2.0f * (_q.x * _q.z - _q.w * _q.y); }
    float m11() const { return 1.0f - 2.0f * (_q.x * _q.x + _q.z * _q.z); }
    float m20() const { return 2.0f * (_q.x * _q.z + _q.w * _q.y); }
    float m21() const { return 2.0f * (_q.y * _q.z - _q.w * _q.x); }
    float m22() const { return 1.0f - 2.0f * (_q.x * _q.x + _q.y * _q.y); }

private:
    quat _q;
};

float SinPitch(const EulerMatrix& m) { return std::clamp(-m.m21(), -1.0f, 1.0f); }

// Looking straight up or down, the heading and the roll turn about the same axis: the heading takes it all.
bool Gimballed(float sinPitch) { return !(std::abs(sinPitch) < 0.9999f); }

float YawRadians(const EulerMatrix& m, float sinPitch) {
    return Gimballed(sinPitch) ? std::atan2(-m.m02(), m.m00()) : std::atan2(m.m20(), m.m22());
}

float RollRadians(const EulerMatrix& m, float sinPitch) { return Gimballed(sinPitch) ? 0.0f : std::atan2(m.m01(), m.m11()); }

float WrapTurn(float radians) {
    float d = glm::degrees(radians);
    // Below a full turn the remainder is the angle itself, exactly; the arcs above give no more than a half turn.
    if (!(std::abs(d) < 360.0f)) d = std::fmod(d, 360.0f);
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

}  // namespace

vec3 EulerAngles(const quat& q) {
    const EulerMatrix m(q);
    const float sinX = SinPitch(m);
    return {WrapTurn(std::asin(sinX)), WrapTurn(YawRadians(m, sinX)), WrapTurn(RollRadians(m, sinX))};
}

float EulerPitch(const quat& q) { return WrapTurn(std::asin(SinPitch(EulerMatrix(q)))); }

float EulerYaw(const quat& q) {
    const EulerMatrix m(q);
    return WrapTurn(YawRadians(m, SinPitch(m)));
}

float EulerRoll(const quat& q) {
    const EulerMatrix m(q);
    return WrapTurn(RollRadians(m, SinPitch(m)));
}

float DeltaAngle(float from, float to) {
    float delta = std::fmod(to - from, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return delta;
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

float Lerp(float from, float to, float t) { return from + (to - from) * Clamp01(t); }

vec3 Lerp(vec3 from, vec3 to, float t) { return from + (to - from) * Clamp01(t); }

float InverseLerp(float from, float to, float value) {
    if (from == to) return 0.0f;
    return Clamp01((value - from) / (to - from));
}

float RoundHalfEven(float value) { return std::nearbyint(value); }

}  // namespace engine
