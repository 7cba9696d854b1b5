#pragma once

#include "engine/canvas/FontLibrary.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// What a label asks of the layout. Sizes are canvas units.
struct TextSettings {
    std::string text;
    float fontSize = 22;
    Color color{1, 1, 1, 1};
    bool bold = false;
    /// Reads <b>, <size=N> and <color=#RRGGBB> mark-up; off for text that players wrote.
    bool richText = true;
    bool capitals = false;
    /// Lines break at the opportunities of the language when wider than this; 0 or less never breaks them.
    float wrapWidth = 0;
    float lineSpacing = 1;
};

struct PlacedGlyph {
    FontFaceId face = FontFaceId::Regular;
    std::uint32_t index = 0;
    std::uint32_t cluster = 0;
    vec2 pen{0};  ///< On the baseline, from the layout's top left corner, y down.
    float size = 0;
    Color color;
};

struct TextLine {
    float width = 0;
    float top = 0;  ///< From the layout's top, y down.
    float height = 0;
    float baseline = 0;
    std::size_t firstGlyph = 0, glyphCount = 0;
    std::uint32_t firstUnit = 0, endUnit = 0;  ///< The UTF-16 units that the line shows.
};

/// Text shaped and broken into lines.
struct TextBlock {
    std::u16string plain;  ///< The text without mark-up, as shown.
    std::vector<PlacedGlyph> glyphs;
    std::vector<TextLine> lines;
    vec2 size{0};
};

/// The language whose rules turn text into capitals (a language code such as "tr", where i becomes İ); the
/// localisation sets it when the player changes language.
void SetCapitalsLanguage(const std::string& language);

/// Parses the mark-up, picks a face for each character, shapes the runs and breaks the lines.
TextBlock LayOutText(const TextSettings& settings);

std::string ToUtf8(const std::u16string& text);
/// The text in capitals by the rules of the capitals language, for every script (ß becomes SS, я becomes Я).
std::string ToUpper(std::string_view text);

}  // namespace engine
