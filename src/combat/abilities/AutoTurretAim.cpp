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

#include <cmath>
#include <limits>

namespace combat {

TL_COMPONENT(AutoTurretAim);

namespace {
constexpr std::size_t kSideValue = 1;
}

void AutoTurretAim::describe(engine::Fields& fields) {
    fields.add("turret", turret);
    fields.add("range", range);
    fields.add("turnSpeed", turnSpeed);
    fields.add("spreadAngle", spreadAngle);
    fields.add("shootDelay", shootDelay);
}

std::optional<std::int32_t> AutoTurretAim::Side() const {
    const platform::relay::RelayNetworkView* view = relayView();
    const protocol::Value* side = view ? view->data(kSideValue) : nullptr;
    const std::int32_t* number = side ? side->get<std::int32_t>() : nullptr;
    return number ? std::optional(*number) : std::nullopt;
}

TankDamageHandler* AutoTurretAim::FindTarget() const {
    const std::optional<std::int32_t> side = Side();
    TankDamageHandler* nearest = nullptr;
    float best = range * range;
    for (engine::GameObject* root : world().roots()) {
        auto* tank = root->getComponent<TankDamageHandler>();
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
    const float heading = engine::MoveTowards(current, current + engine::DeltaAngle(current, wanted), step);
    turret->transform().setRotation(engine::HeadingRotation(heading));

    const double now = world().time().time();
    if (std::abs(engine::DeltaAngle(heading, wanted)) > spreadAngle || now - _lastShot < shootDelay) return;
    if (BaseWeaponController* weapons = _weapons.getOrNull()) {
        weapons->Fire(WeaponActivationTypes::Primary);
        _lastShot = now;
    }
}

}  // namespace combat
