#pragma once

#include "engine/canvas/CanvasMesh.h"
#include "engine/core/Math.h"

#include <array>

namespace engine {

class SpriteAtlas;
class FontLibrary;

/// Draws the canvas with OpenGL ES 3: a draw call for each of the mesh's batches, both atlases bound. Needs the
/// window's context to be current; it makes its objects on first use.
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

    struct Program {
        unsigned name = 0;
        int screen = -1, rows = -1;
    };
    std::array<Program, kCanvasKinds> _programs{};  ///< One for each kind of vertex.
    unsigned _vao = 0, _vbo = 0, _ibo = 0, _sprites = 0, _glyphs = 0;
    int _spriteRows = 0;  ///< Rows of the sprite texture, which grows with the atlas's pictures.
    int _glyphRows = 0;   ///< Rows of the glyph texture, which grows with the glyph atlas.
    bool _failed = false;
    int _drawCalls = 0;
};

}  // namespace engine
