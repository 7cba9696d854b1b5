/*
 * Turns a world position into a viewport position for a badge and tells whether it had to be
 * moved. PlaceOnScreenEdge folds the point in front of the camera, projects it and passes it to
 * HoldOnScreenEdge. BelowArea works separately, in screen pixels.
 */
#include "ui/battle/hud/ScreenEdge.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace ui {

namespace {
constexpr float kEdge = 0.05f;
}

engine::vec3 FoldInFront(const engine::Camera& camera, engine::vec3 world) {
    const engine::vec3 eye = camera.transform().position();
    const engine::vec3 forward = camera.transform().forward();
    const engine::vec3 d = world - eye;
    const float length = glm::length(d);
    if (length <= 0 || glm::dot(forward, d / length) > 0) return world;
    // Taking away 1.5 times the forward part turns a depth of -4 into 2 and keeps the sideways
    // offset.
    return eye + d - 1.5f * glm::dot(forward, d) * forward;
}

engine::vec2 BelowArea(engine::Rect area, engine::vec2 badge, engine::vec2 halfSize) {
    const bool overlaps = badge.x + halfSize.x > area.x && badge.x - halfSize.x < area.x + area.width &&
                          badge.y + halfSize.y > area.y && badge.y - halfSize.y < area.y + area.height;
    // Screen y grows upward, so the badge's top edge meets the area's bottom edge.
    if (overlaps) badge.y = area.y - halfSize.y;
    return badge;
}

ScreenEdgePlacement PlaceOnScreenEdge(const engine::Camera& camera, engine::vec3 world, bool pushBehindToEdges) {
    const engine::vec3 folded = FoldInFront(camera, world);
    if (!pushBehindToEdges) return HoldOnScreenEdge(camera.worldToViewportPoint(folded), false);
    // A point in front of the camera is its own fold: it is projected once.
    const engine::vec3 seen = camera.worldToViewportPoint(world);
    return HoldOnScreenEdge(folded == world ? seen : camera.worldToViewportPoint(folded), seen.z < 0);
}

ScreenEdgePlacement HoldOnScreenEdge(engine::vec3 viewport, bool push) {
    ScreenEdgePlacement placed;
    for (int axis = 0; axis < 2; ++axis) {
        float& c = viewport[axis];
        const float before = c;
        // With push both axes go to an edge: 0.5 becomes 0.05 and 0.6 becomes 0.95.
        if (c < kEdge || (push && c <= 0.5f))
            c = kEdge;
        else if (c >= 1 - kEdge || push)
            c = 1 - kEdge;
        if (c != before) placed.offScreen = true;
    }
    placed.viewport = viewport;
    return placed;
}

}  // namespace ui
