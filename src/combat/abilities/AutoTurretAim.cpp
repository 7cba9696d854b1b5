/*
 * Settles a dropped turret on the ground, then lets it pick targets, turn and shoot. Settling
 * happens once at the start on each copy, while the frame step runs only on the owner's. Each
 * owner's frame chooses the target afresh, turns the turret part by a limited angle and fires if
 * the new heading is close enough and the delay has passed.
 */
#include "combat/abilities/AutoTurretAim.h"

#include "combat/damage/TankDamageHandler.h"
#include "combat/weapons/BaseWeaponController.h"
#include "data/services/DBDataService.h"
#include "match/GameService.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/util/CustomLayers.h"

#include <array>
#include <cmath>
#include <limits>

namespace combat {

TL_COMPONENT(AutoTurretAim);

namespace {
// Position of the side in the spawn data.
constexpr std::size_t kSideValue = 1;
/// How far beside the drop point the turret looks for open ground, and how far down.
constexpr float kSettleOffset = 4.5f;
constexpr float kSettleDepth = 20;
constexpr std::array kSettleDirections{engine::vec3(1, 0, 0), engine::vec3(-1, 0, 0), engine::vec3(0, 0, -1),
                                       engine::vec3(0, 0, 1)};
}  // namespace

void AutoTurretAim::describe(engine::Fields& fields) {
    fields.add("turret", turret);
    fields.add("range", range);
    fields.add("turnSpeed", turnSpeed);
    fields.add("spreadAngle", spreadAngle);
    fields.add("shootDelay", shootDelay);
}

// Empty when neither the field nor the spawn data gives a side; `FindTarget` then leaves out no
// tank for its side.
std::optional<std::int32_t> AutoTurretAim::Side() const {
    if (side) return side;
    const platform::relay::RelayNetworkView* view = relayView();
    const protocol::Value* side = view ? view->data(kSideValue) : nullptr;
    const std::int32_t* number = side ? side->get<std::int32_t>() : nullptr;
    return number ? std::optional(*number) : std::nullopt;
}

TankDamageHandler* AutoTurretAim::FindTarget() const {
    const std::optional<std::int32_t> side = Side();
    TankDamageHandler* nearest = nullptr;
    // Distances are compared squared, which saves the root: a range of 60 gives 3600, and a tank
    // 30 by 40 units away gives 2500 and is in range.
    float best = range * range;
    for (engine::GameObject* root : world().roots()) {
        auto* tank = root->getComponent<TankDamageHandler>();
        // Only components on root objects are looked at, so a tank nested under another object is
        // not found.
        if (!tank || tank->HitPoints() <= 0 || (side && tank->pathIndex() == *side)) continue;
        const engine::vec3 offset = root->transform().position() - transform().position();
        const float distance = glm::dot(offset, offset);
        if (distance <= best) {
            best = distance;
            nearest = tank;
        }
    }
    return nearest;
}

void AutoTurretAim::start() { SettleOnGround(); }

// Tries four spots along the world's axes, not the tank's, and takes the first that fits. From a
// drop at (0, 3, 0), the first ray starts at (4.5, 3, 0) and reaches down to -17. If none fits,
// the turret stays where it was dropped.
void AutoTurretAim::SettleOnGround() {
    auto& physics = engine::PhysicsWorld::Of(world());
    const engine::vec3 drop = transform().position();
    for (const engine::vec3 direction : kSettleDirections) {
        const auto hit = physics.raycast(drop + direction * kSettleOffset, engine::vec3(0, -1, 0), kSettleDepth,
                                         framework::CustomLayers::Mask::Bullet, engine::QueryTriggers::Ignore);
        // Open ground only: not a tank's roof, not a crate.
        if (hit && hit->collider && hit->collider->gameObject().layer() == framework::CustomLayers::Default) {
            transform().setPosition(hit->point);
            return;
        }
    }
}

void AutoTurretAim::update() {
    if (!isMine()) return;
    if (!turret) turret = gameObject().findDeep("Turret");
    if (!_weapons) _weapons = gameObject().getComponent<BaseWeaponController>();
    TankDamageHandler* target = FindTarget();
    if (!target || !turret) return;

    const engine::vec3 toTarget = target->transform().position() - turret->transform().position();
    const float wanted = engine::HeadingOf(toTarget);
    const float current = turret->transform().eulerAngles().y;
    const float step = turnSpeed * world().time().deltaTime();
    // Moving toward current plus the signed difference turns the short way across 0. From 350 to
    // 10 the goal is 370, and at 120 degrees a second a 0.02 s frame gives 352.4.
    const float heading = engine::MoveTowards(current, current + engine::DeltaAngle(current, wanted), step);
    turret->transform().setRotation(engine::HeadingRotation(heading));

    const double now = world().time().time();
    // Tests the heading after this frame's turn. The first shot need not wait, since `_lastShot`
    // starts far in the past.
    if (std::abs(engine::DeltaAngle(heading, wanted)) > spreadAngle || now - _lastShot < shootDelay) return;
    if (BaseWeaponController* weapons = _weapons.getOrNull()) {
        weapons->Fire(WeaponActivationTypes::Primary);
        _lastShot = now;
    }
}

}  // namespace combat
