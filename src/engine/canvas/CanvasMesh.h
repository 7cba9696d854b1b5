#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

class SpriteAtlas;
class FontLibrary;

/// How the canvas colours a vertex's shape; each kind has a program of its own. A fill is the inside of a kit panel,
/// away from its edges, where the panel is its colour and gradient alone: that is worked out at the corners.
enum class VertexKind { Sprite = 0, Glyph = 1, Panel = 2, Shadow = 3, Fill = 4 };
inline constexpr int kCanvasKinds = 5;

/// One vertex of the canvas. Everything a screen draws fits one vertex format and two atlases.
struct CanvasVertex {
    vec2 position;  ///< Screen pixels.
    vec2 uv;        ///< In the sprite atlas, or the glyph atlas for glyphs.
    vec4 color;     ///< A fill's colour has its gradient in it.
    vec4 shape;     ///< Offset from the panel's centre and its half size, in pixels.
    vec4 style;     ///< Corner cut, edge width, gradient (all pixels but the gradient), kind.
    vec4 extra;     ///< Greyscale (0 or 1), shadow softness in pixels.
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

/// The side of a line that a shape keeps: the points p with dot(normal, p) <= limit.
struct HalfPlane {
    vec2 normal;
    float limit;
};

/// The part of a convex polygon on the kept side of a line.
std::vector<vec2> Cut(const std::vector<vec2>& polygon, const HalfPlane& plane);

/// Triangles that one kind's program draws in one go, blended over what lies below or, where every pixel is opaque,
/// written over it.
struct CanvasBatch {
    VertexKind kind;
    bool blended;
    std::uint32_t firstIndex, indexCount;
};

/// The interface's triangles in batches. A shape joins the last batch of its kind unless it covers something drawn
/// after that batch: shapes that overlap keep their order, and the others are drawn in as few batches as that
/// allows, since each batch is a change of program.
class CanvasMesh {
public:
    std::vector<CanvasVertex> vertices;
    std::vector<std::uint32_t> indices;  ///< In the batches' order, once finished.
    std::vector<CanvasBatch> batches;

    void clear();
    /// Writes `indices` and `batches` from the shapes written since clear().
    void finish();
    /// A quad over `mapper.area`.
    void quad(const QuadMapper& mapper, bool blended = true);
    /// A convex polygon of local points, as a fan, cut to the context's mask. `blended` false writes its pixels
    /// as they are, for shapes that are opaque wherever they cover.
    void polygon(const QuadMapper& mapper, const std::vector<vec2>& points, bool blended = true);
    /// A convex polygon in two parts: what lies inside the convex `core` (the points on the kept side of each of its
    /// lines) is drawn by `coreMapper`, the rest by `mapper`, blended; nothing of the core when `coreMapper` is null.
    void polygonAroundCore(const QuadMapper& mapper, const std::vector<vec2>& points, const std::vector<HalfPlane>& core,
                           const QuadMapper* coreMapper, bool coreBlended);

private:
    struct Open {
        VertexKind kind;
        bool blended;
        vec4 bounds;  ///< Of every triangle in it, on the screen: min x, min y, max x, max y.
        std::vector<std::uint32_t> indices;
    };

    void emit(const QuadMapper& mapper, const std::vector<vec2>& points, bool blended);

    std::vector<Open> _open;  ///< The first `_openCount` are in use; the rest keep their room for the next frame.
    std::size_t _openCount = 0;
};

}  // namespace engine
