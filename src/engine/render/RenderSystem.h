#pragma once

#include "engine/core/Math.h"
#include "engine/core/World.h"

#include <memory>

namespace engine {

class Camera;

/// Quality levels of the picture. The lowest keeps the light baked into the models and puts a soft blob under each
/// tank instead of shadow maps.
enum class RenderQuality { Low = 0, Medium = 1, High = 2 };

/// Draws the world's cameras in order of depth: solid meshes, the sky behind them, blob shadows, blended surfaces,
/// particles and trails, outlines. It also moves the particles and trails on every frame, drawn or not.
///
/// Whatever draws after it (the interface) is a WorldSystem added after this one: the world draws its systems in
/// the order they were added. When render() returns, framebuffer 0 is bound with the viewport over the whole window
/// (Screen::size()), no program, no vertex array, and depth test, culling, blending and stencil test switched off.
class RenderSystem final : public WorldSystem {
public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;

    RenderQuality quality() const { return _quality; }
    void setQuality(RenderQuality quality) { _quality = quality; }
    /// How much smaller than it is a model counts when its level of detail is chosen: the lowest quality takes
    /// every model for half its size, so that the coarser levels come at half the distance.
    float lodBias() const { return _quality == RenderQuality::Low ? 0.5f : 1.0f; }
    /// How far from the camera background scenery (MeshRenderer::scenery) is drawn: the lowest quality leaves out
    /// what stands deep in the fog; 0 draws it at any distance.
    float sceneryDistance() const { return _quality == RenderQuality::Low ? kLowSceneryDistance : 0.0f; }
    static constexpr float kLowSceneryDistance = 150;

    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int culled = 0;  ///< Renderers, and squares of static batches, left out because no camera saw them.
    };
    const Stats& lastFrame() const { return _stats; }

    void afterLateUpdate() override;
    void render() override;
    void shutdown() override;

private:
    struct Gpu;
    class CameraPass;
    void drawCamera(Camera& camera, bool isMain);
    void renderShadowMap(Camera& camera);

    World& _world;
    RenderQuality _quality = RenderQuality::High;
    unsigned _sceneTarget = 0;  ///< Where this frame's screen cameras draw: the window (0) or the scene to smooth.
    Stats _stats;
    std::unique_ptr<Gpu> _gpu;
};

}  // namespace engine
