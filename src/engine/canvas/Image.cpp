#include "engine/canvas/Image.h"

#include "engine/canvas/RectTransform.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

namespace engine {

TL_COMPONENT(Image);

void Image::describe(Fields& fields) {
    Graphic::describe(fields);
    fields.add("sprite", _sprite);
    fields.add("type", _type);
    fields.add("fillMethod", _fillMethod);
    fields.add("fillAmount", _fillAmount);
    fields.add("fillOrigin", _fillOrigin);
    fields.add("fillClockwise", _fillClockwise);
    fields.add("greyscale", _greyscale);
    fields.add("border", _border);
    fields.add("cornerCut", _style.cornerCut);
    fields.add("edge", _style.edgeWidth);
    fields.add("gradient", _style.gradient);
    fields.add("shadow", _shadow);
    fields.add("shadowOffset", _shadowOffset);
    fields.add("shadowColor", _shadowColor);
}

namespace {

std::vector<vec2> Corners(const Rect& r) {
    return {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
}

/// The points of a panel over `local` (its corner cut in the same units) that lie at least `insetPixels` inside
/// its edge, as the panel's program measures it in pixels: the lines of a rectangle with cut corners; none when
/// nothing is that far inside.
std::vector<HalfPlane> PanelCore(const Rect& local, float cornerCut, float px, float insetPixels) {
    const float inset = insetPixels / px;
    const vec2 centre = local.center();
    const vec2 half = vec2(local.width, local.height) / 2.0f - inset;
    if (half.x <= 0 || half.y <= 0) return {};
    std::vector<HalfPlane> lines{
        {{1, 0}, centre.x + half.x}, {{-1, 0}, half.x - centre.x}, {{0, 1}, centre.y + half.y}, {{0, -1}, half.y - centre.y}};
    if (cornerCut > 0) {
        // |x| + |y| within the cut corners, moved in by the inset measured across the cut.
        const float reach = local.width / 2 + local.height / 2 - cornerCut - inset * 1.41421356f;
        if (reach <= 0) return {};
        lines.push_back({{1, 1}, reach + centre.x + centre.y});
        lines.push_back({{-1, -1}, reach - centre.x - centre.y});
        lines.push_back({{1, -1}, reach + centre.x - centre.y});
        lines.push_back({{-1, 1}, reach - centre.x + centre.y});
    }
    return lines;
}

/// A line through a picture's pixels (x right, y up from its lower left corner), for the picture stretched over
/// `local`, in the element's own coordinates.
HalfPlane PictureLine(const Rect& local, vec2 pictureSize, vec2 normal, float limit) {
    const vec2 scale = pictureSize / glm::max(vec2(local.width, local.height), vec2(1e-6f));
    const vec2 n = normal * scale;
    return {n, limit + glm::dot(n, vec2(local.x, local.y))};
}

/// Below this many pixels, an opaque middle drawn on its own saves less than its extra draw costs.
constexpr float kCorePixels = 1500;

}  // namespace

void Image::populate(CanvasMesh& mesh, const DrawContext& context) {
    const Rect r = rectTransform().rect();
    if (r.width <= 0 || r.height <= 0) return;
    std::optional<SpriteRegion> sprite = context.sprites ? context.sprites->find(_sprite) : std::nullopt;
    const SpriteRegion white = context.sprites ? context.sprites->white() : SpriteRegion{};
    const vec4 color = drawnColor(context.alpha).toVec4();

    if (_shadow > 0 && _shadowColor.a > 0 && _type != ImageType::Filled) {
        const Rect shaped{r.x + _shadowOffset.x, r.y + _shadowOffset.y, r.width, r.height};
        const Rect area{shaped.x - _shadow, shaped.y - _shadow, shaped.width + 2 * _shadow, shaped.height + 2 * _shadow};
        Color c = _shadowColor;
        c.a *= context.alpha * _color.a;
        PanelStyle style = _style;
        style.softness = _shadow;
        const QuadMapper shadow{context, shaped, area, white.uv, c.toVec4(), VertexKind::Shadow, style};
        // Under an opaque panel only the shadow's rim shows.
        const float px = context.pixelScale();
        const std::vector<HalfPlane> hidden =
            sprite || color.a < 1 ? std::vector<HalfPlane>{} : PanelCore(r, _style.cornerCut, px, 1);
        // Elsewhere the shadow is its plain colour from a softness inside its shape's edge: that middle is drawn as
        // a plain fill, which costs a software rasteriser far less a pixel than the soft edge's program. A fill
        // of one colour without a gradient gives the same pixels.
        const float shadowInset = _shadow * px + 1;
        const std::vector<HalfPlane> solid = PanelCore(shaped, _style.cornerCut, px, shadowInset);
        const float solidPixels = (shaped.width * px - 2 * shadowInset) * (shaped.height * px - 2 * shadowInset);
        if (!hidden.empty()) {
            mesh.polygonAroundCore(shadow, Corners(area), hidden, nullptr, true);
        } else if (!solid.empty() && solidPixels >= kCorePixels) {
            QuadMapper middle = shadow;
            middle.kind = VertexKind::Fill;
            middle.style = {};
            mesh.polygonAroundCore(shadow, Corners(area), solid, &middle, true);
        } else {
            mesh.quad(shadow);
        }
    }

    QuadMapper mapper{context,
                      r,
                      r,
                      sprite ? sprite->uv : white.uv,
                      color,
                      sprite ? VertexKind::Sprite : VertexKind::Panel,
                      sprite ? PanelStyle{} : _style,
                      _greyscale};
    const SpriteRegion* picture = sprite ? &*sprite : nullptr;
    if (_type == ImageType::Filled)
        drawFilled(mesh, mapper, picture);
    else if (_type == ImageType::Sliced && sprite)
        drawSliced(mesh, mapper, sprite->size);
    else
        drawShape(mesh, mapper, Corners(r), picture);
}

void Image::drawShape(CanvasMesh& mesh, const QuadMapper& mapper, std::vector<vec2> points, const SpriteRegion* sprite) const {
    const float px = mapper.context.pixelScale();
    const bool opaque = mapper.color.a >= 1;
    const Rect& r = mapper.local;
    if (!sprite) {
        // The middle of a panel, away from its soft edge and its light rim, is its colour and gradient alone.
        const float edge = mapper.style.edgeWidth > 0 ? mapper.style.edgeWidth * px : 0;
        const float inset = edge + 1;
        const std::vector<HalfPlane> core = PanelCore(r, mapper.style.cornerCut, px, inset);
        if (core.empty() || (r.width * px - 2 * inset) * (r.height * px - 2 * inset) < kCorePixels)
            return mesh.polygon(mapper, points);
        QuadMapper fill = mapper;
        fill.kind = VertexKind::Fill;
        return mesh.polygonAroundCore(mapper, points, core, &fill, !opaque);
    }
    // A picture's clear margins are left out, and its opaque middle, when it is drawn opaque, needs no blending.
    const vec4 b = sprite->bounds, d = sprite->diagonals, o = sprite->opaque;
    if (b.x >= b.z || b.y >= b.w) return;
    const vec2 size = sprite->size;
    for (const HalfPlane& line :
         {PictureLine(r, size, {1, 0}, b.z), PictureLine(r, size, {-1, 0}, -b.x), PictureLine(r, size, {0, 1}, b.w),
          PictureLine(r, size, {0, -1}, -b.y), PictureLine(r, size, {1, 1}, d.y), PictureLine(r, size, {-1, -1}, -d.x),
          PictureLine(r, size, {1, -1}, d.w), PictureLine(r, size, {-1, 1}, -d.z)}) {
        points = Cut(points, line);
        if (points.size() < 3) return;
    }
    const vec2 texel = vec2(r.width, r.height) / glm::max(size, vec2(1)) * px;
    if (!opaque || (o.z - o.x) * (o.w - o.y) * texel.x * texel.y < kCorePixels) return mesh.polygon(mapper, points);
    const std::vector<HalfPlane> core{PictureLine(r, size, {1, 0}, o.z), PictureLine(r, size, {-1, 0}, -o.x),
                                      PictureLine(r, size, {0, 1}, o.w), PictureLine(r, size, {0, -1}, -o.y)};
    mesh.polygonAroundCore(mapper, points, core, &mapper, false);
}

void Image::drawFilled(CanvasMesh& mesh, const QuadMapper& full, const SpriteRegion* sprite) const {
    const float amount = Clamp01(_fillAmount);
    if (amount <= 0) return;
    const Rect r = full.local;
    if (_fillMethod != FillMethod::Radial360) {
        const int axis = _fillMethod == FillMethod::Horizontal ? 0 : 1;
        QuadMapper part = full;
        Rect& a = part.area;
        Rect& uv = part.uv;
        float& pos = axis == 0 ? a.x : a.y;
        float& extent = axis == 0 ? a.width : a.height;
        float& uvPos = axis == 0 ? uv.x : uv.y;
        float& uvExtent = axis == 0 ? uv.width : uv.height;
        if (_fillOrigin == 1) {
            pos += extent * (1 - amount);
            uvPos += uvExtent * (1 - amount);
        }
        extent *= amount;
        uvExtent *= amount;
        drawShape(mesh, part, Corners(a), sprite);
        return;
    }
    // A sweep around the centre: the outline follows the rectangle's border from the start angle.
    const vec2 c = r.center();
    const vec2 half(r.width / 2, r.height / 2);
    const float startAngles[] = {-90, 0, 90, 180};
    const float start = startAngles[((_fillOrigin % 4) + 4) % 4];
    const float sweep = 360 * amount * (_fillClockwise ? -1.0f : 1.0f);
    auto border = [&](float degrees) {
        const float a = glm::radians(degrees);
        const vec2 d(std::cos(a), std::sin(a));
        const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f,
                                 std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f);
        return c + d * t;
    };
    const float cornerAngle = glm::degrees(std::atan2(half.y, half.x));
    const float corners[] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
    // The rectangle's part within an angle of at most half a turn from its centre is convex: a sweep of more
    // is drawn as two such parts.
    auto part = [&](float from, float to) {
        std::vector<vec2> points{c, border(from)};
        std::vector<float> angles;
        for (int k = -2; k <= 2; ++k)
            for (float corner : corners) {
                const float a = corner + 360.0f * static_cast<float>(k);
                if (a > std::min(from, to) && a < std::max(from, to)) angles.push_back(a);
            }
        std::sort(angles.begin(), angles.end());
        if (to < from) std::reverse(angles.begin(), angles.end());
        for (float a : angles) points.push_back(border(a));
        points.push_back(border(to));
        drawShape(mesh, full, std::move(points), sprite);
    };
    if (std::abs(sweep) <= 180) {
        part(start, start + sweep);
    } else {
        part(start, start + sweep / 2);
        part(start + sweep / 2, start + sweep);
    }
}

void Image::drawSliced(CanvasMesh& mesh, QuadMapper mapper, vec2 spriteSize) const {
    const Rect r = mapper.local;
    const Rect uv = mapper.uv;
    // Borders never overlap when the rectangle is smaller than they are.
    const float shrinkX = std::min(1.0f, r.width / std::max(_border.x + _border.z, 1e-6f));
    const float shrinkY = std::min(1.0f, r.height / std::max(_border.y + _border.w, 1e-6f));
    const float xs[] = {r.x, r.x + _border.x * shrinkX, r.x + r.width - _border.z * shrinkX, r.x + r.width};
    const float ys[] = {r.y, r.y + _border.y * shrinkY, r.y + r.height - _border.w * shrinkY, r.y + r.height};
    const float us[] = {uv.x, uv.x + uv.width * _border.x / spriteSize.x, uv.x + uv.width * (1 - _border.z / spriteSize.x),
                        uv.x + uv.width};
    const float vs[] = {uv.y, uv.y + uv.height * _border.y / spriteSize.y, uv.y + uv.height * (1 - _border.w / spriteSize.y),
                        uv.y + uv.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            mapper.area = {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            mapper.uv = {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]};
            if (mapper.area.width > 0 && mapper.area.height > 0) mesh.quad(mapper);
        }
}

}  // namespace engine
