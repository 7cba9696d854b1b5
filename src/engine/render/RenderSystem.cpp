#include "engine/render/RenderSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Environment.h"
#include "engine/render/Gl.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Outline.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Sun.h"
#include "engine/render/TrailRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace engine {
namespace {

/// Half the side of the square around the view that the sun's shadow map covers, scene units.
constexpr float kShadowRadius[] = {0, 45, 60};
/// The lowest quality keeps a tiny map that is never drawn into, so that the shader always samples a depth texture.
constexpr int kShadowMapSize[] = {16, 1024, 1536};
/// Taps of the shadow map a pixel takes, by quality. Each shadowed program is built for its count, so that its loop
/// is unrolled: a software rasteriser runs a loop whose length comes from a uniform far slower.
constexpr int kShadowTaps[] = {0, 8, 4};
/// The shadow maps keep sixteen bits of depth. Over their depth range, six radii, a step is under 6 mm, far below
/// the lookup's bias; and a software rasteriser copies the still depths into the map every frame and samples it
/// many times a pixel, at half the bytes of the next larger format.
constexpr GLenum kShadowDepthFormat = GL_DEPTH_COMPONENT16;
constexpr GLenum kShadowDepthType = GL_UNSIGNED_SHORT;
/// The still casters' square is wider than the shadow map by this share of the map's side on each side.
constexpr int kStillMarginShare = 8;
/// A software rasteriser starts shading only what it has been handed, and meanwhile the drawing thread goes on
/// working out the next triangles; handing the solid surfaces over in runs of this many draws lets both work at
/// once. A graphics card gains nothing by it and a tiled one loses, so only the software renderer is handed runs.
constexpr std::size_t kSoftwareRunOfDraws = 48;
/// A draw costs a software rasteriser's drawing thread about as much as this many triangles: a run of a static
/// batch's squares takes in a gap of fewer unseen triangles than that rather than starting another draw.
constexpr std::uint32_t kRunGapTriangles = 96;

/// The six planes of a view volume, each as (normal, distance) with the inside positive.
struct Frustum {
    std::array<vec4, 6> planes;

    explicit Frustum(const mat4& m) {
        const vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]}, row1{m[0][1], m[1][1], m[2][1], m[3][1]},
            row2{m[0][2], m[1][2], m[2][2], m[3][2]}, row3{m[0][3], m[1][3], m[2][3], m[3][3]};
        planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
        for (auto& p : planes) p /= glm::length(vec3(p));
    }

    bool sees(const Bounds& box) const {
        if (box.empty()) return false;
        for (const auto& p : planes) {
            const vec3 far{p.x > 0 ? box.max.x : box.min.x, p.y > 0 ? box.max.y : box.min.y, p.z > 0 ? box.max.z : box.min.z};
            if (glm::dot(vec3(p), far) + p.w < 0) return false;
        }
        return true;
    }
};

vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }

/// Whether a box of background scenery lies beyond `distance` of `eye` (a distance of 0 keeps all scenery).
bool BeyondSceneryDistance(bool scenery, const Bounds& box, vec3 eye, float distance) {
    if (!scenery || distance <= 0) return false;
    return glm::distance(glm::clamp(eye, box.min, box.max), eye) > distance;
}

bool BeyondSceneryDistance(const MeshRenderer& r, vec3 eye, float distance) {
    return BeyondSceneryDistance(r.scenery, r.worldBounds(), eye, distance);
}

/// Hands `each(range, box)` the squares of a static batch that `seen(box)` lets through, boxes in world space: each
/// square alone, or, when `joined`, squares that follow one another in the mesh as one run.
template <class Seen, class Each>
void ForEachSeenPart(const MeshRenderer& r, bool joined, Seen&& seen, Each&& each) {
    const mat4 toWorld = r.transform().localToWorld();
    Mesh::Submesh run;
    Bounds runBox;
    bool open = false;
    for (const MeshRenderer::Part& part : r.parts) {
        const Bounds box = part.box.transformed(toWorld);
        if (!seen(box)) continue;
        if (open && joined && part.firstIndex - (run.firstIndex + run.indexCount) < kRunGapTriangles * 3) {
            run.indexCount = part.firstIndex + part.indexCount - run.firstIndex;
            runBox.add(box);
            continue;
        }
        if (open) each(run, runBox);
        run = {part.firstIndex, part.indexCount};
        runBox = box;
        open = true;
    }
    if (open) each(run, runBox);
}

bool InWorld(const Component& c, const World& world) { return &c.world() == &world; }

/// The surfaces that the lit programs tell apart: vertex colours alone, textured, and textured with holes.
enum LitKind : std::size_t { kPlain = 0, kTextured = 1, kCutout = 2, kSurfaceKinds = 3 };

/// How the lit programs light: by corner (the lowest quality), by pixel, and by pixel with the sun's shadow map at
/// medium or high quality, which take different counts of shadow taps.
enum Lighting : std::size_t { kByCorner = 0, kByPixel = 1, kShadowedMedium = 2, kShadowedHigh = 3, kLightings = 4 };

/// The quality whose shadow taps a shadowed lighting takes.
RenderQuality ShadowQuality(Lighting lighting) {
    return lighting == kShadowedMedium ? RenderQuality::Medium : RenderQuality::High;
}

LitKind KindOf(const Material& m) { return !m.texture ? kPlain : m.texture->hasHoles() ? kCutout : kTextured; }

