#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class SpriteAtlas;
class FontLibrary;

/// How the canvas shader colours a vertex.
enum class VertexKind { Sprite = 0, Glyph = 1, Panel = 2, Shadow = 3 };

/// One vertex of the canvas batch. Everything a screen draws fits one vertex format and two atlases, so that most
/// screens are a single draw call.
struct CanvasVertex {
    vec2 position;  ///< Screen pixels.
    vec2 uv;        ///< In the sprite atlas, or the glyph atlas for glyphs.
    vec4 color;
    vec4 shape;  ///< Offset from the panel's centre and its half size, in pixels.
    vec4 style;  ///< Corner cut, edge width, gradient (all pixels but the gradient), kind.
    vec4 clip;   ///< The mask's screen rectangle: min x, min y, max x, max y.
    vec4 extra;  ///< Greyscale (0 or 1), shadow softness in pixels.
};

/// The look of a panel drawn without a sprite, in canvas units.
struct PanelStyle {
    float cornerCut = 0;
    float edgeWidth = 0;
    float gradient = 0;
    float softness = 0;
};

/// What a graphic needs to know to write its vertices.
struct DrawContext {
    mat4 toScreen{1};
    float alpha = 1;
    vec4 clip{-1e9f, -1e9f, 1e9f, 1e9f};
    float canvasScale = 1;
    SpriteAtlas* sprites = nullptr;
    FontLibrary* fonts = nullptr;

    /// Pixels per local unit along the element's own axes.
    float pixelScale() const { return glm::length(vec2(toScreen[0])); }
};

/// Maps points of one rectangle to vertices: position by the context's matrix, texture coordinates linearly.
struct QuadMapper {
    const DrawContext& context;
    Rect local;  ///< The whole graphic: the panel shape is measured on it.
    Rect area;   ///< The part being drawn, to which `uv` belongs.
    Rect uv;
    vec4 color;
    VertexKind kind = VertexKind::Sprite;
    PanelStyle style;
    bool greyscale = false;

    CanvasVertex at(vec2 point) const;
};

class CanvasMesh {
public:
    std::vector<CanvasVertex> vertices;
    std::vector<std::uint32_t> indices;

    void clear() {
        vertices.clear();
        indices.clear();
    }
    /// A quad over `mapper.area`.
    void quad(const QuadMapper& mapper);
    /// A convex polygon of local points, as a fan, cut to the context's mask.
    void polygon(const QuadMapper& mapper, const std::vector<vec2>& points);

private:
    void emit(const QuadMapper& mapper, const std::vector<vec2>& points);
};

}  // namespace engine
