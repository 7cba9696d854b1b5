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

Camera* Camera::main() {
    for (Camera* c : Enabled())
        if (!c->targetTexture) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::all() { return Enabled(); }

Rect Camera::pixelRect() const {
    const float w = targetTexture ? static_cast<float>(targetTexture->width()) : Screen::size().x;
    const float h = targetTexture ? static_cast<float>(targetTexture->height()) : Screen::size().y;
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}

mat4 Camera::worldToCameraMatrix() const {
    // Scale of the object does not stretch the view. The pose is a turn and a move, so its inverse is the opposite
    // turn after the opposite move.
    const quat back = glm::conjugate(transform().rotation());
    mat4 view = glm::mat4_cast(back);
    view[3] = vec4(back * -transform().position(), 1);
    return view;
}

mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = orthographicSize, w = orthographicSize * aspect();
        return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

vec3 Camera::worldToViewportPoint(vec3 world) const {
    const vec3 v = vec3(worldToCameraMatrix() * vec4(world, 1));
    vec2 ndc;
    if (orthographic) {
        ndc = {v.x / (orthographicSize * aspect()), v.y / orthographicSize};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        const float z = SafeDepth(v.z);
        ndc = {v.x / (z * tanHalf * aspect()), v.y / (z * tanHalf)};
    }
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, v.z};
}

vec3 Camera::viewportToWorldPoint(vec3 viewport) const {
    const vec2 ndc{viewport.x * 2 - 1, viewport.y * 2 - 1};
    vec3 v;
    if (orthographic) {
        v = {ndc.x * orthographicSize * aspect(), ndc.y * orthographicSize, viewport.z};
    } else {
        const float tanHalf = std::tan(glm::radians(fieldOfView) * 0.5f);
        v = {ndc.x * viewport.z * tanHalf * aspect(), ndc.y * viewport.z * tanHalf, viewport.z};
    }
    return transform().position() + transform().rotation() * v;
}

vec3 Camera::viewportToScreenPoint(vec3 viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

vec3 Camera::screenToViewportPoint(vec3 screen) const {
    const Rect r = pixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

vec3 Camera::worldToScreenPoint(vec3 world) const { return viewportToScreenPoint(worldToViewportPoint(world)); }
vec3 Camera::screenToWorldPoint(vec3 screen) const { return viewportToWorldPoint(screenToViewportPoint(screen)); }

Ray Camera::viewportPointToRay(vec3 viewport) const {
    const vec3 nearPoint = viewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return {nearPoint, transform().forward()};
    return {nearPoint, glm::normalize(nearPoint - transform().position())};
}

Ray Camera::screenPointToRay(vec3 screen) const { return viewportPointToRay(screenToViewportPoint(screen)); }

}  // namespace engine
