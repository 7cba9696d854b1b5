/*
 * Lays text out into a cached block and turns its glyphs into quads. The setters only store
 * values; layout() compares them with the key of the last block and rebuilds when something
 * differs. populate() then places that block in the rectangle, which is where alignment, state
 * tint and alpha come in, so changing those needs no new layout. Sizes are in canvas units until
 * populate() works out the pixel scale.
 */
#include "engine/canvas/Label.h"

#include "engine/canvas/RectTransform.h"
#include "engine/core/TypeRegistry.h"

#include <cmath>

namespace engine {

TL_COMPONENT(Label);

namespace {
// Allowance for float rounding, so that text measured a hair over its box does not shrink.
constexpr float kFitSlack = 0.01f;
}

void Label::describe(Fields& fields) {
    Graphic::describe(fields);
    fields.add("text", _text);
    fields.add("fontSize", _fontSize);
    fields.add("bold", _bold);
    fields.add("alignment", _alignment);
    fields.add("richText", _richText);
    fields.add("wrap", _wrap);
    fields.add("shrinkToFit", _shrink);
    fields.add("minFontSize", _minSize);
    fields.add("capitals", _capitals);
    fields.add("lineSpacing", _lineSpacing);
}

void Label::setText(std::string text) { _text = std::move(text); }
void Label::setFontSize(float size) { _fontSize = size; }
void Label::setBold(bool bold) { _bold = bold; }
void Label::setRichText(bool rich) { _richText = rich; }
void Label::setWrap(bool wrap) { _wrap = wrap; }
void Label::setCapitals(bool capitals) { _capitals = capitals; }
void Label::setLineSpacing(float spacing) { _lineSpacing = spacing; }
void Label::setShrinkToFit(bool shrink, float minSize) {
    _shrink = shrink;
    _minSize = minSize;
}

// The size is a parameter because layout() tries several and the preferred sizes use the full one.
// A wrapWidth of 0 stands for no wrapping.
TextSettings Label::settings(float size, float wrapWidth) const {
    TextSettings s;
    s.text = _text;
    s.fontSize = size;
    s.color = _color;
    s.bold = _bold;
    s.richText = _richText;
    s.capitals = _capitals;
    s.wrapWidth = wrapWidth;
    s.lineSpacing = _lineSpacing;
    return s;
}

// The returned reference points into the cache, so it holds only until a later call rebuilds the
// block. Anything new that affects the layout must also go into the key, or the old block keeps
// being shown.
const TextBlock& Label::layout() {
    const vec2 box = RectOf(gameObject()) ? rectTransform().size() : vec2(0);
    // At least 1 when wrapping, because 0 would turn wrapping off for a box with no width.
    const float wrapWidth = _wrap ? std::max(box.x, 1.0f) : 0.0f;
    CacheKey key{_text, _fontSize, box, _bold, _richText, _wrap, _shrink, _capitals, _minSize, _lineSpacing, _color};
    if (_block && _cacheKey == key) return *_block;
    auto fits = [&](const TextBlock& b) { return b.size.x <= box.x + kFitSlack && b.size.y <= box.y + kFitSlack; };
    _shownSize = _fontSize;
    auto block = std::make_unique<TextBlock>(LayOutText(settings(_fontSize, wrapWidth)));
    if (_shrink && !fits(*block)) {
        // The largest whole size that fits, found by halving; the smallest allowed when none does.
        int lo = static_cast<int>(std::ceil(std::min(_minSize, _fontSize))), hi = static_cast<int>(std::floor(_fontSize)) - 1;
        // The smallest size is laid out first, so there is a block to show even if no size fits.
        auto best = std::make_unique<TextBlock>(LayOutText(settings(static_cast<float>(lo), wrapWidth)));
        _shownSize = static_cast<float>(lo);
        while (lo < hi) {
            // Rounds up so that the range always shrinks: with lo 15 and hi 16, rounding down
            // would give 15 again and never end. From 10 to 19 it tries 15; if that fits, 17 is
            // next.
            const int mid = (lo + hi + 1) / 2;
            auto candidate = std::make_unique<TextBlock>(LayOutText(settings(static_cast<float>(mid), wrapWidth)));
            if (fits(*candidate)) {
                lo = mid;
                best = std::move(candidate);
                _shownSize = static_cast<float>(mid);
            } else {
                hi = mid - 1;
            }
        }
        block = std::move(best);
    }
    _block = std::move(block);
    _cacheKey = key;
    return *_block;
}

std::string Label::shownText() { return ToUtf8(layout().plain); }

float Label::shownFontSize() {
    // Called for its side effect: _shownSize is current only after a layout.
    layout();
    return _shownSize;
}

// Measured at the full font size without wrapping, so neither the box nor shrinking affects the
// answer.
float Label::preferredWidth() { return LayOutText(settings(_fontSize, 0)).size.x; }

float Label::preferredHeight() {
    const float width = RectOf(gameObject()) ? rectTransform().size().x : 0.0f;
    return LayOutText(settings(_fontSize, _wrap ? std::max(width, 1.0f) : 0.0f)).size.y;
}

void Label::populate(CanvasMesh& mesh, const DrawContext& context) {
    const TextBlock& block = layout();
    const Rect r = rectTransform().rect();
    const int align = _alignment;
    const int horizontal = align & 7;
    const int vertical = align & (TextAlign::Top | TextAlign::Middle | TextAlign::Bottom);
    // Y grows upwards and lines hang down from blockTop. In a rectangle from 0 to 40, a
    // middle-aligned block 20 high has its top at 30.
    const float blockTop = vertical == TextAlign::Middle   ? r.y + r.height / 2 + block.size.y / 2
                           : vertical == TextAlign::Bottom ? r.y + block.size.y
                                                           : r.y + r.height;
    const float px = context.pixelScale();
    // Glyphs are rasterised for the canvas's scale; an element being scaled by a tween reuses them.
    const float rasterScale = std::abs(px - context.canvasScale) < 0.01f * context.canvasScale ? px : context.canvasScale;
    // Snapping needs glyphs rasterised at the very scale they are drawn at, and an x axis that
    // stays level on screen. At canvas scale 2, a px of 2.01 is near enough to snap; 2.4 reuses
    // the glyphs of scale 2 and moves freely.
    const bool snap = rasterScale == px && std::abs(context.toScreen[0][1]) < 1e-4f;
    for (const TextLine& line : block.lines) {
        const float left = horizontal == TextAlign::Center  ? r.x + (r.width - line.width) / 2
                           : horizontal == TextAlign::Right ? r.x + r.width - line.width
                                                            : r.x;
        for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g) {
            const PlacedGlyph& glyph = block.glyphs[g];
            const int pixelSize = static_cast<int>(std::lround(glyph.size * rasterScale));
            const auto image = context.fonts ? context.fonts->glyph(glyph.face, glyph.index, pixelSize) : std::nullopt;
            if (!image) continue;
            vec2 origin(left + glyph.pen.x, blockTop - glyph.pen.y);
            if (snap) {
                // Whole pixels keep the glyphs as sharp as FreeType drew them.
                const vec2 screen = vec2(context.toScreen * vec4(origin, 0, 1));
                // The offset is in pixels, so it is divided back into canvas units: at px 2, a
                // move from 10.4 to 10 shifts the origin by -0.2.
                origin += (glm::round(screen) - screen) / px;
            }
            const vec2 topLeft = origin + vec2(image->bearing.x, image->bearing.y) / rasterScale;
            const vec2 size = image->size / rasterScale;
            // The bearing leads to the glyph's top edge, while a Rect starts at its lower left
            // corner, hence the subtraction.
            const Rect area{topLeft.x, topLeft.y - size.y, size.x, size.y};
            // The layout already received _color through settings(), so drawnColor(), which
            // multiplies it in, is not used here.
            Color c = glyph.color * _stateTint;
            c.a *= context.alpha;
            mesh.quad({context, area, area, image->uv, c.toVec4(), VertexKind::Glyph});
        }
    }
    if (_caret >= 0) {
        // These values stand when there are no lines, so an empty field still shows a caret as
        // tall as its font size.
        float x = r.x, top = blockTop, height = _fontSize;
        for (const TextLine& line : block.lines) {
            const float left = horizontal == TextAlign::Center  ? r.x + (r.width - line.width) / 2
                               : horizontal == TextAlign::Right ? r.x + r.width - line.width
                                                                : r.x;
            // Starts from the line's end and moves back to the first glyph whose cluster is at or
            // after the caret. A caret past the last glyph therefore stays at the end.
            x = left + line.width;
            top = blockTop - line.top;
            height = line.height;
            for (size_t g = line.firstGlyph; g < line.firstGlyph + line.glyphCount; ++g)
                if (block.glyphs[g].cluster >= static_cast<std::uint32_t>(_caret)) {
                    x = left + block.glyphs[g].pen.x;
                    break;
                }
            // Stops at the line that holds the caret; when none does, the last line's position is
            // kept.
            if (static_cast<std::uint32_t>(_caret) < line.endUnit) break;
        }
        // Two pixels wide but never under 1.5 units: at px 1 that is 2 units, at px 2 the minimum
        // of 1.5 applies.
        const Rect caret{x, top - height, std::max(2.0f / px, 1.5f), height};
        mesh.quad({context, caret, caret, Rect{}, drawnColor(context.alpha).toVec4(), VertexKind::Panel});
    }
}

}  // namespace engine