struct Blended {
    float distance;
    MeshRenderer* renderer;
    std::size_t submesh;
    Mesh::Submesh range;  ///< Of the mesh's indices: the submesh's, or a static batch's squares.
};

struct Solid {
    float distance;
    MeshRenderer* renderer;
    std::size_t submesh;
    LitKind kind;
    Mesh::Submesh range;
};

}  // namespace

struct RenderSystem::Gpu {
    /// By [lighting][surface kind].
    std::array<std::array<std::unique_ptr<ShaderProgram>, kSurfaceKinds>, kLightings> lit;
    std::unique_ptr<ShaderProgram> depth, flat, sky, effect, flatPixels, smooth;
    unsigned emptyVao = 0;
    unsigned shadowFramebuffer = 0, shadowTexture = 0;
    int shadowSize = 0;
    mat4 lightMatrix{1};
    bool shadowsReady = false;
    Mesh dynamic;  ///< Particles, trails and blobs, rebuilt for each draw.
    bool failed = false;

    /// The screen's cameras draw here at medium and high quality, and the picture is drawn onto the window with its
    /// edges smoothed once they are done; the lowest quality draws straight onto the window. Smoothing the finished
    /// picture costs a software rasteriser a small part of what four samples a pixel did.
    struct SceneTarget {
        unsigned framebuffer = 0, color = 0, depth = 0;  // framebuffer, texture, renderbuffer
        int width = 0, height = 0;
        bool broken = false;  ///< The driver refused it: every quality draws straight onto the window.

        ~SceneTarget() { release(); }
        void release() {
            if (framebuffer) glDeleteFramebuffers(1, &framebuffer), framebuffer = 0;
            if (color) glDeleteTextures(1, &color), color = 0;
            if (depth) glDeleteRenderbuffers(1, &depth), depth = 0;
            width = height = 0;
        }
        /// Makes the buffers for a screen of this size; false when the driver cannot.
        bool fit(int w, int h) {
            if (broken) return false;
            if (w == width && h == height && framebuffer) return true;
            release();
            if (!MakeColorDepthTarget(w, h, framebuffer, color, depth)) return fail("incomplete framebuffer");
            width = w;
            height = h;
            return true;
        }
        /// Draws one camera's rectangle of the picture onto the window, its edges smoothed. The pixels off the edges
        /// are copied first and marked in the stencil, and the blend then shades only the rest: most of a picture
        /// lies off its edges. Without a stencil the blend shades every pixel, to the same picture.
        void present(ShaderProgram& flatPixels, ShaderProgram& smooth, unsigned emptyVao, int x, int y, int w, int h) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, width, height);
            glEnable(GL_SCISSOR_TEST);
            glScissor(x, y, w, h);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glStencilMask(0xFF);
            glClearStencil(0);
            glClear(GL_STENCIL_BUFFER_BIT);
            glEnable(GL_STENCIL_TEST);
            glActiveTexture(GL_TEXTURE0);
            glBindTexture(GL_TEXTURE_2D, color);
            glBindVertexArray(emptyVao);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            flatPixels.use();
            flatPixels.set("uScene", 0);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glStencilFunc(GL_EQUAL, 0, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            smooth.use();
            smooth.set("uScene", 0);
            smooth.set("uTexel", vec2(1.0f / static_cast<float>(width), 1.0f / static_cast<float>(height)));
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glDisable(GL_STENCIL_TEST);
            glDisable(GL_SCISSOR_TEST);
            if (glGetError() != GL_NO_ERROR) fail("smoothing refused");
        }
        bool fail(const char* why) {
            Log::warn("RenderSystem: the scene is drawn without smoothed edges ({})", why);
            release();
            broken = true;
            return false;
        }
    } scene;

    /// The shadow map's depths of the static batches, which never move, over a square a margin wider a side.
    struct StillCasters {
        unsigned framebuffer = 0, texture = 0;
        int size = 0;  ///< Texels a side.
        bool valid = false;
        vec3 toward{0}, up{0};
        float texel = 0;          ///< Scene units a texel, as the map's.
        glm::ivec2 anchor{0};     ///< The centre, in texels of the sun's axes.
        float depth = 0;          ///< The centre's depth along the light.
        std::size_t casters = 0;  ///< What was drawn, to notice a batch that came or went.
        std::size_t sum = 0;

        ~StillCasters() { release(); }
        void release() {
            if (framebuffer) glDeleteFramebuffers(1, &framebuffer), framebuffer = 0;
            if (texture) glDeleteTextures(1, &texture), texture = 0;
            size = 0;
            valid = false;
        }
        /// Makes the depth texture `side` texels a side; false when the driver cannot.
        bool fit(int side) {
            if (side == size && framebuffer) return true;
            release();
            glGenTextures(1, &texture);
            glBindTexture(GL_TEXTURE_2D, texture);
            glTexImage2D(GL_TEXTURE_2D, 0, kShadowDepthFormat, side, side, 0, GL_DEPTH_COMPONENT, kShadowDepthType, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            glGenFramebuffers(1, &framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
            GLenum none = GL_NONE;
            glDrawBuffers(1, &none);
            glReadBuffer(GL_NONE);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                release();
                return false;
            }
            size = side;
            return true;
        }
    } still;

    ~Gpu() {
        if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
        if (shadowFramebuffer) glDeleteFramebuffers(1, &shadowFramebuffer);
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);
    }

    void makeShadowMap(int size) {
        if (size == shadowSize) return;
        if (shadowTexture) glDeleteTextures(1, &shadowTexture);
        if (!shadowFramebuffer) glGenFramebuffers(1, &shadowFramebuffer);
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, kShadowDepthFormat, size, size, 0, GL_DEPTH_COMPONENT, kShadowDepthType, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize = size;
    }

    void drawDynamic() {
        dynamic.changed();
        dynamic.bind();
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(dynamic.indices.size()), GL_UNSIGNED_INT, nullptr);
    }
};

