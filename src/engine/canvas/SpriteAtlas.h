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
#include <string_view>
#include <vector>

namespace engine {

/// Where a picture lies in the atlas, and which of its parts are clear or opaque. Those parts are measured in the
/// picture's pixels from its lower left corner (x right, y up), with room for the texture's filtering: the picture
/// is clear wherever it is sampled outside `bounds` or outside `diagonals`, and opaque wherever it is sampled
/// inside `opaque`.
struct SpriteRegion {
    Rect uv;            ///< Texture coordinates, 0 to 1.
    vec2 size{0, 0};    ///< Pixels of the picture.
    vec4 bounds{0};     ///< Min x, min y, max x, max y; min x above max x when the picture is clear throughout.
    vec4 diagonals{0};  ///< Min and max of x + y, min and max of x - y.
    vec4 opaque{0};     ///< Min x, min y, max x, max y; empty when the picture has no opaque rectangle worth it.
};

/// A picture decoded from the bytes of a PNG or JPEG file: RGBA pixels, rows from the top.
struct DecodedPicture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

/// Decodes a PNG or JPEG held in memory, such as a downloaded profile picture; empty when it cannot be read.
std::optional<DecodedPicture> DecodePicture(std::string_view bytes);

/// Packs every picture that the interface shows into one RGBA texture, so that images batch with each other.
/// Pictures come by resource path from PNG or SVG files, or as pixels from code.
class SpriteAtlas final {
public:
    /// Room for every tank card and arena picture at once, which the ranks screen shows together.
    static constexpr int kSize = 4096;

    SpriteAtlas();

    /// Folders searched for a resource path, in order.
    void addSearchFolder(std::filesystem::path folder) { _folders.push_back(std::move(folder)); }

    /// The picture at a resource path ("Media/Icons/Coin", with or without ".png" or ".svg"), loaded on first
    /// use; empty, after one logged error, when it cannot be read or does not fit.
    std::optional<SpriteRegion> find(const std::string& path);
    /// Adds a picture from RGBA pixels, rows from the top.
    std::optional<SpriteRegion> add(const std::string& name, int width, int height, const std::uint8_t* rgba);
    /// Whether a picture of that name is held already.
    bool contains(const std::string& name) const {
        const auto found = _regions.find(name);
        return found != _regions.end() && found->second.has_value();
    }
    /// A white area for untextured drawing.
    SpriteRegion white() const { return _white; }

    /// kSize x kSize RGBA pixels, rows from the top.
    const std::uint8_t* pixels() const { return _pixels.get(); }
    /// The rows that hold pictures: all that a fresh texture needs.
    int usedRows() const { return _shelfY + _shelfHeight; }
    /// The rows written since markUploaded().
    AtlasRows dirtyRows() const { return _dirty; }
    void markUploaded() { _dirty = {}; }

private:
    std::optional<SpriteRegion> load(const std::string& path);

    struct Free {
        void operator()(std::uint8_t* pixels) const { std::free(pixels); }
    };

    std::vector<std::filesystem::path> _folders;
    /// Zeroed by the system as pages are first written, so that the rows no picture reached take no memory.
    std::unique_ptr<std::uint8_t[], Free> _pixels;
    std::map<std::string, std::optional<SpriteRegion>> _regions;
    SpriteRegion _white;
    int _shelfX = 0, _shelfY = 0, _shelfHeight = 0;
    AtlasRows _dirty;
};

}  // namespace engine
