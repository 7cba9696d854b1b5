/*
 * Uploads a picture to the graphics card when its GL name is first asked for, and again once the
 * GL context has been replaced. The pixels stay in memory for those uploads and for the alpha
 * scan. The generation kept beside the name tells whether it belongs to the present context.
 */
#include "engine/render/Texture.h"

#include "engine/assets/Assets.h"

#include "engine/render/Display.h"
#include "engine/render/Gl.h"

namespace engine {

// A name from an earlier context is left alone, since the same number may now belong to another
// texture.
Texture::~Texture() {
    if (_handle && _generation == Display::contextGeneration()) glDeleteTextures(1, &_handle);
}

namespace {
// Pictures load through the asset cache, one shared texture per resource path; an SVG is drawn at 256 pixels.
[[maybe_unused]] const bool kRegistered = [] {
    Assets::registerLoader<Texture>({".png", ".jpg", ".jpeg"},
                                    [](const std::filesystem::path& file, Assets&) { return Texture::Load(file); });
    return true;
}();
}  // namespace

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& path) {
    return std::make_shared<Texture>(Picture::Load(path));
}

std::shared_ptr<Texture> Texture::LoadSvg(const std::filesystem::path& path, int width, int height) {
    return std::make_shared<Texture>(Picture::LoadSvg(path, width, height));
}

const std::shared_ptr<Texture>& Texture::White() {
    static const auto white = std::make_shared<Texture>(Picture{1, 1, {255, 255, 255, 255}});
    return white;
}

// Scans once and keeps the answer. Alpha 5 of 255 is 1.96% and counts as a hole; 6 is 2.35% and
// does not.
bool Texture::hasHoles() const {
    if (_holes < 0) {
        _holes = 0;
        // The lit shader drops texels below 2% alpha.
        for (std::size_t i = 3; i < _image.rgba.size(); i += 4)
            if (_image.rgba[i] < 6) {
                _holes = 1;
                break;
            }
    }
    return _holes == 1;
}

unsigned Texture::handle() {
    // A name from a replaced context is forgotten, not deleted, which leads to a new upload below.
    // An empty picture gives 0.
    if (_generation != Display::contextGeneration()) _handle = 0;
    if (_handle || _image.empty()) return _handle;
    _generation = Display::contextGeneration();
    glGenTextures(1, &_handle);
    glBindTexture(GL_TEXTURE_2D, _handle);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _image.width, _image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, _image.rgba.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return _handle;
}

}  // namespace engine
