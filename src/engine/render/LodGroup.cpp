/*
 * Picks a level of detail from the model's height on screen and hides the renderers of the other
 * levels. apply() measures the height, scales it by the bias, finds the level and sets each
 * renderer's hidden mark.
 */
#include "engine/render/LodGroup.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

TL_COMPONENT(LodGroup);

namespace {
std::vector<LodGroup*>& Enabled() {
    static std::vector<LodGroup*> list;
    return list;
}
}  // namespace

void LodGroup::Level::describe(Fields& fields) {
    fields.add("screenRelativeHeight", screenRelativeHeight);
    fields.add("objects", objects);
}

void LodGroup::describe(Fields& fields) {
    fields.add("levels", levels);
    fields.add("size", size);
}

void LodGroup::onEnable() { Enabled().push_back(this); }
// Without this, renderers hidden by the last apply() would stay hidden with no group left to show
// them.
void LodGroup::onDisable() {
    std::erase(Enabled(), this);
    for (std::size_t i = 0; i < levels.size(); ++i)
        for (MeshRenderer* r : renderersOf(i)) r->hiddenByLod = false;
}
const std::vector<LodGroup*>& LodGroup::all() { return Enabled(); }

void LodGroup::setThreshold(std::size_t level, float screenRelativeHeight) {
    if (level < levels.size()) levels[level].screenRelativeHeight = screenRelativeHeight;
}

// The first match wins, so thresholds must fall from level to level. With 0.5 and 0.2, a height of
// 0.3 gives level 1 and 0.1 gives 2, which is no level.
std::size_t LodGroup::levelFor(float height) const {
    for (std::size_t i = 0; i < levels.size(); ++i)
        if (height >= levels[i].screenRelativeHeight) return i;
    return levels.size();
}

// `level` must be below levels.size(); it is not checked here.
std::vector<MeshRenderer*> LodGroup::renderersOf(std::size_t level) const {
    std::vector<MeshRenderer*> list;
    for (const auto& object : levels[level].objects)
        if (GameObject* o = object.getOrNull()) {
            auto more = o->getComponentsInChildren<MeshRenderer>(true);
            list.insert(list.end(), more.begin(), more.end());
        }
    return list;
}

float LodGroup::screenRelativeHeight(const Camera& camera) const {
    float extent = size;
    vec3 center = transform().position();
    if (extent <= 0 && !levels.empty()) {
        Bounds box;
        for (MeshRenderer* r : renderersOf(0)) box.add(r->worldBounds());
        if (!box.empty()) {
            extent = std::max({box.size().x, box.size().y, box.size().z});
            center = box.center();
        }
    }
    // Distance plays no part here: an extent of 10 with a half height of 50 gives 0.1.
    if (camera.orthographic) return extent / (2 * camera.orthographicSize);
    const float distance = glm::distance(center, camera.transform().position());
    const float visibleHeight = 2 * distance * std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    // An extent of 2 at distance 10 with a 60 degree view gives 2 / 11.55, about 0.17. A camera
    // right at the centre counts as filled by the model.
    return visibleHeight > 0 ? extent / visibleHeight : 1.0f;
}

void LodGroup::apply(const Camera& camera, float bias) {
    const std::size_t shown = levelFor(screenRelativeHeight(camera) * bias);
    for (std::size_t i = 0; i < levels.size(); ++i)
        for (MeshRenderer* r : renderersOf(i)) r->hiddenByLod = i != shown;
}

}  // namespace engine