RenderSystem::RenderSystem(World& world) : _world(world) {}
RenderSystem::~RenderSystem() = default;

void RenderSystem::shutdown() { _gpu.reset(); }

void RenderSystem::afterLateUpdate() {
    const float dt = _world.time().deltaTime();
    for (ParticleSystem* p : std::vector<ParticleSystem*>(ParticleSystem::all()))
        if (InWorld(*p, _world)) p->simulate(dt);
    for (TrailRenderer* t : TrailRenderer::all())
        if (InWorld(*t, _world)) t->simulate(dt);
}

void RenderSystem::render() {
    if (!Display::current() || (_gpu && _gpu->failed)) return;
    if (!_gpu) {
        _gpu = std::make_unique<Gpu>();
        try {
            for (std::size_t lighting = 0; lighting < kLightings; ++lighting)
                for (std::size_t kind = 0; kind < kSurfaceKinds; ++kind) {
                    const bool shadowed = lighting == kShadowedMedium || lighting == kShadowedHigh;
                    std::string defines;
                    if (shadowed) {
                        defines = shaders::kLitShadowsDefine;
                        const int taps = kShadowTaps[static_cast<int>(ShadowQuality(static_cast<Lighting>(lighting)))];
                        defines += "#define SHADOW_TAPS " + std::to_string(taps) + "\n";
                    }
                    if (kind != kPlain) defines += shaders::kLitTexturedDefine;
                    if (kind == kCutout) defines += shaders::kLitCutoutDefine;
                    const auto withDefines = [&](std::string source) { return source.insert(source.find('\n') + 1, defines); };
                    const bool corners = lighting == kByCorner;
                    const char* kinds[] = {"", " textured", " cutout"};
                    const char* lightings[] = {"corner-lit", "lit", "shadowed (medium)", "shadowed (high)"};
                    _gpu->lit[lighting][kind] = std::make_unique<ShaderProgram>(
                        std::string(lightings[lighting]) + kinds[kind],
                        withDefines(corners ? shaders::kCornerLitVertex : shaders::kLitVertex),
                        withDefines(corners ? shaders::kCornerLitFragment : shaders::kLitFragment));
                }
            _gpu->depth = std::make_unique<ShaderProgram>("depth", shaders::kDepthVertex, shaders::kFlatFragment);
            _gpu->sky = std::make_unique<ShaderProgram>("sky", shaders::kSkyVertex, shaders::kSkyFragment);
            _gpu->effect = std::make_unique<ShaderProgram>("effect", shaders::kEffectVertex, shaders::kEffectFragment);
            std::string flatPixels = shaders::kSmoothFragment;
            flatPixels.insert(flatPixels.find('\n') + 1, shaders::kFlatPixelsDefine);
            _gpu->flatPixels = std::make_unique<ShaderProgram>("flat pixels", shaders::kFullScreenVertex, flatPixels);
            _gpu->smooth = std::make_unique<ShaderProgram>("smooth", shaders::kFullScreenVertex, shaders::kSmoothFragment);
        } catch (const std::exception& error) {
            Log::error("RenderSystem: {}", error.what());
            _gpu->failed = true;
            return;
        }
        glGenVertexArrays(1, &_gpu->emptyVao);
    }
    // An offscreen surface has no swap to hand a frame to the driver, and a software rasteriser then gathers frame
    // upon frame into one growing scene (1.7 GB and stalls of seconds in a battle). Hand the last frame over first.
    glFlush();
    _stats = {};
    // By depth, and in order of enabling where depths are equal.
    std::vector<std::pair<std::size_t, Camera*>> ordered;
    for (Camera* c : Camera::all())
        if (InWorld(*c, _world)) ordered.emplace_back(ordered.size(), c);
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        return a.second->depth != b.second->depth ? a.second->depth < b.second->depth : a.first < b.first;
    });
    std::vector<Camera*> cameras;
    for (const auto& [order, c] : ordered) cameras.push_back(c);
    Camera* main = nullptr;
    for (Camera* c : cameras)
        if (!c->targetTexture) {
            main = c;
            break;
        }
    _gpu->shadowsReady = false;
    if (_gpu->shadowSize == 0) {
        _gpu->makeShadowMap(kShadowMapSize[0]);
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    if (main) renderShadowMap(*main);
    // The lowest quality spends nothing on smoothing edges.
    const bool smoothed = _quality != RenderQuality::Low && main && _gpu->scene.fit(Screen::width(), Screen::height());
    if (!smoothed && _quality == RenderQuality::Low) _gpu->scene.release();
    _sceneTarget = smoothed ? _gpu->scene.framebuffer : 0;
    for (Camera* c : cameras) drawCamera(*c, c == main);
    if (smoothed)
        for (Camera* c : cameras)
            if (!c->targetTexture) {
                const Rect rect = c->pixelRect();
                _gpu->scene.present(*_gpu->flatPixels, *_gpu->smooth, _gpu->emptyVao, static_cast<int>(rect.x),
                                    static_cast<int>(rect.y), std::max(1, static_cast<int>(rect.width)),
                                    std::max(1, static_cast<int>(rect.height)));
            }
    // A software rasteriser shades the finished scene while the drawing thread works out the interface.
    if (Display::current()->softwareRenderer()) glFlush();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Screen::width(), Screen::height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glUseProgram(0);
    glBindVertexArray(0);
}

