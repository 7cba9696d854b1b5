#pragma once

#include "engine/render/Picture.h"

namespace engine {

/// Makes a framebuffer of this size that draws into a linear, edge-clamped RGBA8 texture with a 24-bit depth and
/// stencil buffer, and leaves no framebuffer bound; false when the driver finds it incomplete (the names are made
/// either way, for the caller to delete). Needs a current GL context.
bool MakeColorDepthTarget(int width, int height, unsigned& framebuffer, unsigned& color, unsigned& depth);

/// A picture that a camera draws into, such as the minimap's top-down view. The interface shows it by its GL
/// texture name. The storage is made on the first draw, so a render texture can exist without a window.
class RenderTexture final {
public:
    RenderTexture(int width, int height) : _width(width), _height(height) {}
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;
    ~RenderTexture();

    int width() const { return _width; }
    int height() const { return _height; }
    /// The colour texture's GL name; 0 until drawn once.
    unsigned textureHandle() const { return _color; }

    /// Makes the storage if needed and binds it for drawing. Needs a current GL context.
    void bindForDrawing();
    /// What was drawn into it, rows from the top down; empty before the first draw.
    Picture read();

private:
    int _width, _height;
    unsigned _framebuffer = 0, _color = 0, _depth = 0;
    unsigned _generation = 0;
};

}  // namespace engine
