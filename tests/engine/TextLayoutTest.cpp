/*
 * Checks text twice over: the free tests lay strings out directly and inspect the glyphs, lines
 * and plain text that come back, while the LabelTest cases put a Label on the fixture's canvas and
 * read its sizes or the vertices of the built mesh. The direct tests need no world or window.
 * Layout offsets are compared in canvas units, with the letters' places taken from clusters, which
 * index the plain text left after markup. The capitals language outlives the call that sets it, so
 * the test that changes it also has to change it back.
 */
#include "CanvasFixture.h"

#include "engine/canvas/FontLibrary.h"
#include "engine/canvas/Label.h"
#include "engine/canvas/TextLayout.h"

#include <algorithm>

namespace engine {
namespace {

// The default size of 22 is also the divisor that the Thai mark test uses to scale pen positions,
// so the two must change together.
TextBlock Lay(std::string text, float wrapWidth = 0, float size = 22) {
    TextSettings s;
    s.text = std::move(text);
    s.fontSize = size;
    s.wrapWidth = wrapWidth;
    return LayOutText(s);
}

TEST(TextShaping, LatinAndCyrillicComeFromPlayAndThaiFromItsOwnFace) {
    for (auto [text, face] : {std::pair{"Hangar", FontFaceId::Regular}, std::pair{"Ангар", FontFaceId::Regular},
                              std::pair{"โรงเก็บ", FontFaceId::Thai}}) {
        const TextBlock b = Lay(text);
        // An empty layout would run the loop below zero times and pass unnoticed.
        ASSERT_FALSE(b.glyphs.empty()) << text;
        for (const PlacedGlyph& g : b.glyphs) {
            EXPECT_NE(g.index, 0u) << text << ": no missing-glyph boxes";
            EXPECT_EQ(g.face, face) << text;
        }
        EXPECT_GT(b.size.x, 0) << text;
    }
}

TEST(TextShaping, ThaiMarksStackOnTheirBaseWithoutTakingWidth) {
    // Tho thahan with sara ii and mai ek above it: one cluster, as wide as the consonant alone.
    const TextBlock base = Lay("\u0E17");
    const TextBlock stacked = Lay("\u0E17\u0E35\u0E48");
    EXPECT_NEAR(stacked.size.x, base.size.x, 0.5f);
    // Glyphs 1 and 2 are read next, so a shorter result has to end the test here.
    ASSERT_GE(stacked.glyphs.size(), 3u);
    // The tone mark sits above the vowel mark, not on top of it.
    const PlacedGlyph& vowel = stacked.glyphs[1];
    const PlacedGlyph& tone = stacked.glyphs[2];
    const auto vowelImage = FontLibrary::shared().glyph(vowel.face, vowel.index, 64);
    const auto toneImage = FontLibrary::shared().glyph(tone.face, tone.index, 64);
    ASSERT_TRUE(vowelImage && toneImage);
    // The images are drawn at 64 but the pens were laid out at 22, so a pen y of -11 becomes a
    // height of 32. The minus turns the pen's downward y into an upward one before the bearing,
    // the top of the image above the pen, is added.
    const float vowelTop = -vowel.pen.y * 64 / 22 + vowelImage->bearing.y;
    const float toneBottom = -tone.pen.y * 64 / 22 + toneImage->bearing.y - toneImage->size.y;
    // The slack of 3 is in pixels at size 64, about one unit at the laid-out size of 22.
    EXPECT_GE(toneBottom, vowelTop - 3) << "stacked marks overlap";
}

TEST(TextShaping, MarkupSetsSizeColourAndWeightAndLiteralTextKeepsIt) {
    TextSettings s;
    s.text = "<size=44>9</size> <color=#FF5246>kills</color> <b>x</b> <3";
    s.fontSize = 22;
    TextBlock b = LayOutText(s);
    EXPECT_EQ(ToUtf8(b.plain), "9 kills x <3");
    EXPECT_EQ(b.glyphs.front().size, 44);
    // Glyph 0 is the 9 and glyph 1 the space after it, so glyph 2 is the k, the first letter
    // inside the colour tag.
    EXPECT_EQ(b.glyphs[2].color, Color::FromHex("#FF5246"));
    EXPECT_EQ(b.glyphs.back().size, 22);
    // The letter is looked up through its cluster, which spares the test from counting glyphs past
    // the tags.
    const auto x =
        std::find_if(b.glyphs.begin(), b.glyphs.end(), [&](const PlacedGlyph& g) { return b.plain[g.cluster] == u'x'; });
    ASSERT_NE(x, b.glyphs.end());
    EXPECT_EQ(x->face, FontFaceId::Bold);

    s.richText = false;
    s.text = "<b>Tanker</b>";
    EXPECT_EQ(ToUtf8(LayOutText(s).plain), "<b>Tanker</b>") << "a player's name shows as typed";
}

TEST(TextShaping, CapitalsFollowTheLanguage) {
    TextSettings s;
    s.text = "istanbul straße";
    s.capitals = true;
    EXPECT_EQ(ToUtf8(LayOutText(s).plain), "ISTANBUL STRASSE");
    // The same settings now give another result: the dotted i keeps its dot as a capital in
    // Turkish. In both languages ß grows into two letters, so capitals can be longer than the text
    // typed.
    SetCapitalsLanguage("tr");
    EXPECT_EQ(ToUtf8(LayOutText(s).plain), "İSTANBUL STRASSE");
    EXPECT_EQ(ToUpper("istanbul"), "İSTANBUL") << "a text put in capitals before it is shown follows the same rules";
    // Without this the Turkish rules would stay in force for whatever runs later in the process.
    SetCapitalsLanguage("");
    for (auto [text, upper] : {std::pair{"straße", "STRASSE"}, {"мощность", "МОЩНОСТЬ"}, {"ความแรง", "ความแรง"}, {"", ""}})
        EXPECT_EQ(ToUpper(text), upper) << text;
}

TEST(TextWrapping, BreaksBetweenWordsAndNeverInsideACluster) {
    const float width = 160;
    for (const char* text :
         {"Capture all three points to win the battle", "Захватите все три точки, чтобы победить", "ยึดจุดทั้งสามเพื่อชนะการต่อสู้"}) {
        const TextBlock b = Lay(text, width);
        EXPECT_GE(b.lines.size(), 2u) << text;
        for (const TextLine& line : b.lines) {
            EXPECT_LE(line.width, width + 0.01f) << text;
            // The first line has no unit before it, and firstUnit - 1 would fall outside the text.
            if (line.firstUnit == 0) continue;
            const char16_t first = b.plain[line.firstUnit];
            const char16_t before = b.plain[line.firstUnit - 1];
            // These three ranges are the Thai signs drawn above or below a consonant. The gaps
            // between them matter: U+0E40 to U+0E44, for example, are vowels written before their
            // consonant, and a line may well start with one.
            EXPECT_FALSE(first >= 0x0E31 &&
                         (first == 0x0E31 || (first >= 0x0E34 && first <= 0x0E3A) || (first >= 0x0E47 && first <= 0x0E4E)))
                << text << ": a line starts with a Thai mark";
            // The Thai sample has no spaces, so only the other two are held to this. A break
            // leaves the space at the end of the line before it.
            if (b.plain.find(u' ') != std::u16string::npos) {
                EXPECT_EQ(before, u' ') << text << ": broke inside a word";
            }
        }
    }
    // A line feed always breaks; a word wider than the line breaks between its letters.
    EXPECT_EQ(Lay("A\nB").lines.size(), 2u);
    const TextBlock longWord = Lay("Superheavyweighttank", 60);
    EXPECT_GE(longWord.lines.size(), 3u);
    for (const TextLine& line : longWord.lines) EXPECT_LE(line.width, 60.01f);
}

class LabelTest : public CanvasTest {
protected:
    Label& label(vec2 size, std::string text) {
        GameObject& o = element(*root, "Label", {0, 0}, size);
        Label& l = o.addComponent<Label>();
        l.setText(std::move(text));
        l.setFontSize(28);
        return l;
    }
};

TEST_F(LabelTest, ShrinksToFitItsRectangleAndNeverBelowTheMinimum) {
    Label& l = label({200, 40}, "RECEIVE THE REWARD NOW");
    l.setWrap(false);
    EXPECT_EQ(l.shownFontSize(), 28) << "shrinking is asked for";
    l.setShrinkToFit(true, 10);
    const float shown = l.shownFontSize();
    EXPECT_LT(shown, 28);
    EXPECT_GE(shown, 10);
    // The size found becomes the font size, so that preferredWidth measures at it. Fitting here
    // and overflowing one unit higher pins the answer to within one unit of the largest size that
    // fits.
    l.setFontSize(shown);
    EXPECT_LE(l.preferredWidth(), 200.01f) << "the chosen size fits";
    l.setFontSize(shown + 1);
    EXPECT_GT(l.preferredWidth(), 200) << "and is the largest that does";

    // The font size was left at shown + 1 by the check above.
    l.setFontSize(28);
    l.setText("OK");
    EXPECT_EQ(l.shownFontSize(), 28) << "short text keeps its size";
}

TEST_F(LabelTest, MeasuresAtOnceWhateverTheWindow) {
    Label& l = label({100, 40}, "Tanker");
    const float width = l.preferredWidth();
    EXPECT_GT(width, 40);
    l.setText("Tanker Tanker");
    EXPECT_GT(l.preferredWidth(), 2 * width) << "measured now, before any frame";
    const float before = l.preferredWidth();
    canvasSystem.setScreenSize({2560, 1440});
    EXPECT_FLOAT_EQ(l.preferredWidth(), before) << "canvas units do not change with the window";
}

TEST_F(LabelTest, AlignmentPlacesTheTextAndCodeZeroStillDraws) {
    Label& l = label({400, 100}, "Victory");
    auto glyphBounds = [&] {
        const CanvasMesh& mesh = canvasSystem.buildMesh();
        // The corners start inside out, so a mesh without vertices leaves lo above hi and fails
        // the ASSERT_LT that follows each call. The bounds are the label's own because the test
        // puts nothing else on the canvas.
        vec2 lo(1e9f), hi(-1e9f);
        for (const CanvasVertex& v : mesh.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return std::pair{lo, hi};
    };
    l.setAlignment(514);
    auto [lo, hi] = glyphBounds();
    ASSERT_LT(lo.x, hi.x);
    EXPECT_NEAR((lo.x + hi.x) / 2, 640, 2) << "centred across";
    EXPECT_NEAR((lo.y + hi.y) / 2, 360, 6) << "and down";

    l.setAlignment(0);
    auto [lo0, hi0] = glyphBounds();
    ASSERT_LT(lo0.x, hi0.x) << "alignment 0 draws";
    // The label is 400 wide and centred on 640, so its left edge is at 640 - 200 = 440. Y grows
    // upwards, which makes anything above 360 the upper half.
    EXPECT_NEAR(lo0.x, 440, 3) << "at the top left";
    EXPECT_GT(lo0.y, 360);
}

}  // namespace
}  // namespace engine
