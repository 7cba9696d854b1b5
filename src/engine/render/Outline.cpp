/*
 * Keeps the list of enabled outlines, which the render system walks to draw each shown channel
 * around its object's meshes; nothing is drawn here.
 */
#include "engine/render/Outline.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

TL_COMPONENT(Outline);

namespace {
std::vector<Outline*>& Outlines() {
    static std::vector<Outline*> list;
    return list;
}
}  // namespace

void Outline::describe(Fields& fields) {
    fields.add("color", colors[0]);
    fields.add("xrayColor", colors[1]);
    fields.add("width", width);
}

void Outline::set(int channel, bool shown) {
    // A channel outside 0 to kChannels - 1 is ignored, just as shown() answers false for it.
    if (channel >= 0 && channel < kChannels) _shown[static_cast<std::size_t>(channel)] = shown;
}

std::vector<MeshRenderer*> Outline::renderers() { return gameObject().getComponentsInChildren<MeshRenderer>(); }

void Outline::onEnable() { Outlines().push_back(this); }
void Outline::onDisable() { std::erase(Outlines(), this); }
const std::vector<Outline*>& Outline::all() { return Outlines(); }

}  // namespace engine
