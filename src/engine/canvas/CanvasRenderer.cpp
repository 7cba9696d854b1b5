#include "engine/canvas/CanvasRenderer.h"

#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/FontLibrary.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/core/Log.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

// Everything but the place in the atlas and in the shape is the same at every corner of a shape, so it reaches the
// pixels unblended ("flat"), which spares a software rasteriser most of its interpolation.
constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 uScreen;
uniform float uSpriteRows;
uniform float uGlyphRows;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aStyle;
layout(location = 5) in vec4 aClip;
layout(location = 6) in vec4 aExtra;
out vec2 vUv;
out vec2 vOffset;
flat out vec2 vHalf;
flat out vec4 vColor;
flat out vec4 vStyle;
flat out vec4 vClip;
flat out vec4 vExtra;
void main() {
    vUv = aUv;
    // Pictures and glyphs are placed in their whole atlas's coordinates; each texture holds only the top rows in use.
    int kind = int(aStyle.w + 0.5);
    if (kind == 0) vUv.y *= uSpriteRows;
    else if (kind == 1) vUv.y *= uGlyphRows;
    vOffset = aShape.xy;
    vHalf = aShape.zw;
    vColor = aColor;
    vStyle = aStyle;
    vClip = aClip;
    vExtra = aExtra;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Kinds: 0 picture, 1 glyph, 2 kit panel, 3 soft shadow. Panels are measured as a distance from a rectangle
// with cut corners, which gives smooth edges at any size. A software rasteriser runs every branch for every pixel,
// so what two kinds share is worked out once. The mask's rectangle is in window pixels, as gl_FragCoord is.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
in vec2 vUv;
in vec2 vOffset;
flat in vec2 vHalf;
flat in vec4 vColor;
flat in vec4 vStyle;
flat in highp vec4 vClip;
flat in vec4 vExtra;
out vec4 fragColor;

float panelDistance(vec2 p, vec2 halfSize, float cut) {
    vec2 q = abs(p) - halfSize;
    float box = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
    if (cut <= 0.0) return box;
    float chamfer = (abs(p.x) + abs(p.y) - (halfSize.x + halfSize.y - cut)) * 0.70710678;
    return max(box, chamfer);
}

vec3 grey(vec3 c) { return vec3(dot(c, vec3(0.299, 0.587, 0.114))); }

void main() {
    highp vec2 at = gl_FragCoord.xy;
    if (at.x < vClip.x || at.y < vClip.y || at.x > vClip.z || at.y > vClip.w) discard;
    int kind = int(vStyle.w + 0.5);
    vec4 c = vColor;
    float d = kind >= 2 ? panelDistance(vOffset, vHalf, vStyle.x) : 0.0;
    if (kind == 0) {
        vec4 t = texture(uSprites, vUv);
        if (vExtra.x > 0.5) t.rgb = grey(t.rgb);
        c *= t;
    } else if (kind == 1) {
        c.a *= texture(uGlyphs, vUv).r;
    } else if (kind == 2) {
        float height = clamp(vOffset.y / max(vHalf.y, 1.0), -1.0, 1.0);
        c.rgb *= 1.0 + vStyle.z * height * 0.5;
        if (vStyle.y > 0.0) {
            float edge = clamp(d + vStyle.y + 0.5, 0.0, 1.0) * (0.55 + 0.45 * height);
            c.rgb = mix(c.rgb, min(c.rgb * 1.25 + 0.14, vec3(1.0)), edge);
        }
        if (vExtra.x > 0.5) c.rgb = grey(c.rgb);
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    } else {
        float soft = max(vExtra.y, 1.0);
        c.a *= 1.0 - smoothstep(-soft, soft, d);
    }
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

unsigned Compile(GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        Log::error("The canvas shader does not compile: {}", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

unsigned MakeTexture(GLint internalFormat, GLenum format, int width, int height) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

/// Rows of an atlas's texture made for `usedRows` of its `atlasRows`: a quarter more than in use, in whole steps, so
/// that a software renderer, which keeps textures in the process's memory, holds little more than the part in use,
/// and a filling atlas makes its texture anew only now and then.
int TextureRows(int usedRows, int atlasRows) {
    constexpr int kStep = 64;
    const int wanted = std::max(usedRows + usedRows / 4, kStep);
    return std::min(atlasRows, (wanted + kStep - 1) / kStep * kStep);
}

/// Sends rows of an atlas `size` pixels wide to its texture.
void UploadRows(unsigned texture, GLenum format, int size, int bytesPerPixel, const std::uint8_t* pixels, AtlasRows rows) {
    if (rows.empty()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows.first, size, rows.end - rows.first, format, GL_UNSIGNED_BYTE,
                    pixels + static_cast<std::size_t>(rows.first) * size * bytesPerPixel);
}

}  // namespace

CanvasRenderer::~CanvasRenderer() {
    if (!_program) return;
    glDeleteProgram(_program);
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
    glDeleteTextures(1, &_sprites);
    glDeleteTextures(1, &_glyphs);
}

bool CanvasRenderer::init() {
    if (_program) return true;
    if (_failed) return false;
    _failed = true;
    const unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!vs || !fs) return false;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        Log::error("The canvas shader does not link");
        glDeleteProgram(program);
        return false;
    }
    _program = program;
    _screenUniform = glGetUniformLocation(program, "uScreen");
    _spriteRowsUniform = glGetUniformLocation(program, "uSpriteRows");
    _glyphRowsUniform = glGetUniformLocation(program, "uGlyphRows");
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uSprites"), 0);
    glUniform1i(glGetUniformLocation(program, "uGlyphs"), 1);

    glGenVertexArrays(1, &_vao);
    glBindVertexArray(_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    const auto stride = static_cast<GLsizei>(sizeof(CanvasVertex));
    auto attribute = [&](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 2, offsetof(CanvasVertex, position));
    attribute(1, 2, offsetof(CanvasVertex, uv));
    attribute(2, 4, offsetof(CanvasVertex, color));
    attribute(3, 4, offsetof(CanvasVertex, shape));
    attribute(4, 4, offsetof(CanvasVertex, style));
    attribute(5, 4, offsetof(CanvasVertex, clip));
    attribute(6, 4, offsetof(CanvasVertex, extra));
    glBindVertexArray(0);

    _failed = false;
    return true;
}

void CanvasRenderer::draw(const CanvasMesh& mesh, vec2 screenSize, SpriteAtlas& sprites, FontLibrary& fonts) {
    _drawCalls = 0;
    if (mesh.indices.empty() || !init()) return;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A texture made here starts empty and takes every used row once; after that only new rows go.
    AtlasRows spriteRows = sprites.dirtyRows(), glyphRows = fonts.atlasDirtyRows();
    if (!_sprites || sprites.usedRows() > _spriteRows) {
        glDeleteTextures(1, &_sprites);
        _spriteRows = TextureRows(sprites.usedRows(), SpriteAtlas::kSize);
        _sprites = MakeTexture(GL_RGBA8, GL_RGBA, SpriteAtlas::kSize, _spriteRows);
        spriteRows.add(0, sprites.usedRows());
    }
    if (!_glyphs || fonts.atlasUsedRows() > _glyphRows) {
        glDeleteTextures(1, &_glyphs);
        _glyphRows = TextureRows(fonts.atlasUsedRows(), FontLibrary::kAtlasSize);
        _glyphs = MakeTexture(GL_R8, GL_RED, FontLibrary::kAtlasSize, _glyphRows);
        glyphRows.add(0, fonts.atlasUsedRows());
    }
    // Rows emptied when the glyph atlas made room may lie below what this texture ever held.
    glyphRows.end = std::min(glyphRows.end, _glyphRows);
    UploadRows(_sprites, GL_RGBA, SpriteAtlas::kSize, 4, sprites.pixels(), spriteRows);
    sprites.markUploaded();
    UploadRows(_glyphs, GL_RED, FontLibrary::kAtlasSize, 1, fonts.atlasPixels(), glyphRows);
    fonts.markAtlasUploaded();
    glViewport(0, 0, static_cast<GLsizei>(screenSize.x), static_cast<GLsizei>(screenSize.y));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_program);
    glUniform2f(_screenUniform, screenSize.x, screenSize.y);
    glUniform1f(_spriteRowsUniform, static_cast<float>(SpriteAtlas::kSize) / static_cast<float>(_spriteRows));
    glUniform1f(_glyphRowsUniform, static_cast<float>(FontLibrary::kAtlasSize) / static_cast<float>(_glyphRows));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _sprites);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _glyphs);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(CanvasVertex)), mesh.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
    ++_drawCalls;
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
