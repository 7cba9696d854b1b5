#pragma once

#include "engine/canvas/AtlasRows.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

/// The faces that labels use: Play for Latin and Cyrillic, Noto Sans Thai where Play has no glyph.
enum class FontFaceId { Regular, Bold, Thai, ThaiBold };
inline constexpr int kFontFaceCount = 4;

/// Vertical metrics of a face, per unit of font size.
struct FaceMetrics {
    float ascender = 0.8f;
    float descender = 0.2f;  ///< Positive, below the baseline.
    float lineGap = 0;
};

/// A rasterised glyph in the glyph atlas.
struct GlyphImage {
    Rect uv;
    vec2 bearing{0};  ///< From the pen on the baseline to the bitmap's top left corner, pixels, y up.
    vec2 size{0};     ///< Pixels.
};

/// One shaped glyph: the face's glyph index and its pen movement, per unit of font size.
struct ShapedGlyph {
    std::uint32_t index = 0;
    std::uint32_t cluster = 0;  ///< The first UTF-16 unit of the text that it shows.
    float advance = 0;
    vec2 offset{0};
};

/// Loads the fonts once for the process, shapes runs of text and rasterises glyphs at the pixel size that the
/// screen needs, into one alpha atlas.
class FontLibrary final {
public:
    static constexpr int kAtlasSize = 2048;

    static FontLibrary& shared();
    ~FontLibrary();

    /// Folders searched for the font files before the system's font folders.
    void addSearchFolder(std::filesystem::path folder);

    bool hasGlyph(FontFaceId face, char32_t codePoint);
    FaceMetrics metrics(FontFaceId face);
    /// Shapes `length` units from `start` of `text`, with the whole text as context.
    std::vector<ShapedGlyph> shape(FontFaceId face, const std::u16string& text, std::size_t start, std::size_t length);
    /// The glyph drawn at `pixelSize`; empty for blank glyphs.
    std::optional<GlyphImage> glyph(FontFaceId face, std::uint32_t index, int pixelSize);

    /// kAtlasSize x kAtlasSize alpha pixels, rows from the top.
    const std::uint8_t* atlasPixels() const { return _atlas.get(); }
    /// The rows that hold glyphs: all that a fresh texture needs.
    int atlasUsedRows() const { return _shelfY + _shelfHeight; }
    /// The rows written or emptied since markAtlasUploaded().
    AtlasRows atlasDirtyRows() const { return _dirty; }
    void markAtlasUploaded() { _dirty = {}; }
    /// Grows whenever the atlas was emptied to make room; glyph regions from before are void.
    int atlasGeneration() const { return _generation; }

private:
    FontLibrary();
    struct Face;
    Face* face(FontFaceId id);
    void clearAtlas();

    std::vector<std::filesystem::path> _folders;
    std::unique_ptr<Face> _faces[kFontFaceCount];
    bool _tried[kFontFaceCount] = {};
    void* _freetype = nullptr;
    struct Free {
        void operator()(std::uint8_t* pixels) const { std::free(pixels); }
    };
    /// Zeroed by the system as pages are first written, so that the rows no glyph reached take no memory.
    std::unique_ptr<std::uint8_t[], Free> _atlas;
    std::map<std::tuple<int, std::uint32_t, int>, std::optional<GlyphImage>> _glyphs;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    AtlasRows _dirty;
    int _generation = 0;
};

}  // namespace engine