void RenderSystem::renderShadowMap(Camera& camera) {
    Sun* sun = Sun::main();
    const int level = static_cast<int>(_quality);
    if (_quality == RenderQuality::Low || !sun || !sun->shadows || !camera.shadows || !InWorld(*sun, _world)) {
        if (_quality == RenderQuality::Low) _gpu->still.release();
        return;
    }
    Gpu& g = *_gpu;
    g.makeShadowMap(kShadowMapSize[level]);
    const float radius = kShadowRadius[level];
    const vec3 toward = glm::normalize(sun->transform().forward());
    vec3 flatForward = camera.transform().forward();
    flatForward.y = 0;
    flatForward = glm::length(flatForward) > 1e-3f ? glm::normalize(flatForward) : vec3(0, 0, 1);
    const vec3 center = camera.transform().position() + flatForward * radius * 0.6f;
    const vec3 up = std::abs(toward.y) > 0.99f ? vec3(0, 0, 1) : vec3(0, 1, 0);
    // The sun's axes through the world's origin: x and y across the map, z toward where the light goes.
    const mat4 axes = glm::lookAtLH(vec3(0), toward, up);
    const vec3 local = vec3(axes * vec4(center, 1));
    const float texel = 2 * radius / static_cast<float>(g.shadowSize);
    // The map's centre on whole texels, so that shadow edges do not crawl as the camera moves.
    const glm::ivec2 at{static_cast<int>(std::round(local.x / texel)), static_cast<int>(std::round(local.y / texel))};

    // What never moves keeps its depths from frame to frame, drawn over a square wider than the map by a margin a
    // side and copied into the map while the sun stands still and the view stays within the margin.
    Gpu::StillCasters& still = g.still;
    const int margin = g.shadowSize / kStillMarginShare;
    const bool keepsStill = sceneryDistance() <= 0;
    const bool sameLight = still.valid && still.toward == toward && still.up == up && still.texel == texel &&
                           still.size == g.shadowSize + 2 * margin && std::abs(local.z - still.depth) <= radius * 0.5f &&
                           std::abs(at.x - still.anchor.x) <= margin && std::abs(at.y - still.anchor.y) <= margin;
    if (!sameLight) {
        still.anchor = at;
        still.depth = local.z;
    }
    // Depths run over three radii either side of the centre, the centre's depth kept while the still depths are.
    const float zNear = still.depth - radius * 3.0f + 0.1f, zFar = still.depth + radius * 3.0f;
    const auto square = [&](glm::ivec2 middle, float half) {
        const float x = static_cast<float>(middle.x) * texel, y = static_cast<float>(middle.y) * texel;
        return glm::orthoLH_NO(x - half, x + half, y - half, y + half, zNear, zFar) * axes;
    };
    const mat4 lightViewProjection = square(at, radius);
    const mat4 stillViewProjection = square(still.anchor, radius + static_cast<float>(margin) * texel);
    const Frustum frustum(lightViewProjection), stillFrustum(stillViewProjection);

    // Only the levels of detail that the picture shows cast shadows.
    for (LodGroup* lod : LodGroup::all())
        if (InWorld(*lod, _world)) lod->apply(camera, lodBias());
    std::vector<MeshRenderer*> moving, fixed;
    std::size_t fixedSum = 0;
    for (MeshRenderer* r : MeshRenderer::all()) {
        if (!InWorld(*r, _world) || !r->mesh || !r->castShadows || r->hiddenByBatch || r->hiddenByLod) continue;
        if (keepsStill && r->staticBatch) {
            if (!stillFrustum.sees(r->worldBounds())) continue;
            fixed.push_back(r);
            fixedSum += reinterpret_cast<std::uintptr_t>(r) ^ reinterpret_cast<std::uintptr_t>(r->mesh.get());
            continue;
        }
        if (!frustum.sees(r->worldBounds()) || BeyondSceneryDistance(*r, camera.transform().position(), sceneryDistance()))
            continue;
        moving.push_back(r);
    }

    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Faces turned from the sun are left out as in the picture: a closed shape's sunward faces are nearer the sun
    // than its back, so the map holds the same depths, for half the rasterising. Two-sided surfaces keep both.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the light's view is left-handed as the camera's: see Mesh
    bool culling = true;
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    g.depth->use();
    g.depth->set("uOffset", vec2(0));
    g.depth->set("uScreenSize", vec2(1));
    const auto draw = [&](Mesh::Submesh range) {
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<std::uintptr_t>(range.firstIndex) * sizeof(std::uint32_t)));
        ++_stats.drawCalls;
    };
    const auto cast = [&](MeshRenderer& r, const Frustum& seen) {
        g.depth->set("uModel", r.transform().localToWorld());
        r.mesh->bind();
        for (std::size_t s = 0; s < r.mesh->submeshCount(); ++s) {
            const auto& materials = r.sharedMaterials;
            const Material* m = materials.empty() ? nullptr : materials[std::min(s, materials.size() - 1)].get();
            if (m && (m->blended() || !m->castShadows)) continue;
            if (const bool cull = !m || !m->doubleSided; cull != culling) {
                if (cull)
                    glEnable(GL_CULL_FACE);
                else
                    glDisable(GL_CULL_FACE);
                culling = cull;
            }
            if (r.parts.empty())
                draw(r.mesh->submesh(s));
            else
                ForEachSeenPart(
                    r, true, [&](const Bounds& box) { return seen.sees(box); },
                    [&](Mesh::Submesh run, const Bounds&) { draw(run); });
        }
    };

    const bool useStill = keepsStill && !fixed.empty() && still.fit(g.shadowSize + 2 * margin);
    if (useStill && !(sameLight && still.casters == fixed.size() && still.sum == fixedSum)) {
        glBindFramebuffer(GL_FRAMEBUFFER, still.framebuffer);
        glViewport(0, 0, still.size, still.size);
        glClear(GL_DEPTH_BUFFER_BIT);
        g.depth->set("uViewProjection", stillViewProjection);
        for (MeshRenderer* r : fixed) cast(*r, stillFrustum);
        still.valid = true;
        still.toward = toward;
        still.up = up;
        still.texel = texel;
        still.casters = fixed.size();
        still.sum = fixedSum;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
    glViewport(0, 0, g.shadowSize, g.shadowSize);
    if (useStill) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, still.framebuffer);
        const int x = at.x - still.anchor.x + margin, y = at.y - still.anchor.y + margin;
        glBlitFramebuffer(x, y, x + g.shadowSize, y + g.shadowSize, 0, 0, g.shadowSize, g.shadowSize, GL_DEPTH_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.shadowFramebuffer);
    } else {
        glClear(GL_DEPTH_BUFFER_BIT);
        for (MeshRenderer* r : fixed) moving.push_back(r);
        if (!fixed.empty()) still.valid = false;
    }
    g.depth->set("uViewProjection", lightViewProjection);
    for (MeshRenderer* r : moving) cast(*r, frustum);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // From world space to the map's texture space is done in the shader (x 0.5 + 0.5).
    g.lightMatrix = lightViewProjection;
    g.shadowsReady = true;
}

