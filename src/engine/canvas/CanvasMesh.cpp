#include "engine/canvas/CanvasMesh.h"

#include <cmath>

namespace engine {

CanvasVertex QuadMapper::at(vec2 point) const {
    CanvasVertex v{};
    v.position = vec2(context.toScreen * vec4(point, 0, 1));
    const vec2 f = (point - vec2(area.x, area.y)) / glm::max(vec2(area.width, area.height), vec2(1e-6f));
    v.uv = vec2(uv.x + f.x * uv.width, uv.y + f.y * uv.height);
    v.color = color;
    const float px = context.pixelScale();
    const vec2 half(local.width / 2, local.height / 2);
    v.shape = vec4((point - local.center()) * px, half * px);
    v.style = vec4(style.cornerCut * px, style.edgeWidth * px, style.gradient, static_cast<float>(kind));
    v.clip = context.clip;
    v.extra = vec4(greyscale ? 1.0f : 0.0f, style.softness * px, 0, 0);
    return v;
}

void CanvasMesh::quad(const QuadMapper& m) {
    const Rect& a = m.area;
    polygon(m, {{a.x, a.y}, {a.x, a.y + a.height}, {a.x + a.width, a.y + a.height}, {a.x + a.width, a.y}});
}

namespace {

/// The part of a convex polygon on the inner side of one edge of a rectangle: `axis` 0 is x, 1 is y; `sign` +1
/// keeps what lies above `limit`, -1 what lies below it.
std::vector<vec2> ClipAgainst(const std::vector<vec2>& polygon, int axis, float sign, float limit) {
    std::vector<vec2> kept;
    kept.reserve(polygon.size() + 1);
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float da = (a[axis] - limit) * sign, db = (b[axis] - limit) * sign;
        if (da >= 0) kept.push_back(a);
        if ((da >= 0) != (db >= 0)) kept.push_back(a + (b - a) * (da / (da - db)));
    }
    return kept;
}

}  // namespace

void CanvasMesh::polygon(const QuadMapper& m, const std::vector<vec2>& points) {
    // The shader writes colour times alpha over what lies below: a clear shape changes no pixel. Raycast targets
    // and faded-out panels are often clear, and often as big as the screen.
    if (points.size() < 3 || m.color.a <= 0 || m.context.alpha <= 0) return;
    // A mask hides what lies outside its rectangle pixel by pixel, but every pixel of the shape is still shaded:
    // a map scrolled inside a small window costs as much as its whole area. Cut the shape down to the mask first
    // (a pixel wider, so that the shader's own test still decides the edge pixels), and leave out what it hides.
    const mat4& toScreen = m.context.toScreen;
    std::vector<vec2> screen;
    screen.reserve(points.size());
    vec2 low(1e30f), high(-1e30f);
    for (const vec2& p : points) {
        screen.emplace_back(toScreen * vec4(p, 0, 1));
        low = glm::min(low, screen.back());
        high = glm::max(high, screen.back());
    }
    const vec4 clip = m.context.clip + vec4(-1, -1, 1, 1);
    if (high.x < clip.x || high.y < clip.y || low.x > clip.z || low.y > clip.w) return;
    const glm::mat2 linear{vec2(toScreen[0]), vec2(toScreen[1])};
    const bool inside = low.x >= clip.x && low.y >= clip.y && high.x <= clip.z && high.y <= clip.w;
    if (inside || std::abs(glm::determinant(linear)) < 1e-9f) return emit(m, points);
    for (int axis = 0; axis < 2; ++axis) {
        screen = ClipAgainst(screen, axis, 1, clip[axis]);
        screen = ClipAgainst(screen, axis, -1, clip[axis + 2]);
    }
    if (screen.size() < 3) return;
    // Back to the shape's own coordinates, in which everything a vertex carries is measured.
    const glm::mat2 toLocal = glm::inverse(linear);
    const vec2 origin(toScreen[3]);
    for (vec2& p : screen) p = toLocal * (p - origin);
    emit(m, screen);
}

void CanvasMesh::emit(const QuadMapper& m, const std::vector<vec2>& points) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const vec2& p : points) vertices.push_back(m.at(p));
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

}  // namespace engine
