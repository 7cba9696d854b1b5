/*
 * Sets the object's trails to opaque white on "OnPoolActivate", then lowers their alpha each frame
 * until it reaches zero.
 */
#include "combat/effects/TrailFX.h"

#include "engine/core/TypeRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/TrailRenderer.h"

namespace combat {

TL_COMPONENT(TrailFX);

namespace {
constexpr const char* kTint = "_TintColor";
}  // namespace

void TrailFX::onMessage(std::string_view message, const std::any&) {
    if (message != "OnPoolActivate") return;
    // The trails are collected once and reused by later activations; the search is repeated only
    // while none has been found.
    if (_trailRenderers.empty())
        for (engine::TrailRenderer* trail : gameObject().getComponentsInChildren<engine::TrailRenderer>(true))
            _trailRenderers.emplace_back(trail);
    for (const auto& trail : _trailRenderers)
        if (trail) trail->material().setColor(kTint, engine::Color{1, 1, 1, 1});
}

void TrailFX::update() {
    // At 0.5 a second, a frame of 0.02 s takes off 0.01, so an opaque trail is clear after two
    // seconds.
    const float fade = FadeRate * world().time().deltaTime();
    for (const auto& trail : _trailRenderers) {
        if (!trail) continue;
        engine::Color tint = trail->material().color(kTint);
        tint.a = engine::MoveTowards(tint.a, 0.0f, fade);
        trail->material().setColor(kTint, tint);
    }
}

}  // namespace combat
