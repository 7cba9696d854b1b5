/*
 * Keeps the enabled suns and environments, each kind in its own list in order of enabling, and
 * lets the front one hold. Enabling appends and disabling removes, so one that is switched off and
 * on again goes to the back of its line.
 */
#include "engine/render/Lighting.h"

#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <vector>

namespace engine {

TL_COMPONENT(Sun);
TL_COMPONENT(Environment);

namespace {
std::vector<Sun*>& Suns() {
    static std::vector<Sun*> list;
    return list;
}
std::vector<Environment*>& Environments() {
    static std::vector<Environment*> list;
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
// Null while no sun is enabled. The pointer is borrowed, so ask again instead of keeping it:
// another sun may have come to the front.
Sun* Sun::main() { return Suns().empty() ? nullptr : Suns().front(); }

void Environment::Settings::describe(Fields& fields) {
    fields.add("skyZenith", skyZenith);
    fields.add("skyHorizon", skyHorizon);
    fields.add("ground", ground);
    fields.add("ambientSky", ambientSky);
    fields.add("ambientGround", ambientGround);
    fields.add("fogStart", fogStart);
    fields.add("fogEnd", fogEnd);
}
void Environment::onEnable() { Environments().push_back(this); }
void Environment::onDisable() { std::erase(Environments(), this); }
Environment::Settings Environment::current() { return Environments().empty() ? Settings{} : Environments().front()->settings; }

}  // namespace engine
