#include "engine/canvas/CanvasMesh.h"

#include <cmath>
#include <utility>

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
    v.extra = vec4(greyscale ? 1.0f : 0.0f, style.softness * px, 0, 0);
    if (kind == VertexKind::Fill) {
        // The panel's gradient runs straight up its height, so it is the same worked out here and spread between
        // the corners as worked out at every pixel.
        const float height = glm::clamp(v.shape.y / std::max(v.shape.w, 1.0f), -1.0f, 1.0f);
        vec3 rgb = vec3(color) * (1.0f + style.gradient * height * 0.5f);
        if (greyscale) rgb = vec3(glm::dot(rgb, vec3(0.299f, 0.587f, 0.114f)));
        v.color = vec4(rgb, color.a);
    }
    return v;
}

void CanvasMesh::quad(const QuadMapper& m, bool blended) {
    const Rect& a = m.area;
    polygon(m, {{a.x, a.y}, {a.x, a.y + a.height}, {a.x + a.width, a.y + a.height}, {a.x + a.width, a.y}}, blended);
}

namespace {

/// A convex polygon cut by a line into the part on its kept side and the rest. A point on the line goes to both,
/// and both take the same points where the edges cross it, so the two parts meet without a gap.
std::pair<std::vector<vec2>, std::vector<vec2>> Split(const std::vector<vec2>& polygon, const HalfPlane& plane) {
    std::pair<std::vector<vec2>, std::vector<vec2>> parts;
    auto& [kept, rest] = parts;
    kept.reserve(polygon.size() + 1);
    rest.reserve(polygon.size() + 1);
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const vec2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float da = plane.limit - glm::dot(plane.normal, a), db = plane.limit - glm::dot(plane.normal, b);
        if (da >= 0) kept.push_back(a);
        if (da <= 0) rest.push_back(a);
        if ((da > 0 && db < 0) || (da < 0 && db > 0)) {
            const vec2 crossing = a + (b - a) * (da / (da - db));
            kept.push_back(crossing);
            rest.push_back(crossing);
        }
    }
    return parts;
}

}  // namespace

std::vector<vec2> Cut(const std::vector<vec2>& polygon, const HalfPlane& plane) { return Split(polygon, plane).first; }

void CanvasMesh::polygon(const QuadMapper& m, const std::vector<vec2>& points, bool blended) {
    // Colour times alpha goes over what lies below: a clear shape changes no pixel. Raycast targets and faded-out
    // panels are often clear, and often as big as the screen.
    if (points.size() < 3 || m.color.a <= 0 || m.context.alpha <= 0) return;
    // A mask hides what lies outside its rectangle. Every pixel of a shape costs as much to shade whether it shows
    // or not, and a map scrolled inside a small window is far larger than its window: the shape is cut to the mask
    // here, and what the mask hides is never drawn.
    const mat4& toScreen = m.context.toScreen;
    std::vector<vec2> screen;
    screen.reserve(points.size());
    vec2 low(1e30f), high(-1e30f);
    for (const vec2& p : points) {
        screen.emplace_back(toScreen * vec4(p, 0, 1));
        low = glm::min(low, screen.back());
        high = glm::max(high, screen.back());
    }
    const vec4& clip = m.context.clip;
    if (high.x <= clip.x || high.y <= clip.y || low.x >= clip.z || low.y >= clip.w) return;
    const glm::mat2 linear{vec2(toScreen[0]), vec2(toScreen[1])};
    const bool inside = low.x >= clip.x && low.y >= clip.y && high.x <= clip.z && high.y <= clip.w;
    if (inside) return emit(m, points, blended);
    // A shape flattened to a line covers no pixel.
    if (std::abs(glm::determinant(linear)) < 1e-9f) return;
    for (int axis = 0; axis < 2; ++axis) {
        const vec2 along(axis == 0 ? 1 : 0, axis == 1 ? 1 : 0);
        screen = Cut(screen, {-along, -clip[axis]});
        screen = Cut(screen, {along, clip[axis + 2]});
    }
    if (screen.size() < 3) return;
    // Back to the shape's own coordinates, in which everything a vertex carries is measured.
    const glm::mat2 toLocal = glm::inverse(linear);
    const vec2 origin(toScreen[3]);
    for (vec2& p : screen) p = toLocal * (p - origin);
    emit(m, screen, blended);
}

void CanvasMesh::polygonAroundCore(const QuadMapper& m, const std::vector<vec2>& points, const std::vector<HalfPlane>& core,
                                   const QuadMapper* coreMapper, bool coreBlended) {
    // Each line of the core cuts off one piece of the rim; what stays inside every line is the core.
    std::vector<vec2> rest = points;
    for (const HalfPlane& line : core) {
        if (rest.size() < 3) break;
        auto [kept, outside] = Split(rest, line);
        if (outside.size() >= 3) polygon(m, outside);
        rest = std::move(kept);
    }
    if (coreMapper && rest.size() >= 3) polygon(*coreMapper, rest, coreBlended);
}

void CanvasMesh::clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
    for (std::size_t i = 0; i < _openCount; ++i) _open[i].indices.clear();
    _openCount = 0;
}

void CanvasMesh::emit(const QuadMapper& m, const std::vector<vec2>& points, bool blended) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    vec4 bounds(1e30f, 1e30f, -1e30f, -1e30f);
    for (const vec2& p : points) {
        vertices.push_back(m.at(p));
        const vec2 at = vertices.back().position;
        bounds = vec4(glm::min(vec2(bounds), at), glm::max(vec2(bounds.z, bounds.w), at));
    }
    // The last batch of this kind, if nothing drawn after it meets this shape (shapes that only touch count too).
    std::size_t target = _openCount;
    for (std::size_t i = _openCount; i-- > 0;) {
        const Open& open = _open[i];
        if (open.kind == m.kind && open.blended == blended) {
            target = i;
            break;
        }
        if (open.bounds.x <= bounds.z && bounds.x <= open.bounds.z && open.bounds.y <= bounds.w && bounds.y <= open.bounds.w)
            break;
    }
    if (target == _openCount) {
        if (_open.size() == _openCount) _open.emplace_back();
        Open& open = _open[_openCount++];
        open.kind = m.kind;
        open.blended = blended;
        open.bounds = bounds;
    }
    Open& open = _open[target];
    open.bounds =
        vec4(glm::min(vec2(open.bounds), vec2(bounds)), glm::max(vec2(open.bounds.z, open.bounds.w), vec2(bounds.z, bounds.w)));
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        open.indices.push_back(base);
        open.indices.push_back(base + i);
        open.indices.push_back(base + i + 1);
    }
}

void CanvasMesh::finish() {
    indices.clear();
    batches.clear();
    for (std::size_t i = 0; i < _openCount; ++i) {
        const Open& open = _open[i];
        batches.push_back({open.kind, open.blended, static_cast<std::uint32_t>(indices.size()),
                           static_cast<std::uint32_t>(open.indices.size())});
        indices.insert(indices.end(), open.indices.begin(), open.indices.end());
    }
}

}  // namespace engine
