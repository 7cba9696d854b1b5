#pragma once

#include "engine/core/Math.h"

namespace engine {

class CanvasMesh;
class SpriteAtlas;
class FontLibrary;

/// Draws the canvas batch with OpenGL ES 3: one draw call, both atlases bound. Needs the window's context to be
/// current; it makes its objects on first use.
class CanvasRenderer final {
public:
    CanvasRenderer() = default;
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;
    ~CanvasRenderer();

    void draw(const CanvasMesh& mesh, vec2 screenSize, SpriteAtlas& sprites, FontLibrary& fonts);
    int drawCalls() const { return _drawCalls; }

private:
    bool init();

    unsigned _program = 0, _vao = 0, _vbo = 0, _ibo = 0, _sprites = 0, _glyphs = 0;
    int _screenUniform = -1, _spriteRowsUniform = -1, _glyphRowsUniform = -1;
    int _spriteRows = 0;  ///< Rows of the sprite texture, which grows with the atlas's pictures.
    int _glyphRows = 0;   ///< Rows of the glyph texture, which grows with the glyph atlas.
    bool _failed = false;
    int _drawCalls = 0;
};

}  // namespace engine
