#include "engine/canvas/CanvasRenderer.h"

#include "engine/canvas/CanvasMesh.h"
#include "engine/canvas/FontLibrary.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/core/Log.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

namespace {

// Each kind of shape has a program of its own, made from these sources with the kind's name defined after the
// version line: a software rasteriser runs every branch of a program for every pixel, so each pixel is shaded only
// for what its shape needs. Everything but the place in the atlas, in the shape and a fill's colour is the same at
// every corner of a shape, so it reaches the pixels unblended ("flat"), which spares such a rasteriser most of its
// interpolation. Shapes are cut to their masks before they are drawn, so no program tests the mask.
constexpr const char* kKindDefines[kCanvasKinds] = {"#define SPRITE\n", "#define GLYPH\n", "#define PANEL\n", "#define SHADOW\n",
                                                    "#define FILL\n"};

constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 uScreen;
uniform float uRows;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec4 aStyle;
layout(location = 5) in vec4 aExtra;
#ifdef FILL
out vec4 vColor;
#else
flat out vec4 vColor;
#endif
#if defined(SPRITE) || defined(GLYPH)
out vec2 vUv;
#endif
#if defined(PANEL) || defined(SHADOW)
out vec2 vOffset;
flat out vec2 vHalf;
flat out vec4 vStyle;
#endif
#if defined(SPRITE) || defined(PANEL) || defined(SHADOW)
flat out vec2 vExtra;
#endif
void main() {
    vColor = aColor;
#if defined(SPRITE) || defined(GLYPH)
    // Pictures and glyphs are placed in their whole atlas's coordinates; each texture holds only the top rows in use.
    vUv = vec2(aUv.x, aUv.y * uRows);
#endif
#if defined(PANEL) || defined(SHADOW)
    vOffset = aShape.xy;
    vHalf = aShape.zw;
    vStyle = aStyle;
#endif
#if defined(SPRITE) || defined(PANEL) || defined(SHADOW)
    vExtra = aExtra.xy;
#endif
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Panels are measured as a distance from a rectangle with cut corners, which gives smooth edges at any size.
constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
#ifdef FILL
in vec4 vColor;
#else
flat in vec4 vColor;
#endif
#if defined(SPRITE) || defined(GLYPH)
uniform sampler2D uAtlas;
in vec2 vUv;
#endif
#if defined(PANEL) || defined(SHADOW)
in vec2 vOffset;
flat in vec2 vHalf;
flat in vec4 vStyle;
#endif
#if defined(SPRITE) || defined(PANEL) || defined(SHADOW)
flat in vec2 vExtra;
#endif
out vec4 fragColor;

#if defined(PANEL) || defined(SHADOW)
float panelDistance(vec2 p, vec2 halfSize, float cut) {
    vec2 q = abs(p) - halfSize;
    float box = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
    if (cut <= 0.0) return box;
    float chamfer = (abs(p.x) + abs(p.y) - (halfSize.x + halfSize.y - cut)) * 0.70710678;
    return max(box, chamfer);
}
#endif

vec3 grey(vec3 c) { return vec3(dot(c, vec3(0.299, 0.587, 0.114))); }

void main() {
    vec4 c = vColor;
#ifdef SPRITE
    vec4 t = texture(uAtlas, vUv);
    if (vExtra.x > 0.5) t.rgb = grey(t.rgb);
    c *= t;
#endif
#ifdef GLYPH
    c.a *= texture(uAtlas, vUv).r;
#endif
#ifdef PANEL
    float d = panelDistance(vOffset, vHalf, vStyle.x);
    float height = clamp(vOffset.y / max(vHalf.y, 1.0), -1.0, 1.0);
    c.rgb *= 1.0 + vStyle.z * height * 0.5;
    if (vStyle.y > 0.0) {
        float edge = clamp(d + vStyle.y + 0.5, 0.0, 1.0) * (0.55 + 0.45 * height);
        c.rgb = mix(c.rgb, min(c.rgb * 1.25 + 0.14, vec3(1.0)), edge);
    }
    if (vExtra.x > 0.5) c.rgb = grey(c.rgb);
    c.a *= clamp(0.5 - d, 0.0, 1.0);
#endif
#ifdef SHADOW
    float soft = max(vExtra.y, 1.0);
    c.a *= 1.0 - smoothstep(-soft, soft, panelDistance(vOffset, vHalf, vStyle.x));
#endif
    fragColor = vec4(c.rgb * c.a, c.a);
}
)";

unsigned Compile(GLenum type, const char* source, const char* defines) {
    // The defines go after the version line, which must come first.
    std::string text = source;
    text.insert(text.find('\n') + 1, defines);
    const char* code = text.c_str();
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &code, nullptr);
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

unsigned Link(const char* defines) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, kVertexShader, defines);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, kFragmentShader, defines);
    if (!vs || !fs) {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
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
        return 0;
    }
    return program;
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
    if (!_vao) return;
    for (const Program& p : _programs) glDeleteProgram(p.name);
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
    glDeleteTextures(1, &_sprites);
    glDeleteTextures(1, &_glyphs);
}

bool CanvasRenderer::init() {
    if (_vao) return true;
    if (_failed) return false;
    _failed = true;
    for (int kind = 0; kind < kCanvasKinds; ++kind) {
        const unsigned program = Link(kKindDefines[kind]);
        if (!program) {
            for (Program& p : _programs) glDeleteProgram(p.name);
            _programs = {};
            return false;
        }
        Program& p = _programs[static_cast<std::size_t>(kind)];
        p.name = program;
        p.screen = glGetUniformLocation(program, "uScreen");
        p.rows = glGetUniformLocation(program, "uRows");
        glUseProgram(program);
        // Pictures read the sprite atlas on unit 0, glyphs the glyph atlas on unit 1.
        glUniform1i(glGetUniformLocation(program, "uAtlas"), kind == static_cast<int>(VertexKind::Glyph) ? 1 : 0);
    }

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
    attribute(5, 4, offsetof(CanvasVertex, extra));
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
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const float spriteRowScale = static_cast<float>(SpriteAtlas::kSize) / static_cast<float>(_spriteRows);
    const float glyphRowScale = static_cast<float>(FontLibrary::kAtlasSize) / static_cast<float>(_glyphRows);
    for (int kind = 0; kind < kCanvasKinds; ++kind) {
        const Program& p = _programs[static_cast<std::size_t>(kind)];
        glUseProgram(p.name);
        glUniform2f(p.screen, screenSize.x, screenSize.y);
        if (p.rows >= 0) glUniform1f(p.rows, kind == static_cast<int>(VertexKind::Glyph) ? glyphRowScale : spriteRowScale);
    }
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
    int program = -1;
    bool blending = false;
    glDisable(GL_BLEND);
    for (const CanvasBatch& batch : mesh.batches) {
        const int kind = static_cast<int>(batch.kind);
        if (kind != program) glUseProgram(_programs[static_cast<std::size_t>(kind)].name);
        program = kind;
        if (batch.blended != blending) (batch.blended ? glEnable : glDisable)(GL_BLEND);
        blending = batch.blended;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(batch.firstIndex) * sizeof(std::uint32_t)));
        ++_drawCalls;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

}  // namespace engine
