#pragma once

#include "engine/render/Picture.h"

#include <filesystem>
#include <memory>

namespace engine {

/// A picture on the graphics card, repeating, with mipmaps. Anisotropic filtering is never switched on: it
/// stalls software renderers for seconds.
class Texture final {
public:
    explicit Texture(Picture image) : _image(std::move(image)) {}
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    /// A PNG or JPEG file; throws AssetError naming the file.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& path);
    /// An SVG file drawn to fit the given size in pixels, keeping its proportions.
    static std::shared_ptr<Texture> LoadSvg(const std::filesystem::path& path, int width, int height);
    /// One white pixel: what an untextured material samples.
    static const std::shared_ptr<Texture>& White();

    int width() const { return _image.width; }
    int height() const { return _image.height; }
    const Picture& image() const { return _image; }

    /// The GL texture name, uploaded on first use; needs a current GL context.
    unsigned handle();
    /// Whether some texel is clear enough for the lit shader to cut it out of a solid surface.
    bool hasHoles() const;

private:
    Picture _image;
    mutable signed char _holes = -1;  ///< -1 until first asked
    unsigned _handle = 0;
    unsigned _generation = 0;  ///< The GL context that the handle belongs to.
};

using TexturePtr = std::shared_ptr<Texture>;

}  // namespace engine
