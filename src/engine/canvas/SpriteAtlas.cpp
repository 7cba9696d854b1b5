#include "engine/canvas/SpriteAtlas.h"

#include "engine/core/AssetFault.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace engine {

namespace {
constexpr int kPadding = 2;
constexpr int kSvgOversample = 2;  ///< SVG pictures are drawn at twice their own size, to stay sharp when scaled.

/// Fills in where a picture of RGBA pixels, rows from the top, is clear and where it is opaque. A texel reaches
/// the samples within one texel of its centre, so the clear part stays a texel away from the last texel that shows
/// and the opaque part a texel inside the texels that are wholly opaque.
void MeasureShape(SpriteRegion& region, int width, int height, const std::uint8_t* rgba) {
    constexpr float kBig = 1e9f;
    vec4 bounds(kBig, kBig, -kBig, -kBig), diagonals(kBig, -kBig, kBig, -kBig);
    // The largest rectangle of wholly opaque texels, row by row: `run` is how many opaque texels stand in each
    // column from the current row down.
    std::vector<int> run(static_cast<std::size_t>(width), 0);
    std::vector<int> stack;
    int bestArea = 0;
    vec4 best(0);
    for (int row = 0; row < height; ++row) {
        const float y = static_cast<float>(height - 1 - row);  // the texel's lower edge, y up
        for (int column = 0; column < width; ++column) {
            const std::uint8_t alpha = rgba[(static_cast<std::size_t>(row) * width + column) * 4 + 3];
            run[static_cast<std::size_t>(column)] = alpha == 255 ? run[static_cast<std::size_t>(column)] + 1 : 0;
            if (alpha == 0) continue;
            const float x = static_cast<float>(column);
            bounds = vec4(std::min(bounds.x, x), std::min(bounds.y, y), std::max(bounds.z, x + 1), std::max(bounds.w, y + 1));
            diagonals = vec4(std::min(diagonals.x, x + y), std::max(diagonals.y, x + y + 2), std::min(diagonals.z, x - y - 1),
                             std::max(diagonals.w, x - y + 1));
        }
        // The widest rectangle under each column's run, with the runs below it as its bottom.
        stack.clear();
        for (int column = 0; column <= width; ++column) {
            const int h = column < width ? run[static_cast<std::size_t>(column)] : 0;
            while (!stack.empty() && run[static_cast<std::size_t>(stack.back())] >= h) {
                const int top = run[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (top * (column - left) > bestArea) {
                    bestArea = top * (column - left);
                    best = vec4(left, y, column, y + static_cast<float>(top));
                }
            }
            stack.push_back(column);
        }
    }
    region.bounds = bounds + vec4(-1, -1, 1, 1);
    region.diagonals = diagonals + vec4(-2, 2, -2, 2);
    const vec4 opaque = best + vec4(1, 1, -1, -1);
    // A small opaque part saves less than the extra pieces cost.
    const bool worth = opaque.z - opaque.x >= 4 && opaque.w - opaque.y >= 4 &&
                       (opaque.z - opaque.x) * (opaque.w - opaque.y) >= 0.15f * static_cast<float>(width) * height;
    region.opaque = worth ? opaque : vec4(0);
}

}  // namespace

SpriteAtlas::SpriteAtlas() : _pixels(static_cast<std::uint8_t*>(std::calloc(static_cast<size_t>(kSize) * kSize, 4))) {
    if (!_pixels) throw std::bad_alloc();
    const std::vector<std::uint8_t> white(8 * 8 * 4, 255);
    _white = *add("#white", 8, 8, white.data());
    // Sample the middle of the white block, the atlas's first, so that filtering never reaches a neighbour.
    const float texel = 1.0f / kSize;
    _white.uv = {2 * texel, 2 * texel, 4 * texel, 4 * texel};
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
    MeasureShape(region, width, height, rgba);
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
