/*
 * Finds font files, shapes text with HarfBuzz and rasterises glyphs with FreeType into a shared
 * alpha atlas. Faces load on first use through face(), which the other lookups call. Shaping
 * results are per unit of font size, while glyph() works at a pixel size and caches its result by
 * face, index and size. The atlas is filled in shelves from the top; when it is full, everything
 * in it is dropped and the generation number rises.
 */
#include "engine/canvas/FontLibrary.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <cstring>
#include <new>

namespace engine {

namespace {
// Indexed by FontFaceId, so the order must match the enum.
constexpr const char* kFileNames[kFontFaceCount] = {"Play-Regular.ttf", "Play-Bold.ttf", "NotoSansThai-Regular.ttf",
                                                    "NotoSansThai-Bold.ttf"};
// Empty pixels to the right of and below each glyph, which keep filtered sampling at its edge from
// picking up a neighbour.
constexpr int kGlyphPadding = 2;
}  // namespace

struct FontLibrary::Face {
    FT_Face ft = nullptr;
    hb_font_t* hb = nullptr;
    float unitsPerEm = 1000;
    FaceMetrics metrics;
    int pixelSize = 0;  ///< The size FreeType is set to now.

    ~Face() {
        // Either handle may be null: a face whose file FreeType rejected is destroyed before its
        // HarfBuzz font exists.
        if (hb) hb_font_destroy(hb);
        if (ft) FT_Done_Face(ft);
    }
};

FontLibrary& FontLibrary::shared() {
    static FontLibrary library;
    return library;
}

FontLibrary::FontLibrary() : _atlas(static_cast<std::uint8_t*>(std::calloc(static_cast<size_t>(kAtlasSize) * kAtlasSize, 1))) {
    if (!_atlas) throw std::bad_alloc();
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) Log::error("FreeType did not start; labels stay empty");
    // Stays null if FreeType failed to start, and face() then returns null for every font.
    _freetype = library;
    _folders = {"assets/Fonts"};
}

FontLibrary::~FontLibrary() {
    // Faces must go before the library: FT_Done_FreeType frees the faces it still owns, and the
    // members' own destruction after this body would release them a second time.
    for (auto& f : _faces) f.reset();
    if (_freetype) FT_Done_FreeType(static_cast<FT_Library>(_freetype));
}

void FontLibrary::addSearchFolder(std::filesystem::path folder) {
    // The default folder stays last: adding A and then B gives the order A, B, assets/Fonts.
    _folders.insert(_folders.end() - 1, std::move(folder));
    // Faces that were not found get another search, now that there is a new place to look; loaded
    // ones are kept.
    for (int i = 0; i < kFontFaceCount; ++i)
        if (!_faces[i]) _tried[i] = false;
}

FontLibrary::Face* FontLibrary::face(FontFaceId id) {
    const int i = static_cast<int>(id);
    if (_faces[i] || _tried[i] || !_freetype) return _faces[i].get();
    // Set before the search, so a missing font is searched for and logged once instead of on every
    // call.
    _tried[i] = true;
    std::vector<std::filesystem::path> folders = _folders;
    folders.emplace_back("/usr/share/fonts/truetype/play");
    folders.emplace_back("/usr/share/fonts/truetype/noto");
    for (const auto& folder : folders) {
        const std::filesystem::path file = folder / kFileNames[i];
        std::error_code error;
        if (!std::filesystem::is_regular_file(file, error)) continue;
        auto face = std::make_unique<Face>();
        if (FT_New_Face(static_cast<FT_Library>(_freetype), file.c_str(), 0, &face->ft) != 0) continue;
        hb_blob_t* blob = hb_blob_create_from_file(file.c_str());
        hb_face_t* hbFace = hb_face_create(blob, 0);
        face->hb = hb_font_create(hbFace);
        // HarfBuzz counts references: the font keeps the face and the face keeps the blob, so only
        // the local references are dropped here.
        hb_face_destroy(hbFace);
        hb_blob_destroy(blob);
        // Shaping in font units keeps the layout the same at every window size; only rasterising is sized.
        face->unitsPerEm = static_cast<float>(face->ft->units_per_EM);
        hb_font_set_scale(face->hb, face->ft->units_per_EM, face->ft->units_per_EM);
        // FreeType gives the descender as a negative number. With 1000 units per em, an ascender
        // of 900, a descender of -200 and a height of 1200 give 0.9, 0.2 and a line gap of 0.1.
        face->metrics = {face->ft->ascender / face->unitsPerEm, -face->ft->descender / face->unitsPerEm,
                         std::max(0.0f, (face->ft->height - face->ft->ascender + face->ft->descender) / face->unitsPerEm)};
        _faces[i] = std::move(face);
        return _faces[i].get();
    }
    Log::error("Cannot find the font {}", kFileNames[i]);
    return nullptr;
}