namespace {

/// Everything one camera's drawing needs to know, worked out once.
struct View {
    Camera& camera;
    mat4 viewProjection;
    vec3 eye;
    Frustum frustum;
    Environment::Settings env;
    Sun* sun;
    vec3 toSun;
    vec3 sunColor;
    vec2 fogRange;
    int width, height;
};

bool SeesLayer(const Camera& camera, const GameObject& o) {
    return (camera.cullingMask & (1u << (static_cast<unsigned>(o.layer()) & 31u))) != 0;
}

const Material& MaterialOf(const MeshRenderer& r, std::size_t submesh) {
    static const Material kDefault;
    const auto& materials = r.sharedMaterials;
    return materials.empty() ? kDefault : *materials[std::min(submesh, materials.size() - 1)];
}

void DrawRange(const Mesh::Submesh& sub) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(sub.firstIndex) * sizeof(std::uint32_t)));
}

}  // namespace

/// The steps of drawing one camera's picture, in the order they run.
class RenderSystem::CameraPass {
public:
    CameraPass(RenderSystem& system, const View& view) : _system(system), _g(*system._gpu), _view(view) {}

    void run(bool withShadows) {
        _withShadows = withShadows;
        clear();
        for (LodGroup* lod : LodGroup::all())
            if (InWorld(*lod, _system._world)) lod->apply(_view.camera, _system.lodBias());
        solids();
        sky();
        if (_system._quality == RenderQuality::Low) blobs();
        blended();
        particles();
        trails();
        if (!_view.camera.targetTexture) outlines();
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }

private:
    void clear() {
        const Camera& camera = _view.camera;
        const Color clear =
            camera.clear == Camera::Clear::Color || camera.orthographic ? camera.backgroundColor : _view.env.skyHorizon;
        glClearColor(clear.r, clear.g, clear.b, 1);
        glClearStencil(0);
        glClear((camera.clear == Camera::Clear::DepthOnly ? 0 : GL_COLOR_BUFFER_BIT) | GL_DEPTH_BUFFER_BIT |
                GL_STENCIL_BUFFER_BIT);
        glFrontFace(GL_CW);  // see Mesh: front faces wind clockwise on screen in this left-handed world
    }

