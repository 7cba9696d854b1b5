/*
 * Steers a shell in three stages: it counts down a straight flight, then sweeps for a tank each
 * frame until one is found, then turns towards that tank. The base class's update calls
 * UpdateBeforeMove just before it moves the bullet, so a new heading already counts in the same
 * frame's step. Only the owner's copy steers, and it stops steering once the base class has
 * foreseen a hit.
 */
#include "combat/weapons/AutoAimBulletMotor.h"

#include "combat/aim/PlayerPathTankGunController.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/PathTankController.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "platform/relay/RelayNetworkView.h"

#include <cmath>

namespace combat {

TL_COMPONENT(AutoAimBulletMotor);

namespace {
constexpr float kAimAbove = 1.5f;  // metres above a tank's origin, at its hull

// A vector without length gives 0. The clamp matters because rounding can push the cosine just
// past 1, where acos gives NaN.
float AngleBetween(engine::vec3 a, engine::vec3 b) {
    const float la = glm::length(a), lb = glm::length(b);
    if (la <= 0 || lb <= 0) return 0;
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / (la * lb), -1.0f, 1.0f)));
}
}  // namespace

void AutoAimBulletMotor::onRelayInstantiate() {
    BaseBulletMotor::onRelayInstantiate();
    // The base call above has to come first, since it fills the special data read here.
    _forwardTimer = SpecialFloat(0, _forwardTimer);
    _searchingRadius = SpecialFloat(1, _searchingRadius);
    _rotateSpeed = SpecialFloat(2, _rotateSpeed);
}

void AutoAimBulletMotor::UpdateBeforeMove() {
    if (!isMine() || _activated) return;
    const float dt = world().time().deltaTime();
    switch (_autoAimState) {
        case AutoAimStates::ForwardMoving:
            _forwardTimer -= dt;
            if (_forwardTimer <= 0) _autoAimState = AutoAimStates::Searching;
            break;
        case AutoAimStates::Searching: Search(); break;
        case AutoAimStates::MovingToTarget: TurnToTarget(dt); break;
    }
}

void AutoAimBulletMotor::Search() {
    // Only a smaller angle replaces the best: candidates at 50, 20 and 35 degrees leave the one at
    // 20.
    float best = 180;
    const engine::vec3 here = transform().position();
    for (const engine::RaycastHit& hit : SphereHits(here, _searchingRadius)) {
        if (!hit.collider) continue;
        engine::GameObject& struck = hit.collider->gameObject();
        const auto* handler = struck.getComponentInParent<TankDamageHandler>();
        const auto* drive = struck.getComponentInParent<PathTankController>();
        const auto* view = platform::relay::RelayNetworkView::Of(struck);
        if (!handler || !drive || drive->pathIndex == team || (view && view->viewId() == _ownerViewId)) continue;
        engine::GameObject& root = struck.root();
        const float angle = AngleBetween(transform().forward(), root.transform().position() - here);
        if (angle >= best) continue;
        best = angle;
        _target = root;
        _autoAimState = AutoAimStates::MovingToTarget;
    }
}

void AutoAimBulletMotor::TurnToTarget(float dt) {
    // Without a target the shell keeps its heading and flies straight on.
    if (!_target) return;
    const engine::vec3 look = _target->transform().position() + engine::kUp * kAimAbove - transform().position();
    if (glm::dot(look, look) < 1e-6f) return;
    const engine::quat from = transform().rotation();
    const engine::quat to = LookRotation(look);
    const float angle = AngleBetween(from * engine::kForward, look);
    const float step = _rotateSpeed * dt;
    // Turning 90 degrees a second for 0.1 s allows 9 degrees; a target 45 degrees off gives a
    // slerp fraction of 0.2. A remaining angle within the step snaps to the target, which also
    // avoids dividing by zero.
    transform().setRotation(angle <= step || angle <= 0 ? to : glm::slerp(from, to, step / angle));
}

}  // namespace combat
