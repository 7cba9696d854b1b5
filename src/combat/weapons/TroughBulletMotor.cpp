/*
 * Looks ahead along the flight on the owner's client and starts a delayed burst for each new enemy
 * handler, while the bullet itself flies on. CheckForTarget finds and remembers the target;
 * ExploseAt waits until the bullet would be there, then asks for damage and plays the burst.
 */
#include "combat/weapons/TroughBulletMotor.h"

#include "combat/damage/BaseDamageHandler.h"
#include "combat/damage/BaseDamageZone.h"
#include "combat/damage/TankDamageHandler.h"
#include "combat/tank/PathTankController.h"
#include "combat/weapons/BaseBulletAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/util/CustomLayers.h"

#include <algorithm>

namespace combat {

TL_COMPONENT(TroughBulletMotor);

void TroughBulletMotor::CheckForTarget() {
    if (!isMine() || _explosed) return;
    const auto hit = engine::PhysicsWorld::Of(world()).raycast(transform().position(), transform().forward(), LookAhead(),
                                                               framework::CustomLayers::Mask::Bullet);
    if (!hit || !hit->collider) return;
    BaseDamageZone* zone = hit->collider->gameObject().getComponent<BaseDamageZone>();
    BaseDamageHandler* handler = zone ? zone->gameObject().getComponentInParent<BaseDamageHandler>() : nullptr;
    // Ground and walls let it pass.
    if (!handler) return;
    if (std::any_of(_findedDamageHandler.begin(), _findedDamageHandler.end(),
                    [&](const auto& known) { return known == handler; }))
        return;
    // Spares tanks of the shooter's own side; a handler with no PathTankController has no side to
    // compare and is hit.
    if (const auto* drive = handler->gameObject().getComponent<PathTankController>(); drive && drive->pathIndex == team) return;
    // Remembered before the burst runs, because the next casts can meet the same target while the
    // bullet is still on its way.
    _findedDamageHandler.emplace_back(handler);
    // The wait is the flight time to the hit: 10 units at speed 200 take 0.05 seconds. A speed of
    // 0 would divide by zero, so it bursts without delay.
    startRoutine(ExploseAt(engine::Ref<BaseDamageZone>(zone), hit->point, speed > 0 ? hit->distance / speed : 0));
}

engine::Routine TroughBulletMotor::ExploseAt(engine::Ref<BaseDamageZone> zone, engine::vec3 point, float delay) {
    co_await engine::seconds(delay);
    bool isTank = false;
    // The zone may be destroyed during the wait; then no damage is sent, but the burst still
    // plays, as one that hit no tank.
    if (zone) {
        isTank = zone->gameObject().getComponentInParent<TankDamageHandler>() != nullptr;
        SendRequest(*zone, _damage, point);
    }
    if (BaseBulletAnimation* animation = BulletAnimation()) animation->Explose(point, isTank);
}

}  // namespace combat
