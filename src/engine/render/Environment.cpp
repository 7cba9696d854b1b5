/*
 * Keeps the enabled environments in order of enabling and answers with a copy of the front one's
 * settings. When that one is disabled, the next in line takes over at once.
 */
#include "engine/render/Environment.h"

#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <vector>

namespace engine {

TL_COMPONENT(Environment);

namespace {
// Made on first use, so it does not depend on the order in which static objects are built.
std::vector<Environment*>& Environments() {
    static std::vector<Environment*> list;
    return list;
}
}  // namespace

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
