#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/core/Enum.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

struct SpriteRegion;

enum class ImageType { Simple, Sliced, Filled };
constexpr auto EnumTable(ImageType) {
    return std::array{std::pair{ImageType::Simple, "Simple"}, std::pair{ImageType::Sliced, "Sliced"},
                      std::pair{ImageType::Filled, "Filled"}};
}

enum class FillMethod { Horizontal, Vertical, Radial360 };
constexpr auto EnumTable(FillMethod) {
    return std::array{std::pair{FillMethod::Horizontal, "Horizontal"}, std::pair{FillMethod::Vertical, "Vertical"},
                      std::pair{FillMethod::Radial360, "Radial360"}};
}

/// A picture or, without one, a panel of the kit: cut corners, a slight vertical gradient, a thin light edge and
/// a soft shadow. Sliced pictures keep their borders; filled ones show a share (0 to 1) horizontally, vertically or
/// as a clock hand sweeps.
class Image final : public Graphic {
public:
    TL_OWN_FRAME_STEPS(Image)

    void describe(Fields& fields) override;

    const std::string& sprite() const { return _sprite; }
    void setSprite(std::string path) { _sprite = std::move(path); }
    ImageType type() const { return _type; }
    void setType(ImageType type) { _type = type; }
    FillMethod fillMethod() const { return _fillMethod; }
    void setFillMethod(FillMethod method) { _fillMethod = method; }
    /// 0 to 1; values outside are clamped.
    float fillAmount() const { return _fillAmount; }
    void setFillAmount(float amount) { _fillAmount = Clamp01(amount); }
    /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    void setFillOrigin(int origin) { _fillOrigin = origin; }
    void setFillClockwise(bool clockwise) { _fillClockwise = clockwise; }
    bool greyscale() const { return _greyscale; }
    void setGreyscale(bool greyscale) { _greyscale = greyscale; }
    /// Borders of a sliced picture in its pixels: left, bottom, right, top.
    void setBorder(vec4 border) { _border = border; }
    void setPanelStyle(const PanelStyle& style) { _style = style; }
    void setShadow(float softness, vec2 offset, Color color) {
        _shadow = softness;
        _shadowOffset = offset;
        _shadowColor = color;
    }

    void populate(CanvasMesh& mesh, const DrawContext& context) override;

private:
    /// A convex part of the image: a panel, or the picture `sprite` stretched over the whole rectangle.
    void drawShape(CanvasMesh& mesh, const QuadMapper& mapper, std::vector<vec2> points, const SpriteRegion* sprite) const;
    void drawFilled(CanvasMesh& mesh, const QuadMapper& mapper, const SpriteRegion* sprite) const;
    void drawSliced(CanvasMesh& mesh, QuadMapper mapper, vec2 spriteSize) const;

    std::string _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    float _fillAmount = 1;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    bool _greyscale = false;
    vec4 _border{0};
    PanelStyle _style;
    float _shadow = 0;
    vec2 _shadowOffset{0, -4};
    Color _shadowColor{0, 0, 0, 0.5f};
};

}  // namespace engine
