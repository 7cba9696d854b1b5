/*
 * Turns world points into viewport and screen points and back, and builds the view and projection
 * matrices. Screen conversions go through viewport space, where 0 to 1 spans the camera's pixel
 * rectangle and z is the depth along the camera's forward in world units. Point conversions work
 * from the view matrix or the pose directly and do not use projectionMatrix. The view matrix and
 * the field of view's slope are cached and refreshed when their inputs change. Enabled cameras sit
 * in one shared list, in the order they were enabled.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

TL_COMPONENT(Camera);

namespace {
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

/// Keeps a division by a depth of exactly 0 finite, on the side of the camera it came from.
float SafeDepth(float z) {
    constexpr float kTiny = 1e-6f;
    return std::abs(z) < kTiny ? (z < 0 ? -kTiny : kTiny) : z;
}

// A rectangle without height counts as square, which avoids dividing by zero.
float AspectOf(const Rect& pixels) { return pixels.height > 0 ? pixels.width / pixels.height : 1.0f; }
}  // namespace

void Camera::describe(Fields& fields) {
    fields.add("fieldOfView", fieldOfView);
    fields.add("nearClipPlane", nearClipPlane);
    fields.add("farClipPlane", farClipPlane);
    fields.add("orthographic", orthographic);
    fields.add("orthographicSize", orthographicSize);
    fields.add("viewport", viewport);
    fields.add("depth", depth);
    fields.add("backgroundColor", backgroundColor);
    fields.add("shadows", shadows);
    fields.add("fog", fog);
}

void Camera::onEnable() { Enabled().push_back(this); }
void Camera::onDisable() { std::erase(Enabled(), this); }

// The earliest enabled camera that draws to no texture wins; `depth` plays no part. Null when
// there is none.
Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (!c->targetTexture) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::all() { return Enabled(); }

// The viewport is a fraction of the target: x 0.5 and width 0.5 on a target 1920 wide give x 960
// and width 960.
Rect Camera::pixelRect() const {
    const float w = targetTexture ? static_cast<float>(targetTexture->width()) : Screen::size().x;
    const float h = targetTexture ? static_cast<float>(targetTexture->height()) : Screen::size().y;
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::aspect() const { return AspectOf(pixelRect()); }

mat4 Camera::worldToCameraMatrix() const { return view(); }

// The reference is to the cached matrix, which a later call overwrites once the transform's
// version has changed.
const mat4& Camera::view() const {
    const std::uint64_t pose = transform().version();
    if (pose == _viewPose) return _view;
    // Scale of the object does not stretch the view. The pose is a turn and a move, so its inverse is the opposite
    // turn after the opposite move.
    const quat back = glm::conjugate(transform().rotation());
    _view = glm::mat4_cast(back);
    // An unturned camera at (0, 0, -10) gets the move (0, 0, 10), so the world's origin lies at
    // depth 10.
    _view[3] = vec4(back * -transform().position(), 1);
    _viewPose = pose;
    return _view;
}

float Camera::tanHalfFieldOfView() const {
    // A field of view that is not a number is never equal to the one kept, and is worked out each time.
    if (fieldOfView != _slopeFieldOfView) {
        _slope = std::tan(glm::radians(fieldOfView) * 0.5f);
        _slopeFieldOfView = fieldOfView;
    }
    return _slope;
}

mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        // orthographicSize is half the height of the view, not all of it.
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

vec3 Camera::worldToViewportPoint(vec3 world) const { return worldToViewportPointIn(world, pixelRect()); }

vec3 Camera::worldToViewportPointIn(vec3 world, const Rect& pixels) const {
    const vec3 v = vec3(view() * vec4(world, 1));
    vec2 ndc;
    if (orthographic) {
        ndc = {v.x / (orthographicSize * AspectOf(pixels)), v.y / orthographicSize};
    } else {
        const float tanHalf = tanHalfFieldOfView();
        const float z = SafeDepth(v.z);
        // With a 90 degree field of view (slope 1) and aspect 2, a view point (5, 5, 10) gives
        // (0.25, 0.5), hence viewport (0.625, 0.75, 10).
        ndc = {v.x / (z * tanHalf * AspectOf(pixels)), v.y / (z * tanHalf)};
    }
    // The depth goes out unadjusted, so a negative z still tells that the point is behind the
    // camera, where x and y come out mirrored.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z};
}

vec3 Camera::viewportToWorldPoint(vec3 viewport) const {
    const vec2 ndc{viewport.x * 2 - 1, viewport.y * 2 - 1};
    vec3 v;
    if (orthographic) {
        v = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, viewport.z};
    } else {
        const float tanHalf = tanHalfFieldOfView();
        // viewport.z is depth along forward, not distance from the camera; at depth 0 every
        // viewport point falls on the camera's position.
        v = {ndc.x * viewport.z * tanHalf * aspect(), ndc.y * viewport.z * tanHalf, viewport.z};
    }
    return transform().position() + transform().rotation() * v;
}

vec3 Camera::viewportToScreenPoint(vec3 viewport) const { return ViewportToScreenPointIn(viewport, pixelRect()); }

vec3 Camera::ViewportToScreenPointIn(vec3 viewport, const Rect& pixels) {
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

vec3 Camera::screenToViewportPoint(vec3 screen) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

vec3 Camera::worldToScreenPoint(vec3 world) const {
    // Read once, so that both steps use the same rectangle.
    const Rect pixels = pixelRect();
    return ViewportToScreenPointIn(worldToViewportPointIn(world, pixels), pixels);
}
vec3 Camera::screenToWorldPoint(vec3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Ray Camera::viewportPointToRay(vec3 viewport) const {
    const vec3 nearPoint = viewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform().forward()};
    // Needs a nonzero nearClipPlane: at 0 the near point is the camera's position and leaves no
    // direction to normalize.
    return {nearPoint, glm::normalize(nearPoint - transform().position())};
}

Ray Camera::screenPointToRay(vec3 screen) const { return viewportPointToRay(screenToViewportPoint(screen)); }

}  // namespace engine
