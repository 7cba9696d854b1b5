#include "engine/canvas/SpriteAtlas.h"

#include "engine/core/AssetFault.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <new>

namespace engine {

namespace {
constexpr int kPadding = 2;
constexpr int kSvgOversample = 2;  ///< SVG pictures are drawn at twice their own size, to stay sharp when scaled.
}  // namespace

SpriteAtlas::SpriteAtlas() : _pixels(static_cast<std::uint8_t*>(std::calloc(static_cast<size_t>(kSize) * kSize, 4))) {
    if (!_pixels) throw std::bad_alloc();
    const std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    add("#white", 8, 8, white.data());
    // Sample the middle of the white block, the atlas's first, so that filtering never reaches a neighbour.
    const float texel = 1.0f / kSize;
    _white = {{2 * texel, 2 * texel, 4 * texel, 4 * texel}, {8, 8}};
}

std::optional<SpriteRegion> SpriteAtlas::add(const std::string& name, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || width + kPadding > kSize) return std::nullopt;
    if (_shelfX + width + kPadding > kSize) {
        _shelfX = 0;
        _shelfY += _shelfHeight;
        _shelfHeight = 0;
    }
    if (_shelfY + height + kPadding > kSize) {
        Log::error("The interface's picture atlas is full; '{}' is not shown", name);
        _regions[name] = std::nullopt;
        return std::nullopt;
    }
    for (int row = 0; row < height; ++row)
        std::memcpy(&_pixels[(static_cast<size_t>(_shelfY + row) * kSize + _shelfX) * 4],
                    rgba + static_cast<size_t>(row) * width * 4, static_cast<size_t>(width) * 4);
    // Texture rows go from the top of the picture, and v grows with them: flip v so that y up stays up.
    const float s = 1.0f / kSize;
    SpriteRegion region{{_shelfX * s, (_shelfY + height) * s, width * s, -height * s}, {width, height}};
    _shelfX += width + kPadding;
    _shelfHeight = std::max(_shelfHeight, height + kPadding);
    _dirty.add(_shelfY, _shelfY + height);
    _regions[name] = region;
    return region;
}

std::optional<SpriteRegion> SpriteAtlas::find(const std::string& path) {
    if (path.empty()) return std::nullopt;
    if (auto it = _regions.find(path); it != _regions.end()) return it->second;
    auto region = load(path);
    if (!region) {
        Log::error("Cannot read the picture '{}'", path);
        _regions[path] = std::nullopt;
    }
    return region;
}

std::optional<DecodedPicture> DecodePicture(std::string_view bytes) {
    if (bytes.empty()) return std::nullopt;
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = source ? IMG_Load_RW(source, /*freesrc=*/1) : nullptr;
    if (!loaded) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return std::nullopt;
    DecodedPicture picture{rgba->w, rgba->h, std::vector<std::uint8_t>(static_cast<size_t>(rgba->w) * rgba->h * 4)};
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(&picture.rgba[static_cast<size_t>(row) * rgba->w * 4],
                    static_cast<std::uint8_t*>(rgba->pixels) + row * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return picture;
}

std::optional<SpriteRegion> SpriteAtlas::load(const std::string& path) {
    // A sprite path stays inside the asset folders: no parent steps, no absolute path.
    if (path.find("..") != std::string::npos || path.empty() || path.front() == '/' || path.find('\\') != std::string::npos)
        return std::nullopt;
    for (const auto& folder : _folders) {
        for (const char* extension : {"", ".png", ".jpg", ".svg"}) {
            const std::filesystem::path file = folder / (path + extension);
            std::error_code error;
            if (!std::filesystem::is_regular_file(file, error)) continue;
            SDL_Surface* loaded = nullptr;
            if (file.extension() == ".svg") {
                SDL_RWops* probe = SDL_RWFromFile(file.c_str(), "rb");
                SDL_Surface* natural = probe ? IMG_LoadSVG_RW(probe) : nullptr;
                if (probe) SDL_RWclose(probe);
                SDL_RWops* source = SDL_RWFromFile(file.c_str(), "rb");
                if (natural && source)
                    loaded = IMG_LoadSizedSVG_RW(source, natural->w * kSvgOversample, natural->h * kSvgOversample);
                if (source) SDL_RWclose(source);
                if (natural) SDL_FreeSurface(natural);
            } else {
                loaded = IMG_Load(file.c_str());
            }
            if (!loaded) {
                // A picture file of the game's own that does not decode is damaged, whoever named it.
                const std::string kind = file.extension().string();
                if (kind == ".png" || kind == ".jpg" || kind == ".svg")
                    AssetFault::report(path + extension + ": cannot read the picture: " + IMG_GetError());
                return std::nullopt;
            }
            SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
            SDL_FreeSurface(loaded);
            if (!rgba) return std::nullopt;
            std::vector<std::uint8_t> pixels(static_cast<size_t>(rgba->w) * rgba->h * 4);
            for (int row = 0; row < rgba->h; ++row)
                std::memcpy(&pixels[static_cast<size_t>(row) * rgba->w * 4],
                            static_cast<std::uint8_t*>(rgba->pixels) + row * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
            auto region = add(path, rgba->w, rgba->h, pixels.data());
            SDL_FreeSurface(rgba);
            return region;
        }
    }
    return std::nullopt;
}

}  // namespace engine