    /// The sky on the far plane, after the solid surfaces, so that only the pixels they left open are shaded.
    void sky() {
        const Camera& camera = _view.camera;
        if (camera.clear != Camera::Clear::Sky || camera.orthographic) return;
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        ShaderProgram& sky = *_g.sky;
        sky.use();
        sky.set("uInverseViewProjection", glm::inverse(_view.viewProjection));
        sky.set("uCameraPosition", _view.eye);
        sky.set("uZenith", Rgb(_view.env.skyZenith));
        sky.set("uHorizon", Rgb(_view.env.skyHorizon));
        sky.set("uGround", Rgb(_view.env.ground));
        sky.set("uSunDirection", _view.toSun);
        sky.set("uSunColor", _view.sunColor);
        glBindVertexArray(_g.emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
    }

    Lighting lighting() const {
        if (_system._quality == RenderQuality::Low) return kByCorner;
        if (!_withShadows) return kByPixel;
        return _system._quality == RenderQuality::Medium ? kShadowedMedium : kShadowedHigh;
    }

    /// Makes the lit program for a kind of surface current, with this view's light, fog and shadow map.
    void useLit(LitKind kind) {
        ShaderProgram& lit = *_g.lit[lighting()][kind];
        _lit = &lit;
        lit.use();
        if (_litReady[kind]) return;
        _litReady[kind] = true;
        const int level = static_cast<int>(_system._quality);
        lit.set("uViewProjection", _view.viewProjection);
        lit.set("uSunDirection", _view.toSun);
        lit.set("uSunColor", _view.sunColor);
        lit.set("uShadowStrength", _view.sun ? _view.sun->shadowStrength : 0.0f);
        lit.set("uAmbientSky", Rgb(_view.env.ambientSky));
        lit.set("uAmbientGround", Rgb(_view.env.ambientGround));
        lit.set("uFogColor", Rgb(_view.env.skyHorizon));
        lit.set("uFog", _view.fogRange);
        lit.set("uCameraPosition", _view.eye);
        lit.set("uLightMatrix", _g.lightMatrix);
        const float texel = _g.shadowSize > 0 ? 1.0f / static_cast<float>(_g.shadowSize) : 0.0f;
        lit.set("uShadowTexel", texel);
        lit.set("uNormalOffset", kShadowRadius[level] * 2.0f * texel);
        lit.set("uTexture", 0);
        lit.set("uShadowMap", 1);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, _g.shadowTexture);
        glActiveTexture(GL_TEXTURE0);
    }

    void prepare(MeshRenderer& r) {
        const mat4 model = r.transform().localToWorld();
        _lit->set("uModel", model);
        _lit->set("uNormalMatrix", glm::transpose(glm::inverse(glm::mat3(model))));
        r.mesh->bind();
    }

    void drawRange(Mesh::Submesh range, const Material& m) {
        ShaderProgram& lit = *_lit;
        lit.set("uTint", m.tint().toVec4());
        lit.set("uEmission", Rgb(m.emission));
        lit.set("uUnlit", m.shading == Material::Shading::Unlit || m.shading == Material::Shading::Additive ? 1.0f : 0.0f);
        lit.set("uUvTransform", vec4(m.textureScale, m.textureOffset));
        glBindTexture(GL_TEXTURE_2D, (m.texture ? m.texture : Texture::White())->handle());
        if (m.doubleSided)
            glDisable(GL_CULL_FACE);
        else
            glEnable(GL_CULL_FACE);
        DrawRange(range);
        ++_system._stats.drawCalls;
        _system._stats.triangles += static_cast<int>(range.indexCount / 3);
    }

    /// Draws the solid surfaces near to far, those without holes first, and keeps the blended ones for later.
    void solids() {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        _solids.clear();
        for (MeshRenderer* r : MeshRenderer::all()) {
            if (!InWorld(*r, _system._world) || !r->mesh || r->hiddenByBatch || r->hiddenByLod) continue;
            if (!SeesLayer(_view.camera, r->gameObject())) continue;
            if (!sees(r->scenery, r->worldBounds())) continue;
            if (!r->parts.empty()) {
                addParts(*r);
                continue;
            }
            const float distance = glm::distance(_view.eye, r->worldBounds().center());
            for (std::size_t s = 0; s < r->mesh->submeshCount(); ++s) {
                const Material& m = MaterialOf(*r, s);
                if (m.blended())
                    _blended.push_back({distance, r, s, r->mesh->submesh(s)});
                else
                    _solids.push_back({distance, r, s, KindOf(m), r->mesh->submesh(s)});
            }
        }
        // Those with holes last, as their program shades before the depth test.
        std::sort(_solids.begin(), _solids.end(), [](const Solid& a, const Solid& b) {
            const bool aCutout = a.kind == kCutout, bCutout = b.kind == kCutout;
            return aCutout != bCutout ? bCutout : a.distance < b.distance;
        });
        const MeshRenderer* prepared = nullptr;
        const bool handOverRuns = Display::current() && Display::current()->softwareRenderer();
        std::size_t drawn = 0;
        for (const Solid& solid : _solids) {
            if (handOverRuns && drawn > 0 && drawn % kSoftwareRunOfDraws == 0) glFlush();
            ++drawn;
            if (_lit != _g.lit[lighting()][solid.kind].get()) {
                useLit(solid.kind);
                prepared = nullptr;
            }
            if (prepared != solid.renderer) prepare(*solid.renderer);
            prepared = solid.renderer;
            drawRange(solid.range, MaterialOf(*solid.renderer, solid.submesh));
        }
    }

    /// Whether this view sees a box; the lowest quality leaves out background scenery beyond its distance. Counts
    /// what it leaves out.
    bool sees(bool scenery, const Bounds& box) {
        const float sceneryDistance = _view.camera.orthographic ? 0.0f : _system.sceneryDistance();
        if (_view.frustum.sees(box) && !BeyondSceneryDistance(scenery, box, _view.eye, sceneryDistance)) return true;
        ++_system._stats.culled;
        return false;
    }

