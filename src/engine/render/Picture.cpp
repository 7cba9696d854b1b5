/*
 * Converts between encoded pictures and tightly packed RGBA bytes, using SDL_image for the
 * formats. Both loaders read the whole file into memory, decode it to an SDL surface and pass that
 * to FromSurface, which copies the pixels out, so no SDL object outlives a call. The two PNG
 * writers go the other way, wrapping the picture's own bytes in a temporary surface. Load failures
 * throw AssetError, write failures std::runtime_error.
 */
#include "engine/render/Picture.h"

#include "engine/core/Errors.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace engine {
namespace {

// Takes ownership of `loaded` and frees it. Null is accepted and becomes the AssetError, so
// callers can hand over a decoder's result unchecked.
Picture FromSurface(SDL_Surface* loaded, const std::string& name) {
    if (!loaded) throw AssetError(name + ": cannot read the picture: " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);  // bytes R, G, B, A
    SDL_FreeSurface(loaded);
    if (!rgba) throw AssetError(name + ": cannot convert the picture: " + SDL_GetError());
    Picture image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(static_cast<std::size_t>(rgba->w) * rgba->h * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4, while Picture keeps no
    // padding between rows.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&image.rgba[static_cast<std::size_t>(y) * rgba->w * 4],
                    static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch, static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

std::vector<char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetError(path.string() + ": cannot open");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

Picture Picture::Load(const std::filesystem::path& path) {
    const auto bytes = ReadFile(path);
    return Decode(bytes.data(), bytes.size(), path.string());
}

Picture Picture::Decode(const void* data, std::size_t size, const std::string& name) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL_image close `rw`. The stream only borrows `data`, which must stay valid
    // until decoding ends.
    return FromSurface(IMG_Load_RW(rw, 1), name);
}

Picture Picture::LoadSvg(const std::filesystem::path& path, int width, int height) {
    const auto bytes = ReadFile(path);
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    // The SVG loader leaves the stream open, unlike the call in Decode, so it is closed here.
    SDL_RWclose(rw);
    return FromSurface(surface, path.string());
}

void Picture::savePng(const std::filesystem::path& path) const {
    // The surface borrows the pixels instead of copying them, so `rgba` must outlive it, and
    // freeing the surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) throw std::runtime_error(std::string("cannot make the picture: ") + SDL_GetError());
    const int result = IMG_SavePNG(surface, path.string().c_str());
    SDL_FreeSurface(surface);
    if (result != 0) throw std::runtime_error(path.string() + ": cannot write: " + IMG_GetError());
}

// Encodes through a custom SDL stream whose write callback appends to `bytes`; the callbacks find
// that vector through the stream's user data pointer.
std::vector<std::uint8_t> Picture::encodePng() const {
    std::vector<std::uint8_t> bytes;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) throw std::runtime_error(std::string("cannot encode the picture: ") + SDL_GetError());
    rw->hidden.unknown.data1 = &bytes;
    rw->write = [](SDL_RWops* ops, const void* data, std::size_t size, std::size_t count) -> std::size_t {
        auto& out = *static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1);
        const auto* from = static_cast<const std::uint8_t*>(data);
        out.insert(out.end(), from, from + size * count);
        // SDL expects the number of objects written, not bytes: 4 objects of 2 bytes append 8
        // bytes and return 4.
        return count;
    };
    rw->size = [](SDL_RWops* ops) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1)->size());
    };
    // Ignores the requested position and reports the end, so output can only be appended in order.
    rw->seek = [](SDL_RWops* ops, Sint64, int) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ops->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, std::size_t, std::size_t) -> std::size_t { return 0; };
    // Frees the stream alone; the vector belongs to encodePng and is still to be returned.
    rw->close = [](SDL_RWops* ops) -> int {
        SDL_FreeRW(ops);
        return 0;
    };
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) {
        // The encoder has not taken over the stream yet, so this path must close it itself.
        SDL_RWclose(rw);
        throw std::runtime_error(std::string("cannot make the picture: ") + SDL_GetError());
    }
    // The 1 hands `rw` over to be closed by the save, so it must not be touched afterwards.
    const int result = IMG_SavePNG_RW(surface, rw, 1);
    SDL_FreeSurface(surface);
    if (result != 0) throw std::runtime_error(std::string("cannot encode the picture: ") + IMG_GetError());
    return bytes;
}

}  // namespace engine
