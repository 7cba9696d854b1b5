#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "framework/core/DIBehaviour.h"

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace combat {

/// The look of a tank: level-of-detail distances, its meshes hidden while its own player looks through the
/// zoomed sight, and the point others aim at.
class BaseTankAnimation final : public framework::DIBehaviour {
public:
    void describe(engine::Fields& fields) override;

    /// Shows or hides the hull's and the weapons' meshes.
    void SetMeshRendererEnable(bool enabled);
    /// Sets the level-of-detail thresholds for the graphics quality: 0 is the lowest.
    void InitQuality(int graphicsQuality);
    void InitCenterPoint();
    engine::vec3 CenterPosition() const { return centerPosition; }

protected:
    void start() override;

private:
    std::vector<engine::Ref<engine::MeshRenderer>> meshRenderers;
    std::vector<engine::Ref<engine::MeshRenderer>> gunMeshRenderers;
    engine::Ref<engine::GameObject> COM;
    engine::vec3 centerPosition{0};
};

}  // namespace combat
