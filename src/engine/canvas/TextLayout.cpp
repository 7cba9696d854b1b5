/*
 * Turns a label's UTF-8 string into glyphs placed on lines. LayOutText runs the steps in order:
 * ParseMarkup strips the tags and gives each UTF-16 unit a style, ShapeAll picks faces and shapes
 * runs, LineBreaks offers places to break, and a last pass sets the pens and line boxes. Unit
 * indices into the stripped text tie the steps together, since styles, glyph clusters, breaks and
 * line ranges use them. Shaping comes once, before breaking, so a line's width is a sum of known
 * advances. The locale for capitals is shared state that outlives a call.
 */
#include "engine/canvas/TextLayout.h"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <charconv>
#include <memory>

namespace engine {

namespace {

struct UnitStyle {
    float size;
    Color color;
    bool bold;
};

struct Parsed {
    std::u16string text;
    std::vector<UnitStyle> styles;  ///< One per UTF-16 unit.
};

// One mutable locale serves FromUtf8 and ToUpper, and SetCapitalsLanguage replaces it through this
// reference. Until then it is the root locale, where i becomes I.
icu::Locale& CapitalsLocale() {
    static icu::Locale locale = icu::Locale::getRoot();
    return locale;
}

std::u16string FromUtf8(std::string_view text, bool capitals) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    // Must run before anyone counts units, because capitals can change the length: ß is one unit,
    // SS is two.
    if (capitals) s.toUpper(CapitalsLocale());
    return std::u16string(reinterpret_cast<const char16_t*>(s.getBuffer()), static_cast<size_t>(s.length()));
}

std::optional<Color> ParseColor(std::string_view value) {
    // With a leading quote, the first and the last character are dropped, so a quoted "red"
    // matches the name red.
    if (!value.empty() && value.front() == '"' && value.size() >= 2) value = value.substr(1, value.size() - 2);
    static const std::pair<std::string_view, Color> named[] = {
        {"white", {1, 1, 1}}, {"black", {0, 0, 0}},           {"red", {1, 0, 0}},        {"green", {0, 1, 0}},
        {"blue", {0, 0, 1}},  {"yellow", {1, 0.92f, 0.016f}}, {"orange", {1, 0.65f, 0}}, {"grey", {0.5f, 0.5f, 0.5f}}};
    // Names match in lower case only. Other values go to FromHex, whose exception becomes nullopt,
    // and the caller then leaves the tag visible.
    for (const auto& [name, color] : named)
        if (value == name) return color;
    try {
        return Color::FromHex(value);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// Splits mark-up from text. A tag that is not understood stays as text, so "<3" shows as typed.
Parsed ParseMarkup(const TextSettings& s) {
    Parsed out;
    // The bottom entry is the label's own style and stays for the whole parse: the stack is one
    // longer than kinds, and a closing tag pops only when kinds has an entry.
    std::vector<UnitStyle> stack{{s.fontSize, s.color, s.bold}};
    std::vector<int> kinds;  // What each pushed style changed: 0 bold, 1 size, 2 colour.
    auto append = [&](std::string_view piece) {
        const std::u16string units = FromUtf8(piece, s.capitals);
        out.text += units;
        // Counts the converted units, not the bytes of the piece, so styles stays as long as text
        // and can be indexed by unit.
        out.styles.insert(out.styles.end(), units.size(), stack.back());
    };
    std::string_view rest = s.text;
    if (!s.richText) {
        append(rest);
        return out;
    }
    while (!rest.empty()) {
        const auto open = rest.find('<');
        if (open == std::string_view::npos) {
            append(rest);
            break;
        }
        append(rest.substr(0, open));
        rest.remove_prefix(open);
        const auto close = rest.find('>');
        if (close == std::string_view::npos) {
            append(rest);
            break;
        }
        const std::string_view tag = rest.substr(1, close - 1);
        bool understood = true;
        UnitStyle next = stack.back();
        if (tag == "b") {
            next.bold = true;
            stack.push_back(next);
            kinds.push_back(0);
        } else if (tag.rfind("size=", 0) == 0) {
            float size = 0;
            const std::string_view number = tag.substr(5);
            const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), size);
            understood = error == std::errc() && size > 0;
            if (understood) {
                // Sizes in mark-up follow the label's own size when it shrinks to fit.
                next.size = size * (s.fontSize / std::max(stack.front().size, 1e-6f));
                stack.push_back(next);
                kinds.push_back(1);
            }
        } else if (tag.rfind("color=", 0) == 0) {
            const auto color = ParseColor(tag.substr(6));
            understood = color.has_value();
            if (understood) {
                next.color = *color;
                // The label's alpha still counts: at 0.5, a colour with alpha 1 is drawn at 0.5.
                // Nested colours do not multiply, as each starts from its own parsed alpha.
                next.color.a *= s.color.a;
                stack.push_back(next);
                kinds.push_back(2);
            }
        } else if (tag == "/b" || tag == "/size" || tag == "/color") {
            const int kind = tag == "/b" ? 0 : tag == "/size" ? 1 : 2;
            // Only the innermost open tag can be closed. After b and then size=30, a /b finds kind
            // 1 on top, so it stays as text and both styles go on.
            understood = !kinds.empty() && kinds.back() == kind;
            if (understood) {
                stack.pop_back();
                kinds.pop_back();
            }
        } else {
            understood = false;
        }
        if (understood) {
            rest.remove_prefix(close + 1);
        } else {
            // Takes just the bracket as text, so a real tag behind it is still found: in "1 < 2"
            // followed by a b tag, the first candidate runs up to the b tag's end, fails, and the
            // next pass finds the b tag itself.
            append(rest.substr(0, 1));
            rest.remove_prefix(1);
        }
    }
    return out;
}

// When neither face has the glyph the primary one is returned, so there is a face to shape with in
// every case.
FontFaceId FaceFor(FontLibrary& fonts, char32_t c, bool bold) {
    const FontFaceId primary = bold ? FontFaceId::Bold : FontFaceId::Regular;
    if (fonts.hasGlyph(primary, c)) return primary;
    const FontFaceId thai = bold ? FontFaceId::ThaiBold : FontFaceId::Thai;
    if (fonts.hasGlyph(thai, c)) return thai;
    return primary;
}

// Characters that keep the face of the text before them. A combining mark shaped in another run
// than its base could not be positioned on it.
bool FollowsPrevious(char32_t c) {
    const auto category = u_charType(static_cast<UChar32>(c));
    return category == U_NON_SPACING_MARK || category == U_COMBINING_SPACING_MARK || category == U_ENCLOSING_MARK ||
           u_isUWhiteSpace(static_cast<UChar32>(c)) || c == 0x200B || c == 0x200D;
}

struct Shaped {
    std::vector<PlacedGlyph> glyphs;  ///< Pens hold only the advance so far; lines place them.
    std::vector<float> advances;
};

// Works in two passes: a face for each unit, then one shaping call for each stretch of equal
// faces. Size and colour do not split a stretch; they are applied to its glyphs afterwards.
Shaped ShapeAll(FontLibrary& fonts, const Parsed& parsed) {
    const std::u16string& text = parsed.text;
    std::vector<FontFaceId> faces(text.size(), FontFaceId::Regular);
    FontFaceId previous = parsed.styles.empty() || !parsed.styles[0].bold ? FontFaceId::Regular : FontFaceId::Bold;
    for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
        const int32_t start = i;
        UChar32 c = 0;
        U16_NEXT(text.data(), i, static_cast<int32_t>(text.size()), c);
        const bool bold = parsed.styles[static_cast<size_t>(start)].bold;
        const bool sameWeight = (previous == FontFaceId::Bold || previous == FontFaceId::ThaiBold) == bold;
        // A space between two Thai words keeps the Thai face, so the phrase is shaped as one run.
        // A change of weight asks FaceFor again, even for a space or a mark.
        FontFaceId face = FollowsPrevious(static_cast<char32_t>(c)) && sameWeight && start > 0
                              ? previous
                              : FaceFor(fonts, static_cast<char32_t>(c), bold);
        // A surrogate pair takes two units; giving both the same face keeps a run from ending
        // between them.
        for (int32_t k = start; k < i; ++k) faces[static_cast<size_t>(k)] = face;
        previous = face;
    }
    Shaped out;
    for (size_t start = 0; start < text.size();) {
        size_t end = start;
        while (end < text.size() && faces[end] == faces[start] && text[end] != u'\n') ++end;
        if (end == start) {  // A line feed: no glyph, it only breaks the line.
            ++start;
            continue;
        }
        for (const ShapedGlyph& g : fonts.shape(faces[start], text, start, end - start)) {
            // Clusters index the whole text, not the run. Offsets and advances are scaled by the
            // font size here, and the offset's y is negated because pens count downwards.
            const UnitStyle& style = parsed.styles[g.cluster];
            PlacedGlyph placed{faces[start], g.index, g.cluster, g.offset * style.size * vec2(1, -1), style.size, style.color};
            out.glyphs.push_back(placed);
            out.advances.push_back(g.advance * style.size);
        }
        start = end;
    }
    return out;
}

