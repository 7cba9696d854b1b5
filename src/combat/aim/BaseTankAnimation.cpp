#include "combat/aim/BaseTankAnimation.h"

#include "engine/core/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/LodGroup.h"
#include "engine/render/MeshRenderer.h"

#include <array>

namespace combat {

TL_COMPONENT(BaseTankAnimation);

namespace {
// Shares of the screen's height below which each level gives way to the next.
constexpr std::array kFineThresholds{0.1f, 0.05f, 0.0f};
constexpr std::array kCoarseThresholds{0.9f, 0.75f, 0.0f};
constexpr float kAimAboveCentreOfMass = 1;
}  // namespace

void BaseTankAnimation::describe(engine::Fields& fields) {
    fields.add("meshRenderers", meshRenderers);
    fields.add("COM", COM);
}

void BaseTankAnimation::start() {
    // The model is built when the tank wakes, so a template cannot list its renderers: take every one under the tank.
    if (meshRenderers.empty())
        for (engine::MeshRenderer* renderer : gameObject().getComponentsInChildren<engine::MeshRenderer>(true))
            meshRenderers.emplace_back(renderer);
    // The graphics option joins here once the options service is in the game; until then the finer levels show.
    InitQuality(1);
    InitCenterPoint();
}

void BaseTankAnimation::SetMeshRendererEnable(bool enabled) {
    for (auto* list : {&meshRenderers, &gunMeshRenderers})
        for (const auto& renderer : *list)
            if (renderer) renderer->setEnabled(enabled);
}

void BaseTankAnimation::InitQuality(int graphicsQuality) {
    auto groups = gameObject().getComponentsInChildren<engine::LodGroup>(true);
    const auto& thresholds = graphicsQuality != 0 ? kFineThresholds : kCoarseThresholds;
    for (engine::LodGroup* group : groups)
        for (std::size_t level = 0; level < thresholds.size() && level < group->levelCount(); ++level)
            group->setThreshold(level, thresholds[level]);
}

void BaseTankAnimation::InitCenterPoint() {
    const engine::vec3 com = COM ? COM->transform().position() : transform().position();
    centerPosition = com + engine::kUp * kAimAboveCentreOfMass - transform().position();
}

}  // namespace combat
