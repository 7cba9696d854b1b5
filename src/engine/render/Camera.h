#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Ray.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

class RenderTexture;

/// Looks at the scene from its object: +z is where it looks, +y is up on the picture. Projections work without a
/// window. Viewport points run from (0, 0) at the lower left to (1, 1); screen points are pixels from the lower
/// left. In every projection z is the depth in scene units along the view, negative behind the camera; nothing is
/// clipped, and the way back accepts any depth.
class Camera final : public Component {
public:
    TL_OWN_FRAME_STEPS(Camera)

    enum class Clear { Sky, Color, DepthOnly };

    void describe(Fields& fields) override;

    float fieldOfView = 60;  ///< Vertical, degrees.
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    bool orthographic = false;
    float orthographicSize = 50;  ///< Half the height of the view in scene units.
    Rect viewport{0, 0, 1, 1};    ///< The part of the target drawn into, in viewport units.
    float depth = 0;              ///< Cameras draw in order of depth, lowest first.
    Clear clear = Clear::Sky;
    Color backgroundColor{0.2f, 0.25f, 0.3f, 1};
    std::uint32_t cullingMask = 0xFFFFFFFFu;  ///< Layers it draws, one bit a layer.
    bool shadows = true;
    bool fog = true;
    /// Draws into this picture instead of the window.
    std::shared_ptr<RenderTexture> targetTexture;

    /// The first enabled camera that draws to the window, in order of enabling; null when there is none.
    static Camera* main();
    /// Every enabled camera, in order of enabling.
    static const std::vector<Camera*>& all();

    /// The part of the window (or the target texture) in pixels.
    Rect pixelRect() const;
    float aspect() const;

    mat4 worldToCameraMatrix() const;
    mat4 projectionMatrix() const;

    vec3 worldToViewportPoint(vec3 world) const;
    vec3 worldToScreenPoint(vec3 world) const;
    vec3 viewportToWorldPoint(vec3 viewport) const;
    vec3 screenToWorldPoint(vec3 screen) const;
    vec3 viewportToScreenPoint(vec3 viewport) const;
    vec3 screenToViewportPoint(vec3 screen) const;
    /// From the near plane through the point, away from the camera.
    Ray viewportPointToRay(vec3 viewport) const;
    Ray screenPointToRay(vec3 screen) const;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    /// The world-to-camera matrix and the slope of the field of view as last worked out, found again only when the
    /// camera or an ancestor moved or the field of view changed: many elements of the battle screen follow points
    /// of the scene, each in each frame, through a camera that moves once a frame.
    const mat4& view() const;
    float tanHalfFieldOfView() const;
    vec3 worldToViewportPointIn(vec3 world, const Rect& pixels) const;
    static vec3 ViewportToScreenPointIn(vec3 viewport, const Rect& pixels);

    mutable std::uint64_t _viewPose = 0;  ///< The transform's version that `_view` was worked out for; 0 for none.
    mutable mat4 _view{1};
    mutable float _slopeFieldOfView = std::numeric_limits<float>::quiet_NaN();  ///< What `_slope` is of.
    mutable float _slope = 0;
};

}  // namespace engine
