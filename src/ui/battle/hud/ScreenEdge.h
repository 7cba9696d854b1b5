#pragma once

#include "engine/core/Math.h"

namespace engine {
class Camera;
}

namespace ui {

/// Where a badge for a point in the scene goes: over the point while it is on screen, else held at the screen's
/// edge (5 % in), a point beside or behind the camera first mirrored in front of it at half its depth.
struct ScreenEdgePlacement {
    engine::vec3 viewport{0};  ///< x and y held to the edges; z the depth
    bool offScreen = false;
};

/// The capture-point indicators also push a point behind the camera to the nearer edges; the markers only hold
/// the point inside the edges.
ScreenEdgePlacement PlaceOnScreenEdge(const engine::Camera& camera, engine::vec3 world, bool pushBehindToEdges);
/// The same from the viewport point of the point already folded in front of the camera (FoldInFront), `pushToEdges`
/// set when the point itself is behind the camera and is to be pushed to the edges.
ScreenEdgePlacement HoldOnScreenEdge(engine::vec3 viewport, bool pushToEdges);

/// A badge of the given half size, in screen pixels, held at the screen's edge: when it would lie on `area` (the
/// minimap in the top left corner, say) it slides down the edge until it clears it.
engine::vec2 BelowArea(engine::Rect area, engine::vec2 badge, engine::vec2 halfSize);

/// The point mirrored in front of the camera at half its depth when it lies beside or behind it.
engine::vec3 FoldInFront(const engine::Camera& camera, engine::vec3 world);

}  // namespace ui