    /// The squares of a static batch that this view sees. The lowest quality is bound by the drawing thread's work
    /// for each draw, so it draws squares that follow one another in the mesh in one run; the others are bound by
    /// the pixels and draw each square alone, near to far, so that near surfaces hide far ones before they are
    /// shaded. Blended squares always stand alone, as they are drawn far to near.
    void addParts(MeshRenderer& r) {
        const Material& m = MaterialOf(r, 0);
        const bool joined = _system._quality == RenderQuality::Low && !m.blended();
        ForEachSeenPart(
            r, joined, [&](const Bounds& box) { return sees(r.scenery, box); },
            [&](Mesh::Submesh range, const Bounds& box) {
                const float distance = glm::distance(_view.eye, box.center());
                if (m.blended())
                    _blended.push_back({distance, &r, 0, range});
                else
                    _solids.push_back({distance, &r, 0, KindOf(m), range});
            });
    }

    /// Soft patches under tanks, standing in for shadows at the lowest quality.
    void blobs() {
        beginDynamic();
        for (BlobShadow* b : BlobShadow::all()) {
            if (!InWorld(*b, _system._world)) continue;
            const Transform& t = b->transform();
            quad(t.position() + t.up() * b->height, t.right() * (b->size.x * 0.5f), t.forward() * (b->size.y * 0.5f),
                 vec4(0, 0, 0, b->strength));
        }
        if (_g.dynamic.indices.empty()) return;
        useEffect(false, 3, vec4(1));
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1, -2);
        drawDynamic();
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    /// Glass, smoke and glows on meshes, far to near.
    void blended() {
        if (_blended.empty()) return;
        std::sort(_blended.begin(), _blended.end(), [](const Blended& a, const Blended& b) { return a.distance > b.distance; });
        glEnable(GL_BLEND);
        glDepthMask(GL_FALSE);
        for (const auto& b : _blended) {
            const Material& m = MaterialOf(*b.renderer, b.submesh);
            // Blended surfaces never discard: a hole is simply transparent.
            useLit(m.texture ? kTextured : kPlain);
            if (m.shading == Material::Shading::Additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            prepare(*b.renderer);
            drawRange(b.range, m);
        }
    }

    /// Each system as camera-facing sprites; systems far to near, so that near smoke covers far fire.
    void particles() {
        const vec3 right = _view.camera.transform().right(), up = _view.camera.transform().up();
        std::vector<std::pair<float, ParticleSystem*>> systems;
        for (ParticleSystem* p : ParticleSystem::all())
            if (InWorld(*p, _system._world) && !p->particles().empty() && SeesLayer(_view.camera, p->gameObject()))
                systems.emplace_back(glm::distance(_view.eye, p->transform().position()), p);
        std::sort(systems.begin(), systems.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (const auto& [distance, p] : systems) {
            beginDynamic();
            for (const auto& particle : p->particles()) {
                const float t = particle.age / particle.lifetime;
                const float half = particle.size * (1 + (p->endSize - 1) * t) * 0.5f;
                const float c = std::cos(particle.spin), s = std::sin(particle.spin);
                quad(particle.position, (right * c + up * s) * half, (up * c - right * s) * half,
                     Color::Lerp(p->startColor, p->endColor, t).toVec4());
            }
            useEffect(p->additive, p->texture ? 0 : 1, vec4(1));
            glBindTexture(GL_TEXTURE_2D, (p->texture ? p->texture : Texture::White())->handle());
            drawDynamic();
        }
    }

    /// Each trail as a ribbon turned toward the camera, narrowing and fading with the age of its points.
    void trails() {
        for (TrailRenderer* trail : TrailRenderer::all()) {
            if (!InWorld(*trail, _system._world) || trail->time <= 0 || trail->points().size() < 2) continue;
            beginDynamic();
            const auto& points = trail->points();
            for (std::size_t i = 0; i < points.size(); ++i) {
                const float age = Clamp01((trail->clock() - points[i].born) / trail->time);
                const vec3 along = points[std::min(i + 1, points.size() - 1)].position - points[i > 0 ? i - 1 : 0].position;
                vec3 side = glm::cross(along, _view.eye - points[i].position);
                side = glm::length(side) > 1e-6f ? glm::normalize(side) : _view.camera.transform().right();
                const float half = (trail->startWidth + (trail->endWidth - trail->startWidth) * age) * 0.5f;
                const vec4 color = Color::Lerp(trail->startColor, trail->endColor, age).toVec4();
                const float u = static_cast<float>(i) / static_cast<float>(points.size() - 1);
                _g.dynamic.vertices.push_back({points[i].position - side * half, vec3(0), color, {u, 0}});
                _g.dynamic.vertices.push_back({points[i].position + side * half, vec3(0), color, {u, 1}});
                if (i == 0) continue;
                const auto b = static_cast<std::uint32_t>(i * 2);
                for (std::uint32_t k : {b - 2, b - 1, b + 1, b - 2, b + 1, b}) _g.dynamic.indices.push_back(k);
            }
            useEffect(trail->additive, 2, trail->sharedMaterial ? trail->sharedMaterial->tint().toVec4() : vec4(1));
            drawDynamic();
        }
    }

    /// A stencil of the silhouette, then the same shapes shifted a few pixels around it where the stencil is clear.
    /// Channel 0 works on what can be seen; channel 1 on the whole shape, through walls, with a faint fill over
    /// the hidden parts so that a tank behind a wall reads as a shape.
    void outlines() {
        ShaderProgram& flat = *_g.depth;
        flat.use();
        flat.set("uViewProjection", _view.viewProjection);
        flat.set("uScreenSize", vec2(static_cast<float>(_view.width), static_cast<float>(_view.height)));
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glEnable(GL_STENCIL_TEST);
        for (Outline* o : Outline::all()) {
            if (!InWorld(*o, _system._world)) continue;
            for (int channel = 0; channel < Outline::kChannels; ++channel)
                if (o->shown(channel)) outline(*o, channel);
        }
        glDisable(GL_STENCIL_TEST);
        glDepthFunc(GL_LEQUAL);
    }

    void outline(Outline& o, int channel) {
        ShaderProgram& flat = *_g.depth;
        const auto renderers = o.renderers();
        // The silhouette is that of the faces the picture shows: one-sided surfaces leave out those turned away,
        // which lie within it, unless each layer counts, as in the faint fill over hidden parts.
        auto drawAll = [&](vec2 offset, bool shownFacesOnly = true) {
            flat.set("uOffset", offset);
            for (MeshRenderer* r : renderers) {
                if (!r->mesh || r->hiddenByLod) continue;
                flat.set("uModel", r->transform().localToWorld());
                r->mesh->bind();
                for (std::size_t s = 0; s < r->mesh->submeshCount(); ++s) {
                    if (shownFacesOnly && !MaterialOf(*r, s).doubleSided)
                        glEnable(GL_CULL_FACE);
                    else
                        glDisable(GL_CULL_FACE);
                    DrawRange(r->mesh->submesh(s));
                    ++_system._stats.drawCalls;
                }
            }
        };
        const bool throughWalls = channel == 1;
        glClear(GL_STENCIL_BUFFER_BIT);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        if (throughWalls) {
            glDisable(GL_DEPTH_TEST);
        } else {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        }
        drawAll(vec2(0));
        // The shifted shapes keep the same depth test, so that the aim line goes round the visible half of a tank
        // half behind another, rather than painting over its hidden half.
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        glDisable(GL_BLEND);
        flat.set("uColor", o.colors[static_cast<std::size_t>(channel)].toVec4());
        for (int k = 0; k < 8; ++k) {
            const float a = glm::two_pi<float>() * static_cast<float>(k) / 8.0f;
            drawAll(vec2(std::cos(a), std::sin(a)) * o.width);
        }
        if (!throughWalls) return;
        glStencilFunc(GL_ALWAYS, 1, 0xFF);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_GREATER);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        flat.set("uColor", o.colors[1].withAlpha(0.3f).toVec4());
        drawAll(vec2(0), false);
        glDepthFunc(GL_LEQUAL);
    }

    void useEffect(bool additive, int shape, vec4 tint) {
        ShaderProgram& effect = *_g.effect;
        effect.use();
        effect.set("uViewProjection", _view.viewProjection);
        effect.set("uFogColor", Rgb(_view.env.skyHorizon));
        effect.set("uFog", _view.fogRange);
        effect.set("uCameraPosition", _view.eye);
        effect.set("uTexture", 0);
        effect.set("uAdditive", additive ? 1.0f : 0.0f);
        effect.set("uShape", shape);
        effect.set("uTint", tint);
        glEnable(GL_BLEND);
        if (additive)
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
    }

    void beginDynamic() {
        _g.dynamic.vertices.clear();
        _g.dynamic.indices.clear();
    }

    void quad(vec3 center, vec3 right, vec3 up, vec4 color) {
        auto& d = _g.dynamic;
        const auto base = static_cast<std::uint32_t>(d.vertices.size());
        d.vertices.push_back({center - right - up, vec3(0), color, {0, 0}});
        d.vertices.push_back({center + right - up, vec3(0), color, {1, 0}});
        d.vertices.push_back({center + right + up, vec3(0), color, {1, 1}});
        d.vertices.push_back({center - right + up, vec3(0), color, {0, 1}});
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) d.indices.push_back(base + i);
    }

