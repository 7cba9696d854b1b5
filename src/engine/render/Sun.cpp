/*
 * Keeps the enabled suns in the order they were enabled and answers with the front one, so when it
 * is disabled the next oldest takes over.
 */
#include "engine/render/Sun.h"

#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <vector>

namespace engine {

TL_COMPONENT(Sun);

namespace {
std::vector<Sun*>& Suns() {
    static std::vector<Sun*> list;
    return list;
}
}  // namespace

void Sun::describe(Fields& fields) {
    fields.add("color", color);
    fields.add("intensity", intensity);
    fields.add("shadows", shadows);
    fields.add("shadowStrength", shadowStrength);
}
void Sun::onEnable() { Suns().push_back(this); }
void Sun::onDisable() { std::erase(Suns(), this); }
Sun* Sun::main() { return Suns().empty() ? nullptr : Suns().front(); }

}  // namespace engine
