/*
 * Keeps an offscreen colour texture with a depth and stencil buffer, made on the first
 * bindForDrawing() and made again once the GL context has been replaced. The stored context
 * generation tells whether the GL names still belong to the current context, and drawing, reading
 * and destruction each compare it first. bindForDrawing() leaves the framebuffer bound, whereas a
 * read() that copies pixels ends with framebuffer 0 bound.
 */
#include "engine/render/RenderTexture.h"

#include "engine/core/Log.h"
#include "engine/render/Display.h"
#include "engine/render/Gl.h"

#include <algorithm>
#include <vector>

namespace engine {

RenderTexture::~RenderTexture() {
    // Names from an earlier context may stand for other objects in the current one, so they are
    // left alone.
    if (_generation != Display::contextGeneration()) return;
    if (_framebuffer) glDeleteFramebuffers(1, &_framebuffer);
    if (_color) glDeleteTextures(1, &_color);
    if (_depth) glDeleteRenderbuffers(1, &_depth);
}

bool MakeColorDepthTarget(int width, int height, unsigned& framebuffer, unsigned& color, unsigned& depth) {
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and could not be sampled properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return complete;
}

void RenderTexture::bindForDrawing() {
    if (_generation != Display::contextGeneration()) {
        // Forgotten rather than deleted, so that the test below makes new storage.
        _framebuffer = _color = _depth = 0;
        _generation = Display::contextGeneration();
    }
    if (!_framebuffer) {
        if (!MakeColorDepthTarget(_width, _height, _framebuffer, _color, _depth))
            Log::error("RenderTexture: incomplete framebuffer");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
}

Picture RenderTexture::read() {
    Picture image;
    if (!_framebuffer || _generation != Display::contextGeneration()) return image;
    image.width = _width;
    image.height = _height;
    image.rgba.resize(static_cast<std::size_t>(_width) * _height * 4);
    std::vector<std::uint8_t> rows(image.rgba.size());
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, _width, _height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::size_t stride = static_cast<std::size_t>(_width) * 4;
    // GL returns the bottom row first, so the rows are turned over: with a height of 3, row 0 of
    // the picture comes from row 2 of the read.
    for (int y = 0; y < _height; ++y)
        std::copy_n(&rows[static_cast<std::size_t>(_height - 1 - y) * stride], stride,
                    &image.rgba[static_cast<std::size_t>(y) * stride]);
    return image;
}

}  // namespace engine
