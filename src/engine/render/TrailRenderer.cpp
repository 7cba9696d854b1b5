/*
 * Records where an object has been as a list of timed points, oldest first, and keeps the enabled
 * trails in one list. Ages are measured on the trail's own clock, which moves only through
 * simulate().
 */
#include "engine/render/TrailRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

TL_COMPONENT(TrailRenderer);

namespace {
std::vector<TrailRenderer*>& Trails() {
    static std::vector<TrailRenderer*> list;
    return list;
}
}  // namespace

void TrailRenderer::describe(Fields& fields) {
    fields.add("time", time);
    fields.add("startWidth", startWidth);
    fields.add("endWidth", endWidth);
    fields.add("startColor", startColor);
    fields.add("endColor", endColor);
    fields.add("minVertexDistance", minVertexDistance);
    fields.add("emitting", emitting);
    fields.add("additive", additive);
}

void TrailRenderer::onEnable() { Trails().push_back(this); }
void TrailRenderer::onDisable() { std::erase(Trails(), this); }
const std::vector<TrailRenderer*>& TrailRenderer::all() { return Trails(); }

// The first call swaps the shared material for a copy, so changes made through it do not reach
// others using the original.
Material& TrailRenderer::material() {
    if (!_ownMaterial) {
        sharedMaterial =
            sharedMaterial ? sharedMaterial->clone() : std::make_shared<Material>(Color(1, 1, 1, 1), Material::Shading::Unlit);
        _ownMaterial = true;
    }
    return *sharedMaterial;
}

void TrailRenderer::simulate(float seconds) {
    _clock += seconds;
    // The clock has already moved on, so points kept while parked go on ageing.
    if (time <= 0) return;  // parked
    std::erase_if(_points, [&](const Point& p) { return _clock - p.born > time; });
    if (!emitting) return;
    const vec3 here = transform().position();
    // The newest point rides with the object; a new one is laid once it has moved far enough from the one before.
    if (_points.size() >= 2 && glm::distance(_points[_points.size() - 2].position, here) < minVertexDistance) {
        // With a distance of 0.2 and the point before at 0, an object at 0.15 drags the newest
        // point along; at 0.25 a further point is added.
        _points.back() = {here, _clock};
        return;
    }
    _points.push_back({here, _clock});
}

}  // namespace engine