bool FontLibrary::hasGlyph(FontFaceId id, char32_t codePoint) {
    Face* f = face(id);
    // Index 0 is the font's missing-glyph symbol.
    return f && FT_Get_Char_Index(f->ft, codePoint) != 0;
}

FaceMetrics FontLibrary::metrics(FontFaceId id) {
    Face* f = face(id);
    return f ? f->metrics : FaceMetrics{};
}

std::vector<ShapedGlyph> FontLibrary::shape(FontFaceId id, const std::u16string& text, std::size_t start, std::size_t length) {
    std::vector<ShapedGlyph> result;
    Face* f = face(id);
    if (!f || length == 0) return result;
    hb_buffer_t* buffer = hb_buffer_create();
    // Passing the whole text with a range lets the neighbouring characters influence the shaping,
    // and makes cluster values count from the start of the text, not of the run.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(start), static_cast<int>(length));
    hb_buffer_guess_segment_properties(buffer);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_shape(f->hb, buffer, nullptr, 0);
    unsigned count = 0;
    // After shaping, the codepoint field holds a glyph index, no longer a character. Both arrays
    // belong to the buffer, so they are read before it is destroyed.
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    result.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        result.push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance / f->unitsPerEm,
                          vec2(positions[i].x_offset, positions[i].y_offset) / f->unitsPerEm});
    hb_buffer_destroy(buffer);
    return result;
}

void FontLibrary::clearAtlas() {
    // No glyph ever reached the rows below the shelves.
    std::memset(_atlas.get(), 0, static_cast<size_t>(atlasUsedRows()) * kAtlasSize);
    _glyphs.clear();
    // Must come before the shelf reset, because atlasUsedRows() is computed from the shelf fields.
    _dirty.add(0, atlasUsedRows());
    _shelfX = _shelfY = _shelfHeight = 0;
    ++_generation;
}

std::optional<GlyphImage> FontLibrary::glyph(FontFaceId id, std::uint32_t index, int pixelSize) {
    const auto key = std::tuple{static_cast<int>(id), index, pixelSize};
    // A cached entry can itself be empty, which spares blank glyphs and failed loads another
    // attempt.
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return it->second;
    Face* f = face(id);
    // Not cached, so the glyph can still appear once a later search folder supplies the font.
    if (!f || pixelSize <= 0) return std::nullopt;
    if (f->pixelSize != pixelSize) {
        FT_Set_Pixel_Sizes(f->ft, 0, static_cast<FT_UInt>(pixelSize));
        f->pixelSize = pixelSize;
    }
    if (FT_Load_Glyph(f->ft, index, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) != 0) return _glyphs[key] = std::nullopt;
    const FT_Bitmap& bitmap = f->ft->glyph->bitmap;
    const int w = static_cast<int>(bitmap.width), h = static_cast<int>(bitmap.rows);
    if (w == 0 || h == 0) return _glyphs[key] = std::nullopt;
    // Without this test a glyph too large for an empty atlas would clear it and recurse without
    // end. The largest side that fits is 2046 pixels.
    if (w + kGlyphPadding > kAtlasSize || h + kGlyphPadding > kAtlasSize) return std::nullopt;
    // At x 2030 a glyph 20 wide would need 2052 of 2048 pixels, so it starts a new shelf below the
    // tallest glyph of this one.
    if (_shelfX + w + kGlyphPadding > kAtlasSize) {
        _shelfX = 0;
        _shelfY += _shelfHeight;
        _shelfHeight = 0;
    }
    if (_shelfY + h + kGlyphPadding > kAtlasSize) {
        // Sizes seen long ago make room for the present ones; the next frame draws everything again.
        clearAtlas();
        return glyph(id, index, pixelSize);
    }
    // Copied row by row, since the bitmap's pitch can differ from its width.
    for (int row = 0; row < h; ++row)
        std::memcpy(&_atlas[static_cast<size_t>(_shelfY + row) * kAtlasSize + _shelfX], bitmap.buffer + row * bitmap.pitch,
                    static_cast<size_t>(w));
    const float s = 1.0f / kAtlasSize;
    // The region starts at the glyph's bottom edge and has a negative height, flipping v: a 10 x
    // 12 glyph at the origin gets y 12/2048 and height -12/2048.
    GlyphImage image{
        {_shelfX * s, (_shelfY + h) * s, w * s, -h * s}, vec2(f->ft->glyph->bitmap_left, f->ft->glyph->bitmap_top), vec2(w, h)};
    _shelfX += w + kGlyphPadding;
    _shelfHeight = std::max(_shelfHeight, h + kGlyphPadding);
    _dirty.add(_shelfY, _shelfY + h);
    return _glyphs[key] = image;
}

}  // namespace engine
