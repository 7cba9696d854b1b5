#include "engine/canvas/CanvasMesh.h"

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

void CanvasMesh::polygon(const QuadMapper& m, const std::vector<vec2>& points) {
    // The shader writes colour times alpha over what lies below: a clear shape changes no pixel. Raycast targets
    // and faded-out panels are often clear, and often as big as the screen.
    if (points.size() < 3 || m.color.a <= 0 || m.context.alpha <= 0) return;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (const vec2& p : points) vertices.push_back(m.at(p));
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

}  // namespace engine