    void drawDynamic() {
        _g.drawDynamic();
        ++_system._stats.drawCalls;
    }

    RenderSystem& _system;
    Gpu& _g;
    const View& _view;
    std::vector<Blended> _blended;
    std::vector<Solid> _solids;
    ShaderProgram* _lit = nullptr;
    std::array<bool, kSurfaceKinds> _litReady{};
    bool _withShadows = false;
};

void RenderSystem::drawCamera(Camera& camera, bool isMain) {
    const Rect rect = camera.pixelRect();
    if (camera.targetTexture)
        camera.targetTexture->bindForDrawing();
    else
        glBindFramebuffer(GL_FRAMEBUFFER, _sceneTarget);
    const int x = static_cast<int>(rect.x), y = static_cast<int>(rect.y);
    const int w = std::max(1, static_cast<int>(rect.width)), h = std::max(1, static_cast<int>(rect.height));
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xFF);

    Sun* sun = Sun::main();
    if (sun && !InWorld(*sun, _world)) sun = nullptr;
    const Environment::Settings env = Environment::current();
    const mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
    const bool fog = camera.fog && !camera.orthographic;
    const View view{camera,
                    viewProjection,
                    camera.transform().position(),
                    Frustum(viewProjection),
                    env,
                    sun,
                    sun ? -glm::normalize(sun->transform().forward()) : vec3(0, 1, 0),
                    sun ? Rgb(sun->color) * sun->intensity : vec3(0),
                    fog ? vec2(env.fogStart, env.fogEnd) : vec2(0),
                    w,
                    h};
    CameraPass(*this, view).run(isMain && _gpu->shadowsReady && camera.shadows);
}

}  // namespace engine
