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

void Image::populate(CanvasMesh& mesh, const DrawContext& context) {
    const Rect r = rectTransform().rect();
    if (r.width <= 0 || r.height <= 0) return;
    std::optional<SpriteRegion> sprite = context.sprites ? context.sprites->find(_sprite) : std::nullopt;
    const SpriteRegion white = context.sprites ? context.sprites->white() : SpriteRegion{};

    if (_shadow > 0 && _shadowColor.a > 0 && _type != ImageType::Filled) {
        const Rect shaped{r.x + _shadowOffset.x, r.y + _shadowOffset.y, r.width, r.height};
        const Rect area{shaped.x - _shadow, shaped.y - _shadow, shaped.width + 2 * _shadow, shaped.height + 2 * _shadow};
        Color c = _shadowColor;
        c.a *= context.alpha * _color.a;
        PanelStyle style = _style;
        style.softness = _shadow;
        mesh.quad({context, shaped, area, white.uv, c.toVec4(), VertexKind::Shadow, style});
    }

    QuadMapper mapper{context,
                      r,
                      r,
                      sprite ? sprite->uv : white.uv,
                      drawnColor(context.alpha).toVec4(),
                      sprite ? VertexKind::Sprite : VertexKind::Panel,
                      sprite ? PanelStyle{} : _style,
                      _greyscale};
    if (_type == ImageType::Filled)
        drawFilled(mesh, mapper);
    else if (_type == ImageType::Sliced && sprite)
        drawSliced(mesh, mapper, sprite->size);
    else
        mesh.quad(mapper);
}

void Image::drawFilled(CanvasMesh& mesh, const QuadMapper& full) const {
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
        mesh.quad(part);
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
    std::vector<vec2> points{c, border(start)};
    const float cornerAngle = glm::degrees(std::atan2(half.y, half.x));
    const float corners[] = {cornerAngle, 180 - cornerAngle, 180 + cornerAngle, 360 - cornerAngle};
    std::vector<float> angles;
    for (int k = -2; k <= 2; ++k)
        for (float corner : corners) {
            const float a = corner + 360.0f * static_cast<float>(k);
            const float from = std::min(start, start + sweep), to = std::max(start, start + sweep);
            if (a > from && a < to) angles.push_back(a);
        }
    std::sort(angles.begin(), angles.end());
    if (sweep < 0) std::reverse(angles.begin(), angles.end());
    for (float a : angles) points.push_back(border(a));
    points.push_back(border(start + sweep));
    mesh.polygon(full, points);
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