std::vector<int32_t> LineBreaks(const std::u16string& text) {
    std::vector<int32_t> breaks;
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createLineInstance(icu::Locale::getRoot(), status));
    // Without an iterator the whole text is one segment, which LayOutText can still cut between
    // clusters.
    if (U_FAILURE(status) || !it) {
        breaks.push_back(static_cast<int32_t>(text.size()));
        return breaks;
    }
    // Aliases the units instead of copying them, so the text must stay alive and unchanged while
    // the iterator walks it.
    icu::UnicodeString s(false, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()));
    it->setText(s);
    for (int32_t p = it->next(); p != icu::BreakIterator::DONE; p = it->next()) breaks.push_back(p);
    return breaks;
}

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n' || c == 0x3000 || c == 0x200B; }

}  // namespace

// Affects later conversions only; a block already laid out keeps its letters.
void SetCapitalsLanguage(const std::string& language) { CapitalsLocale() = icu::Locale(language.c_str()); }

std::string ToUtf8(const std::u16string& text) {
    std::string out;
    icu::UnicodeString(false, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size())).toUTF8String(out);
    return out;
}

std::string ToUpper(std::string_view text) {
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toUpper(CapitalsLocale())
        .toUTF8String(out);
    return out;
}

TextBlock LayOutText(const TextSettings& settings) {
    FontLibrary& fonts = FontLibrary::shared();
    const Parsed parsed = ParseMarkup(settings);
    Shaped shaped = ShapeAll(fonts, parsed);
    TextBlock block;
    block.plain = parsed.text;
    const std::u16string& text = parsed.text;

    // Glyphs follow the text's order, so a range of units maps to a range of glyphs.
    auto glyphsFrom = [&](std::uint32_t unit) {
        // A binary search, so clusters must ascend. It gives the glyph count when no glyph starts
        // at or after the unit.
        return static_cast<size_t>(std::lower_bound(shaped.glyphs.begin(), shaped.glyphs.end(), unit,
                                                    [](const PlacedGlyph& g, std::uint32_t u) { return g.cluster < u; }) -
                                   shaped.glyphs.begin());
    };
    auto widthOf = [&](std::uint32_t from, std::uint32_t to, bool trimTrailingSpace) {
        // Trailing spaces do not count, so a word that just fits is not pushed down by the space
        // after it.
        if (trimTrailingSpace)
            while (to > from && IsSpace(text[to - 1])) --to;
        float width = 0;
        for (size_t g = glyphsFrom(from); g < shaped.glyphs.size() && shaped.glyphs[g].cluster < to; ++g)
            width += shaped.advances[g];
        return width;
    };

    // Greedy filling between break opportunities; a word wider than a line breaks between its clusters.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> lines;
    // Units before lineStart are already on lines; segmentStart is the last break passed. With
    // words 40 wide, spaces 10 and a wrap width of 100, "aaa bbb ccc" has breaks at 4, 8 and 11.
    // Up to 8 it measures 90 and fits, up to 11 it measures 140, so units 0 to 8 become a line and
    // the next starts at 8.
    std::uint32_t lineStart = 0;
    std::uint32_t segmentStart = 0;
    const bool wrap = settings.wrapWidth > 0;
    for (int32_t breakAt : LineBreaks(text)) {
        const auto end = static_cast<std::uint32_t>(breakAt);
        const bool hard = end > 0 && text[end - 1] == u'\n';
        if (wrap && widthOf(lineStart, end, true) > settings.wrapWidth) {
            if (segmentStart > lineStart) {
                lines.emplace_back(lineStart, segmentStart);
                lineStart = segmentStart;
            }
            // Still too wide alone: cut it between glyph clusters.
            while (widthOf(lineStart, end, true) > settings.wrapWidth) {
                // Four glyphs 40 wide in a width of 100: two make 80, a third would make 120, so
                // the cut falls before the third and the remaining 80 fit.
                size_t g = glyphsFrom(lineStart);
                float width = 0;
                std::uint32_t cut = lineStart;
                for (; g < shaped.glyphs.size() && shaped.glyphs[g].cluster < end; ++g) {
                    const std::uint32_t cluster = shaped.glyphs[g].cluster;
                    // The first cluster is taken even if it is too wide alone, so a cut moves
                    // forward. Comparing with cut keeps glyphs of one cluster on the same line.
                    if (cluster > lineStart && width + shaped.advances[g] > settings.wrapWidth && cluster != cut) break;
                    width += shaped.advances[g];
                    cut = cluster;
                }
                std::uint32_t next = g < shaped.glyphs.size() ? shaped.glyphs[g].cluster : end;
                // Nothing is left to cut, as with a single cluster wider than the line; leaving
                // here prevents an endless loop.
                if (next <= lineStart || next >= end) break;
                lines.emplace_back(lineStart, next);
                lineStart = next;
            }
        }
        segmentStart = end;
        if (hard) {
            // The line feed belongs to the line it ends, though it has no glyph.
            lines.emplace_back(lineStart, end);
            lineStart = end;
        }
    }
    // Empty text still gets one line, and so does the end after a final line feed: "a" plus a line
    // feed gives the ranges 0 to 2 and 2 to 2.
    if (lineStart < text.size() || lines.empty() || (!text.empty() && text.back() == u'\n'))
        lines.emplace_back(lineStart, static_cast<std::uint32_t>(text.size()));

    const FaceMetrics base = fonts.metrics(settings.bold ? FontFaceId::Bold : FontFaceId::Regular);
    float top = 0;
    for (const auto& [from, to] : lines) {
        TextLine line;
        line.firstUnit = from;
        line.endUnit = to;
        line.firstGlyph = block.glyphs.size();
        float ascent = 0, descent = 0;
        float pen = 0;
        for (size_t g = glyphsFrom(from); g < shaped.glyphs.size() && shaped.glyphs[g].cluster < to; ++g) {
            PlacedGlyph glyph = shaped.glyphs[g];
            const FaceMetrics m = fonts.metrics(glyph.face);
            ascent = std::max(ascent, m.ascender * glyph.size);
            descent = std::max(descent, m.descender * glyph.size);
            glyph.pen.x += pen;
            pen += shaped.advances[g];
            block.glyphs.push_back(glyph);
        }
        // A line without glyphs takes its height from the base face. An empty last line starts
        // past the styles, hence the fallback to the label's size.
        if (ascent == 0) {
            const float size = from < parsed.styles.size() ? parsed.styles[from].size : settings.fontSize;
            ascent = base.ascender * size;
            descent = base.descender * size;
        }
        line.glyphCount = block.glyphs.size() - line.firstGlyph;
        line.width = widthOf(from, to, true);
        line.top = top;
        line.height = (ascent + descent) * settings.lineSpacing;
        // Extra spacing is split evenly above and below: ascent 20, descent 5 and spacing 1.2 give
        // a height of 30 and a baseline 22.5 below the top.
        line.baseline = top + ascent + (line.height - ascent - descent) / 2;
        // The baseline is known only after the tallest glyph of the line has been seen, so y is
        // added in a second pass.
        for (size_t g = line.firstGlyph; g < block.glyphs.size(); ++g) block.glyphs[g].pen.y += line.baseline;
        top += line.height;
        block.size.x = std::max(block.size.x, line.width);
        block.lines.push_back(line);
    }
    block.size.y = top;
    return block;
}

}  // namespace engine
