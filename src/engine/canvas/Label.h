#pragma once

#include "engine/canvas/Graphic.h"
#include "engine/canvas/TextLayout.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {

/// Where text sits in its rectangle: a horizontal and a vertical part added together. 514 is centred both ways;
/// 0, which senders that set nothing give, reads as top left.
namespace TextAlign {
inline constexpr int Left = 1, Center = 2, Right = 4;
inline constexpr int Top = 256, Middle = 512, Bottom = 1024;
inline constexpr int TopLeft = Top | Left, MiddleCenter = Middle | Center;
}  // namespace TextAlign

/// A text of the interface: shaped, wrapped at the language's break opportunities, shrunk to fit when asked,
/// and drawn from glyphs rasterised at the screen's own pixel size.
class Label final : public Graphic {
public:
    TL_OWN_FRAME_STEPS(Label)

    Label() { _raycastTarget = false; }
    void describe(Fields& fields) override;

    const std::string& text() const { return _text; }
    void setText(std::string text);
    /// The text as shown: without mark-up, in capitals when the label asks for them.
    std::string shownText();

    float fontSize() const { return _fontSize; }
    void setFontSize(float size);
    bool bold() const { return _bold; }
    void setBold(bool bold);
    int alignment() const { return _alignment; }
    void setAlignment(int alignment) { _alignment = alignment; }
    /// Literal text shows mark-up as typed: for names that players chose.
    bool richText() const { return _richText; }
    void setRichText(bool rich);
    void setWrap(bool wrap);
    /// Between `minSize` and the font size, the largest size at which the text fits its rectangle.
    void setShrinkToFit(bool shrink, float minSize = 10);
    void setCapitals(bool capitals);
    void setLineSpacing(float spacing);

    /// The width the text needs on one line (lines break only at line feeds), at the font size; measured now.
    float preferredWidth();
    /// The height the text needs when wrapped to the rectangle's width.
    float preferredHeight();
    /// The size the text is drawn at after shrinking.
    float shownFontSize();

    /// Draws a caret before UTF-16 unit `unit` of the shown text; -1 hides it.
    void setCaret(int unit) { _caret = unit; }

    void populate(CanvasMesh& mesh, const DrawContext& context) override;

private:
    TextSettings settings(float size, float wrapWidth) const;
    const TextBlock& layout();

    std::string _text;
    float _fontSize = 22;
    bool _bold = false;
    int _alignment = TextAlign::TopLeft;
    bool _richText = true;
    bool _wrap = true;
    bool _shrink = false;
    float _minSize = 10;
    bool _capitals = false;
    float _lineSpacing = 1;
    int _caret = -1;

    std::unique_ptr<TextBlock> _block;
    float _shownSize = 0;
    /// Everything the laid-out block depends on.
    struct CacheKey {
        std::string text;
        float fontSize;
        vec2 box;
        bool bold, richText, wrap, shrink, capitals;
        float minSize, lineSpacing;
        Color color;
        friend bool operator==(const CacheKey&, const CacheKey&) = default;
    };
    std::optional<CacheKey> _cacheKey;
};

}  // namespace engine
